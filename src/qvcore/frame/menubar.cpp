#include "qvcore/frame/menubar.h"

#include <array>

namespace qv {
namespace {

constexpr MenuItem kSep = kMenuSeparator;

constexpr std::array kFileMenu{
    MenuItem{24331, "&New\tCtrl+N"},
    MenuItem{24332, "&Open...\tCtrl+O"},
    MenuItem{116, "Op&en Special..."},
    MenuItem{110, "&Merge..."},
    MenuItem{24333, "&Save\tCtrl+S"},
    MenuItem{24334, "Save &as..."},
    MenuItem{117, "Sa&ve as Special..."},
    MenuItem{32807, "Save as Template..."},
    MenuItem{32818, "Export QV2/3..."},
    kSep,
    MenuItem{24337, "&Print...\tCtrl+P"},
    MenuItem{115, "P&rinter setup..."},
    MenuItem{24341, "Print in Black && &White"},
    MenuItem{114, "Page se&tup..."},
    kSep,
    MenuItem{24310, "E&xit"},
};

constexpr std::array kEditMenu{
    MenuItem{24321, "&Undo\tCtrl+Z"},
    MenuItem{24329, "&Redo\tCtrl+Y"},
    kSep,
    MenuItem{24322, "Cu&t\tCtrl+X"},
    MenuItem{24323, "C&opy\tCtrl+C"},
    MenuItem{218, "Copy Pa&ge\tCtrl+B"},
    MenuItem{24324, "&Paste\tCtrl+V"},
    MenuItem{213, "Paste Spe&cial..."},
    MenuItem{216, "&Edit Selected..."},
    MenuItem{32808, "Edit Selected Lyrics..."},
    kSep,
    MenuItem{210, "Select &All\tCtrl+A"},
    MenuItem{212, "&Select..."},
    MenuItem{211, "&Deselect All"},
    kSep,
    MenuItem{32806, "Align Selected Lyrics"},
    kSep,
    MenuItem{220, "&Hide Selected"},
    MenuItem{221, "Sho&w Selected"},
    kSep,
    MenuItem{24326, "C&lear\tDel"},
};

// Refresh runs on Shift+F5 and Ctrl+Shift+F5; its text names the first of them.
constexpr std::array kViewMenu{
    MenuItem{527, "Page &Up\tPgUp"},
    MenuItem{528, "Page &Down\tPgDn"},
    MenuItem{541, "Goto &Start"},
    MenuItem{542, "Goto &End"},
    kSep,
    MenuItem{540, "&Goto..."},
    kSep,
    MenuItem{662, "Refresh\tShift+F5"},
    MenuItem{663, "Zoom 100%"},
    MenuItem{512, "Zoom &In"},
    MenuItem{513, "Zoom &Out"},
    MenuItem{514, "Zoom Page &Width"},
    MenuItem{515, "&Zoom Page"},
    kSep,
    MenuItem{520, "Pl&ayer"},
    MenuItem{521, "&Ruler"},
    MenuItem{522, "Tool &Bar"},
};

constexpr std::array kSettingsMenu{
    MenuItem{463, "MIDI &Devices..."},
    MenuItem{345, "MIDI &Filters...\tCtrl+F"},
    MenuItem{140, "MIDI &Import..."},
    MenuItem{343, "&Metronome..."},
    kSep,
    MenuItem{511, "&User..."},
    MenuItem{510, "&Layout..."},
    MenuItem{136, "Dis&play..."},
    MenuItem{517, "&Composition Info..."},
    MenuItem{516, "Current Fon&t..."},
    kSep,
    MenuItem{518, "Show Di&rectories..."},
    MenuItem{519, "Show &Statistics..."},
};

constexpr std::array kPaletteMenu{
    MenuItem{410, "&Cascade Palettes"},
    kSep,
    MenuItem{420, "&Dynamics"},
    MenuItem{419, "G&uitar Chords"},
    MenuItem{415, "&Key Signatures"},
    MenuItem{412, "&MIDI Events"},
    MenuItem{411, "&Notes"},
    MenuItem{413, "&Ornaments"},
    MenuItem{425, "&Play Marks"},
    MenuItem{422, "Re&gions"},
    MenuItem{414, "&Rests"},
    MenuItem{417, "&Staves"},
    MenuItem{428, "S&ymbols"},
    MenuItem{416, "T&ime Signatures"},
    MenuItem{418, "&Tracks"},
    MenuItem{429, "C&lefs"},
};

constexpr std::array kToolsMenu{
    MenuItem{310, "&Quantise..."},
    MenuItem{311, "&Transpose..."},
    MenuItem{316, "S&hift..."},
    MenuItem{319, "&Insert region..."},
    MenuItem{320, "&Delete region..."},
    MenuItem{356, "&Auto Layout..."},
    MenuItem{313, "R&eplicate..."},
    MenuItem{317, "&Compress/Expand..."},
    kSep,
    MenuItem{364, "Pointer"},
    MenuItem{583, "Note"},
    MenuItem{314, "&Beam"},
    MenuItem{315, "T&ie"},
    MenuItem{355, "S&lur"},
    MenuItem{333, "T&uplet"},
    MenuItem{660, "Lyric"},
    MenuItem{365, "Text"},
    kSep,
    MenuItem{424, "Add &Stave..."},
    MenuItem{460, "Add T&rack..."},
};

constexpr std::array kPlayerMenu{
    MenuItem{322, "P&lay\tCtrl+L"},
    MenuItem{330, "Play &Current Track"},
    MenuItem{331, "Play Curr&ent Stave"},
    MenuItem{332, "Play &Selection"},
    MenuItem{326, "Pause"},
    MenuItem{323, "&Record\tCtrl+R"},
    MenuItem{324, "S&tep Record\tCtrl+T"},
    MenuItem{327, "Re&wind"},
    kSep,
    MenuItem{329, "Aut&o Repeat"},
    kSep,
    MenuItem{462, "Reset &Devices"},
};

constexpr std::array kHelpMenu{
    MenuItem{914, "&View Help\tF1"},      kSep,
    MenuItem{915, "&About..."},           MenuItem{32805, "What's New"},
    MenuItem{32826, "Software Licences"},
};

constexpr std::array kMainMenu{
    MenuPopup{"&File", kFileMenu},       MenuPopup{"&Edit", kEditMenu},
    MenuPopup{"&View", kViewMenu},       MenuPopup{"&Settings", kSettingsMenu},
    MenuPopup{"&Palette", kPaletteMenu}, MenuPopup{"&Tools", kToolsMenu},
    MenuPopup{"P&layer", kPlayerMenu},   MenuPopup{"&Help", kHelpMenu},
};

constexpr std::array kDebugMenu{
    MenuItem{5006, "Use &New Graphics"},     MenuItem{32827, "Toggle &Status Display"},
    MenuItem{32828, "S&how Object Extents"}, MenuItem{32829, "Filter Object Extents"},
    MenuItem{32830, "Filter Objects"},       kSep,
    MenuItem{32831, "Debug Note"},
};

constexpr std::array kPointerMenu{
    MenuItem{24322, "Cut"},
    MenuItem{24323, "Copy"},
    MenuItem{24324, "Paste"},
    MenuItem{213, "Paste Special"},
    MenuItem{24326, "Clear"},
    kSep,
    MenuItem{210, "Select All"},
    MenuItem{212, "Select..."},
    MenuItem{211, "Deselect All"},
    kSep,
    MenuItem{216, "Edit Selected"},
    kSep,
    MenuItem{32824, "Beam"},
    MenuItem{32822, "Tie"},
    MenuItem{32823, "Slur"},
    MenuItem{32825, "Tuplet"},
    kSep,
    MenuItem{310, "Quantise"},
    MenuItem{311, "Transpose"},
    MenuItem{316, "Shift"},
    MenuItem{317, "Compress/Expand"},
    MenuItem{356, "Auto Layout"},
    kSep,
    MenuItem{332, "Play Selected"},
};

constexpr std::array kHideAndShow{kSep, MenuItem{220, "Hide"}, MenuItem{221, "Show"}};

}  // namespace

std::span<const MenuPopup> MainMenu() { return kMainMenu; }

MenuPopup DebugMenu() { return {"&Debug", kDebugMenu}; }

std::vector<MenuItem> PointerContextMenu(bool withHideAndShow) {
  std::vector<MenuItem> items(kPointerMenu.begin(), kPointerMenu.end());
  if (withHideAndShow) items.insert(items.end(), kHideAndShow.begin(), kHideAndShow.end());
  return items;
}

std::string_view MainMenuText(int id) {
  if (id == 0) return {};
  for (const MenuPopup& popup : kMainMenu) {
    for (const MenuItem& item : popup.items) {
      if (item.id == id) return item.text;
    }
  }
  return {};
}

std::string_view MenuTextKeys(std::string_view text) {
  const auto tab = text.find('\t');
  return tab == std::string_view::npos ? std::string_view{} : text.substr(tab + 1);
}

}  // namespace qv
