/*
 * Compares the menus the program builds with fixed texts, item by item and in order. Each popup is
 * flattened to one string by Render, so a changed id, label, key or separator shows up as a single
 * mismatch against the expected string. The key named in a main menu label is checked a second
 * way, against the accelerator table, where the item's own command must hold that key. Lookups of
 * a text by command id, and of the key part of a text, are checked last.
 */
#include "qvcore/frame/menubar.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "qvcore/foundation/commandids.h"
#include "qvcore/frame/acceleratortables.h"

namespace qv {
namespace {

// A popup as one line: `&File: 24331 &New\tCtrl+N | ... | - | ...`.
std::string Render(std::span<const MenuItem> items) {
  // The bar between items is written only once there is text before it, so the result neither
  // starts nor ends with one. A separator becomes a bare dash and its id is left out: New followed
  // by a separator gives `24331 &New\tCtrl+N | -`, whatever id the separator carries.
  std::string text;
  for (const MenuItem& item : items) {
    if (!text.empty()) text += " | ";
    text += item.IsSeparator() ? std::string("-") : fmt::format("{} {}", item.id, item.text);
  }
  return text;
}

// Both views point at string literals, which live as long as the program, so the table owns
// nothing. An expected popup is written as adjacent literals that join into one string, so each
// piece but the last must end with its own ` | `.
struct PopupCase {
  std::string_view popup;
  std::string_view items;
};

// The documented bar; Refresh names Shift+F5, the key that runs it.
const PopupCase kDocumentedBar[] = {
    {"&File",
     "24331 &New\tCtrl+N | 24332 &Open...\tCtrl+O | 116 Op&en Special... | 110 &Merge... | "
     "24333 &Save\tCtrl+S | 24334 Save &as... | 117 Sa&ve as Special... | "
     "32807 Save as Template... | 32818 Export QV2/3... | - | 24337 &Print...\tCtrl+P | "
     "115 P&rinter setup... | 24341 Print in Black && &White | 114 Page se&tup... | - | "
     "24310 E&xit"},
    {"&Edit",
     "24321 &Undo\tCtrl+Z | 24329 &Redo\tCtrl+Y | - | 24322 Cu&t\tCtrl+X | "
     "24323 C&opy\tCtrl+C | 218 Copy Pa&ge\tCtrl+B | 24324 &Paste\tCtrl+V | "
     "213 Paste Spe&cial... | 216 &Edit Selected... | 32808 Edit Selected Lyrics... | - | "
     "210 Select &All\tCtrl+A | 212 &Select... | 211 &Deselect All | - | "
     "32806 Align Selected Lyrics | - | 220 &Hide Selected | 221 Sho&w Selected | - | "
     "24326 C&lear\tDel"},
    {"&View",
     "527 Page &Up\tPgUp | 528 Page &Down\tPgDn | 541 Goto &Start | 542 Goto &End | - | "
     "540 &Goto... | - | 662 Refresh\tShift+F5 | 663 Zoom 100% | 512 Zoom &In | "
     "513 Zoom &Out | 514 Zoom Page &Width | 515 &Zoom Page | - | 520 Pl&ayer | 521 &Ruler | "
     "522 Tool &Bar"},
    {"&Settings",
     "463 MIDI &Devices... | 345 MIDI &Filters...\tCtrl+F | 140 MIDI &Import... | "
     "343 &Metronome... | - | 511 &User... | 510 &Layout... | 136 Dis&play... | "
     "517 &Composition Info... | 516 Current Fon&t... | - | 518 Show Di&rectories... | "
     "519 Show &Statistics..."},
    {"&Palette",
     "410 &Cascade Palettes | - | 420 &Dynamics | 419 G&uitar Chords | 415 &Key Signatures | "
     "412 &MIDI Events | 411 &Notes | 413 &Ornaments | 425 &Play Marks | 422 Re&gions | "
     "414 &Rests | 417 &Staves | 428 S&ymbols | 416 T&ime Signatures | 418 &Tracks | "
     "429 C&lefs"},
    {"&Tools",
     "310 &Quantise... | 311 &Transpose... | 316 S&hift... | 319 &Insert region... | "
     "320 &Delete region... | 356 &Auto Layout... | 313 R&eplicate... | "
     "317 &Compress/Expand... | - | 364 Pointer | 583 Note | 314 &Beam | 315 T&ie | "
     "355 S&lur | 333 T&uplet | 660 Lyric | 365 Text | - | 424 Add &Stave... | "
     "460 Add T&rack..."},
    {"P&layer",
     "322 P&lay\tCtrl+L | 330 Play &Current Track | 331 Play Curr&ent Stave | "
     "332 Play &Selection | 326 Pause | 323 &Record\tCtrl+R | 324 S&tep Record\tCtrl+T | "
     "327 Re&wind | - | 329 Aut&o Repeat | - | 462 Reset &Devices"},
    {"&Help",
     "914 &View Help\tF1 | - | 915 &About... | 32805 What's New | 32826 Software Licences"},
};

TEST(MenuBarTest, PopupsHoldTheDocumentedItemsInOrder) {
  const auto bar = MainMenu();
  // Fatal on purpose: the loop below uses the bar's index in the table too, and a longer bar would
  // read past the table's end.
  ASSERT_EQ(bar.size(), std::size(kDocumentedBar));
  for (std::size_t i = 0; i < bar.size(); ++i) {
    SCOPED_TRACE(kDocumentedBar[i].popup);
    EXPECT_EQ(bar[i].text, kDocumentedBar[i].popup);
    EXPECT_EQ(Render(bar[i].items), kDocumentedBar[i].items);
  }
  // Ties the enumerator to the popup's real place: the player popup is the seventh in the table,
  // so the enumerator has to be 6. Adding or moving a popup before it means changing the
  // enumerator as well.
  EXPECT_EQ(bar[static_cast<int>(MainMenuPosition::Player)].text, "P&layer");
}

TEST(MenuBarTest, DebugAndPointerMenus) {
  const MenuPopup debug = DebugMenu();
  EXPECT_EQ(debug.text, "&Debug");
  EXPECT_EQ(Render(debug.items),
            "5006 Use &New Graphics | 32827 Toggle &Status Display | "
            "32828 S&how Object Extents | 32829 Filter Object Extents | 32830 Filter Objects | "
            "- | 32831 Debug Note");
  // The labels here carry no mnemonic and no key, unlike those of the same ids in the main menu:
  // 24322 is `Cut` here and `Cu&t\tCtrl+X` there. Passing true only appends a separator, Hide and
  // Show to the same list.
  const std::string pointer =
      "24322 Cut | 24323 Copy | 24324 Paste | 213 Paste Special | 24326 Clear | - | "
      "210 Select All | 212 Select... | 211 Deselect All | - | 216 Edit Selected | - | "
      "32824 Beam | 32822 Tie | 32823 Slur | 32825 Tuplet | - | 310 Quantise | "
      "311 Transpose | 316 Shift | 317 Compress/Expand | 356 Auto Layout | - | "
      "332 Play Selected";
  EXPECT_EQ(Render(PointerContextMenu(false)), pointer);
  EXPECT_EQ(Render(PointerContextMenu(true)), pointer + " | - | 220 Hide | 221 Show");
}

// A key a menu text names is a real accelerator of that command: in the window toolkit the
// key in a label runs the item, so naming another command's key would run the wrong command.
TEST(MenuBarTest, EveryKeyAMenuTextNamesRunsThatCommand) {
  // Collects all keys bound to the command, since a command may have several accelerators and its
  // label needs to name just one of them.
  const auto names = [](int id) {
    std::vector<std::string> keys;
    for (const Accelerator& accelerator : AcceleratorTable(kMainAccelerators)) {
      if (accelerator.command == id) keys.push_back(KeyText(accelerator.stroke));
    }
    return keys;
  };
  for (const MenuPopup& popup : MainMenu()) {
    for (const MenuItem& item : popup.items) {
      const std::string_view keys = MenuTextKeys(item.text);
      // A label without a key has nothing to compare. The check runs one way only: an accelerator
      // that no label mentions passes unnoticed.
      if (keys.empty()) continue;
      SCOPED_TRACE(std::string(item.text));
      const std::vector<std::string> running = names(item.id);
      EXPECT_NE(std::ranges::find(running, keys), running.end());
    }
  }
}

TEST(MenuBarTest, MainMenuTextFindsAnItemAndNothingForSeparatorsOrUnknownIds) {
  EXPECT_EQ(MainMenuText(cmd::Undo), "&Undo\tCtrl+Z");
  // An id without an item in the main bar gives an empty text rather than an error, so callers can
  // tell by emptiness alone.
  EXPECT_EQ(MainMenuText(0), "");
  EXPECT_EQ(MainMenuText(cmd::UseNewGraphics), "");
  EXPECT_EQ(MenuTextKeys("&Undo\tCtrl+Z"), "Ctrl+Z");
  EXPECT_EQ(MenuTextKeys("Pause"), "");
}

}  // namespace
}  // namespace qv
