// Session: a loaded MIDI file edited through the menus as a user edits it (a bar selected with
// the mouse, quantised and transposed; two notes tied and four beamed from the pointer's menu
// after Edit > Select; a stave deleted from the Staves palette; a stave and a track added),
// saved before and after. Undoing every edit gives back the bytes of the file as loaded and an
// Edit menu with nothing to undo; redoing them gives back the bytes of the edited file.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "qvcore/palettes/palettegeometry.h"
#include "session/sessiontest.h"
#include "support/session/songoutline.h"
#include "support/session/staveonscreen.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// The edits that each leave one step on the undo list.
constexpr int kUndoSteps = 7;
// The pointer's menu counted from its last item ("Play Selected") upwards.
constexpr int kTieFromTheEnd = 9;
constexpr int kBeamFromTheEnd = 10;

// Where two saves first differ, with the text around it.
std::string FirstDifference(const std::string& a, const std::string& b) {
  const auto offset = static_cast<std::size_t>(std::ranges::mismatch(a, b).in1 - a.begin());
  const auto around = [offset](const std::string& text) {
    const std::size_t from = offset < 40 ? 0 : offset - 40;
    return text.substr(from, 80);
  };
  return "first difference at byte " + std::to_string(offset) + " of " + std::to_string(a.size()) +
         " and " + std::to_string(b.size()) + ":\n[" + around(a) + "]\n[" + around(b) + "]";
}

int CountOf(const SongOutline& outline, const std::string& kind) {
  const auto found = outline.counts.find(kind);
  return found == outline.counts.end() ? 0 : found->second;
}

class EditingSession : public SessionTest {
 protected:
  [[nodiscard]] Image Grab() { return session.Display().Grab(page_); }

  // The page once it differs from `before` and has stopped changing; nothing when it stays.
  std::optional<Image> WaitForChange(const Image& before) {
    if (!session.WaitUntil(
            [&] { return Compare(Grab(), before, kChannelTolerance).differing > 20; }, 5s)) {
      return std::nullopt;
    }
    return Settled();
  }

  // The page once it has stopped changing.
  Image Settled() { return SettledGrab(page_); }

  // A window of the program shown after `before` was taken that is not a dialog: a menu.
  std::optional<TopWindow> WaitForMenu(const std::set<unsigned long>& before) {
    std::optional<TopWindow> menu;
    session.WaitUntil(
        [&] {
          for (const auto& window : session.Display().WindowsOf(session.Pid())) {
            if (!window.dialog && !before.contains(window.id) &&
                !window.title.starts_with("Quavermint Solo")) {
              menu = window;
            }
          }
          return menu.has_value();
        },
        5s);
    return menu;
  }

  // The area once it differs from the earlier picture of the screen (a window shown over it
  // is painted) and has stopped changing; nothing when it stays as it was.
  std::optional<Image> PaintedOver(const Image& screen, const ScreenRect& area) {
    const bool painted = session.WaitUntil([&] {
      return Compare(session.Display().Grab(area), Cropped(screen, area), kChannelTolerance)
                 .differing > 20;
    });
    if (!painted) return std::nullopt;
    return SettledGrab(area);
  }
  Image Screen() { return session.Display().Grab(session.Display().ScreenSize()); }

  std::set<unsigned long> ShownWindows() {
    std::set<unsigned long> ids;
    for (const auto& window : session.Display().WindowsOf(session.Pid())) ids.insert(window.id);
    return ids;
  }

  // The Undo row of the Edit menu as it shows now: its text tells what Ctrl+Z would undo.
  std::optional<Image> UndoRowLook() {
    const auto before = ShownWindows();
    const Image screen = Screen();
    session.Keys("alt+e");
    const auto menu = WaitForMenu(before);
    if (!menu) return std::nullopt;
    // The first row: "Undo" and the step's name, left of the shortcut. A busy program maps
    // the menu a while before it paints it: the row is read once it covers what was there.
    const auto row =
        PaintedOver(screen, {menu->rect.x, menu->rect.y + 3, std::min(menu->rect.width, 180), 20});
    session.Display().Keys("Escape");
    // A menu still open would take the next click or drag for its own.
    session.WaitUntil([&] { return !session.Display().IsShown(menu->id); });
    return row;
  }

  // Answers every question that comes up (tie warnings) with Return (OK).
  void AnswerQuestions() {
    while (session.AnswerDialogIfShown("Return")) {
    }
  }

  // Edit > Select with the beats typed into its Lowest and Highest fields.
  void SelectBeats(const std::string& lowest, const std::string& highest) {
    ASSERT_TRUE(session.Menu("e", "s")) << session.Where();
    const auto dialog = session.WaitForDialogTakingKeys();
    ASSERT_TRUE(dialog && dialog->title == "Select") << "no Select dialog\n" << session.Where();
    session.Display().Type(lowest);
    session.Display().Keys("Tab");
    session.Display().Type(highest);
    ASSERT_TRUE(session.AnswerDialog("Return")) << session.Where();
  }

  // A right click on the paper left of the staves, the item `fromTheEnd` rows up from the
  // pointer menu's last one, Return.
  void PointerMenu(int fromTheEnd) {
    const auto before = ShownWindows();
    session.Display().Click(page_.x + stave_->barLines[0] - 6 * stave_->Gap(),
                            page_.y + page_.height * 2 / 3, 3);
    const auto menu = WaitForMenu(before);
    ASSERT_TRUE(menu) << "no pointer menu came up\n" << session.Where();
    // The menu takes keys once it is painted.
    (void)SettledGrab(menu->rect);
    for (int i = 0; i < fromTheEnd; ++i) session.Display().Keys("Up");
    session.Display().Keys("Return");
  }

  // Palette > Staves, the list's second stave, its Delete button; the palette hidden again.
  void DeleteSecondStave() {
    const Image before = Grab();
    session.Menu("p", "s");
    const auto withPalette = WaitForChange(before);
    ASSERT_TRUE(withPalette) << "the Staves palette did not show\n" << session.Where();
    const auto area = ChangedArea(before, *withPalette, kChannelTolerance);
    ASSERT_TRUE(area);
    const ListPaletteChildren children = StaveChildren({area->width - 2, area->height - 2});
    const int left = page_.x + area->x + 1;
    const int top = page_.y + area->y + 1;
    const auto& remove = children.textButtons.at(1);
    const ScreenPoint removeAt{left + (remove.left + remove.right) / 2,
                               top + (remove.top + remove.bottom) / 2};
    // Only the list itself tells a chosen row, looked at with the pointer away from it: a row
    // under the pointer is lit without being chosen.
    const ScreenRect list{left + children.list.left, top + children.list.top,
                          children.list.right - children.list.left,
                          children.list.bottom - children.list.top};
    const Image unchosen = session.Display().Grab(list);
    // Rows of about 19 pixels: the second one's middle. A click can be lost on a busy machine
    // while the palette has only just been shown, so it is repeated until the row is chosen.
    bool chosen = false;
    ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
    for (int attempt = 0; attempt < 3 && !chosen; ++attempt) {
      session.Display().Click(left + children.list.left + 40, top + children.list.top + 28);
      session.Display().MoveTo(removeAt.x, removeAt.y);
      chosen = session.WaitUntil(
          [&] {
            return Compare(session.Display().Grab(list), unchosen, kChannelTolerance).differing >
                   20;
          },
          5s);
    }
    ASSERT_TRUE(chosen) << "the stave list did not choose its second row\n" << session.Where();
    // The button deletes the stave the program has taken as chosen.
    ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
    const Image withRowChosen = Settled();
    // The page outside the palette changes only when the stave has gone. Not clicked twice:
    // a second click would delete a second stave.
    session.Display().Click(removeAt.x, removeAt.y);
    const bool deleted =
        session.WaitUntil([&] { return DifferingOutside(Grab(), withRowChosen, *area) > 20; },
                          ProgramSession::kBusyLimit);
    ASSERT_TRUE(deleted) << "no stave was deleted\n" << session.Where();
    session.Menu("p", "s");
  }

  // The pixels that differ between two pictures of the page outside the area.
  static std::size_t DifferingOutside(const Image& a, const Image& b, const ScreenRect& area) {
    const std::size_t all = Compare(a, b, kChannelTolerance).differing;
    const std::size_t inside =
        Compare(Cropped(a, area), Cropped(b, area), kChannelTolerance).differing;
    return all - std::min(all, inside);
  }

  ScreenRect page_;
  std::optional<StaveOnScreen> stave_;
};

TEST_F(EditingSession, EveryMenuEditOfAMidiFileIsUndoneToTheBytesAsLoadedAndRedoneToTheEdited) {
  const auto song = TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid";
  const fs::path loaded = session.Home() / "loaded.qvw";
  const fs::path edited = session.Home() / "edited.qvw";
  const fs::path undone = session.Home() / "undone.qvw";
  const fs::path redone = session.Home() / "redone.qvw";
  const auto page = StartUntilPainted({song.string()});
  ASSERT_TRUE(page) << session.Where();
  page_ = *page;
  SaveAs(loaded);

  session.Step("look at the Edit menu's Undo item with nothing to undo");
  const auto nothingToUndo = UndoRowLook();
  ASSERT_TRUE(nothingToUndo) << "the Edit menu did not open\n" << session.Where();

  session.Step("select the first bar's notes by dragging a box around them");
  // The file chooser may still cover the page for a moment.
  session.WaitUntil([&] {
    stave_ = FindFirstStave(Grab());
    return stave_ && stave_->barLines.size() >= 2;
  });
  ASSERT_TRUE(stave_ && stave_->barLines.size() >= 2) << "no stave with a bar found";
  // From after the time signature to before the first bar line.
  const int gap = stave_->Gap();
  // The drag starts once the program has handled what came before (the menu closed).
  ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
  session.Display().Drag(page_.x + stave_->barLines[0] + 10 * gap,
                         page_.y + stave_->lines[0] - 5 * gap, page_.x + stave_->barLines[1] - gap,
                         page_.y + stave_->lines[4] + 2 * gap);

  session.Step("quantise the bar's note positions to quavers (Tools > Quantise)");
  session.Menu("t", "q");
  auto dialog = session.WaitForDialogTakingKeys();
  ASSERT_TRUE(dialog) << "no dialog opened: nothing selected?\n" << session.Where();
  session.Display().Type("Quaver");
  // Past the value's drop-down button to "Adjust note position", checked.
  session.Display().Keys("Tab");
  session.Display().Keys("Tab");
  session.Display().Keys("space");
  ASSERT_TRUE(session.AnswerDialog("Return")) << session.Where();

  session.Step("transpose the bar an octave up (Tools > Transpose)");
  session.Menu("t", "t");
  dialog = session.WaitForDialog();
  ASSERT_TRUE(dialog) << session.Where();
  if (dialog->title == "Transpose without Key Signatures") {
    ASSERT_TRUE(session.AnswerDialog("Return")) << session.Where();
  }
  ASSERT_TRUE(session.AnswerDialogAfterTyping("1", "Return")) << session.Where();

  // Crotchets of 240 ticks: the second and third semiquavers of bar 2's first beat, and the
  // four of its second beat, all on the right hand's stave.
  session.Step("tie two notes: Edit > Select 2:1:100 to 2:1:200, the pointer menu's Tie");
  SelectBeats("2:1:100", "2:1:200");
  PointerMenu(kTieFromTheEnd);
  AnswerQuestions();
  session.Step("beam four notes: Edit > Select 2:2:0 to 2:2:200, the pointer menu's Beam");
  SelectBeats("2:2:0", "2:2:200");
  PointerMenu(kBeamFromTheEnd);
  AnswerQuestions();

  session.Step("delete the second stave from the Staves palette");
  DeleteSecondStave();
  session.Step("add a stave (Tools > Add Stave)");
  session.Menu("t", "s");
  session.Step("add a track (Tools > Add Track)");
  session.Menu("t", "r");
  SaveAs(edited);
  if (HasFatalFailure()) return;

  session.Step("look at the Edit menu's Undo item after the edits");
  const auto afterEdits = UndoRowLook();
  ASSERT_TRUE(afterEdits) << session.Where();
  EXPECT_GT(Compare(*afterEdits, *nothingToUndo, kChannelTolerance).differing, 20u)
      << "the Undo item does not name the last edit";

  session.Step("undo every edit (Ctrl+Z)");
  for (int i = 0; i < kUndoSteps; ++i) session.Keys("ctrl+z");
  session.Step("look at the Edit menu's Undo item after undoing everything");
  const auto afterUndo = UndoRowLook();
  ASSERT_TRUE(afterUndo) << session.Where();
  const bool nothingLeft = Compare(*afterUndo, *nothingToUndo, kChannelTolerance).differing <= 20;
  EXPECT_TRUE(nothingLeft) << "edits are left to undo after " << kUndoSteps << " steps";
  if (!nothingLeft) {
    const auto folder = session.KeepForReport();
    nothingToUndo->WritePng(folder / "undo-at-start.png");
    afterUndo->WritePng(folder / "undo-after-undoing.png");
  }
  SaveAs(undone);
  session.Step("redo every edit (Ctrl+Y)");
  for (int i = 0; i < kUndoSteps; ++i) session.Keys("ctrl+y");
  SaveAs(redone);
  ASSERT_TRUE(QuitByMenu()) << session.Where();

  session.Step("compare the saves");
  const SongOutline asLoaded = ReadSongOutline(loaded);
  const SongOutline asEdited = ReadSongOutline(edited);
  EXPECT_EQ(CountOf(asEdited, "Tie"), CountOf(asLoaded, "Tie") + 1) << "no tie was added";
  EXPECT_GT(CountOf(asEdited, "Beam"), CountOf(asLoaded, "Beam")) << "no beam was added";
  EXPECT_EQ(asEdited.staves.size(), asLoaded.staves.size()) << "one stave deleted, one added";
  EXPECT_EQ(std::ranges::count(asEdited.staves, asLoaded.staves.at(1)), 0)
      << "the second stave is still there";
  EXPECT_EQ(asEdited.tracks.size(), asLoaded.tracks.size() + 1) << "no track was added";
  const std::string loadedBytes = ReadFileBytes(loaded);
  const std::string undoneBytes = ReadFileBytes(undone);
  EXPECT_TRUE(undoneBytes == loadedBytes) << "undo did not give back the file as loaded\n"
                                          << FirstDifference(loadedBytes, undoneBytes);
  EXPECT_EQ(ReadSongOutline(undone), asLoaded);
  const std::string editedBytes = ReadFileBytes(edited);
  const std::string redoneBytes = ReadFileBytes(redone);
  EXPECT_TRUE(redoneBytes == editedBytes) << "redo did not give back the edited file\n"
                                          << FirstDifference(editedBytes, redoneBytes);
  EXPECT_EQ(ReadSongOutline(redone), asEdited);
}

}  // namespace
}  // namespace qv::test
