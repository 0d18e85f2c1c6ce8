#include "qvcore/frame/menubar.h"

#include <array>

#include "qvcore/foundation/commandids.h"

namespace qv {
namespace {

constexpr MenuItem kSep = kMenuSeparator;

constexpr std::array kFileMenu{
    MenuItem{cmd::FileNew, "&New\tCtrl+N"},
    MenuItem{cmd::FileOpen, "&Open...\tCtrl+O"},
    MenuItem{cmd::FileOpenSpecial, "Op&en Special..."},
    MenuItem{cmd::Merge, "&Merge..."},
    MenuItem{cmd::FileSave, "&Save\tCtrl+S"},
    MenuItem{cmd::FileSaveAs, "Save &as..."},
    MenuItem{cmd::FileSaveAsSpecial, "Sa&ve as Special..."},
    MenuItem{cmd::FileSaveAsTemplate, "Save as Template..."},
    MenuItem{cmd::ExportOldRevision, "Export QV2/3..."},
    kSep,
    MenuItem{cmd::Print, "&Print...\tCtrl+P"},
    MenuItem{cmd::PrinterSetup, "P&rinter setup..."},
    MenuItem{cmd::PrintBlackAndWhite, "Print in Black && &White"},
    MenuItem{cmd::PageSetup, "Page se&tup..."},
    kSep,
    MenuItem{cmd::Exit, "E&xit"},
};

constexpr std::array kEditMenu{
    MenuItem{cmd::Undo, "&Undo\tCtrl+Z"},
    MenuItem{cmd::Redo, "&Redo\tCtrl+Y"},
    kSep,
    MenuItem{cmd::Cut, "Cu&t\tCtrl+X"},
    MenuItem{cmd::Copy, "C&opy\tCtrl+C"},
    MenuItem{cmd::CopyPage, "Copy Pa&ge\tCtrl+B"},
    MenuItem{cmd::Paste, "&Paste\tCtrl+V"},
    MenuItem{cmd::PasteSpecial, "Paste Spe&cial..."},
    MenuItem{cmd::EditSelected, "&Edit Selected..."},
    MenuItem{cmd::EditSelectedLyrics, "Edit Selected Lyrics..."},
    kSep,
    MenuItem{cmd::SelectAll, "Select &All\tCtrl+A"},
    MenuItem{cmd::Select, "&Select..."},
    MenuItem{cmd::DeselectAll, "&Deselect All"},
    kSep,
    MenuItem{cmd::AlignSelectedLyrics, "Align Selected Lyrics"},
    kSep,
    MenuItem{cmd::HideSelected, "&Hide Selected"},
    MenuItem{cmd::ShowSelected, "Sho&w Selected"},
    kSep,
    MenuItem{cmd::Clear, "C&lear\tDel"},
};

// Refresh runs on Shift+F5 and Ctrl+Shift+F5; its text names the first of them.
constexpr std::array kViewMenu{
    MenuItem{cmd::PageUp, "Page &Up\tPgUp"},
    MenuItem{cmd::PageDown, "Page &Down\tPgDn"},
    MenuItem{cmd::GotoStart, "Goto &Start"},
    MenuItem{cmd::GotoEnd, "Goto &End"},
    kSep,
    MenuItem{cmd::Goto, "&Goto..."},
    kSep,
    MenuItem{cmd::Refresh, "Refresh\tShift+F5"},
    MenuItem{cmd::Zoom100, "Zoom 100%"},
    MenuItem{cmd::ZoomIn, "Zoom &In"},
    MenuItem{cmd::ZoomOut, "Zoom &Out"},
    MenuItem{cmd::ZoomPageWidth, "Zoom Page &Width"},
    MenuItem{cmd::ZoomPage, "&Zoom Page"},
    kSep,
    MenuItem{cmd::ShowPlayer, "Pl&ayer"},
    MenuItem{cmd::ShowRuler, "&Ruler"},
    MenuItem{cmd::ShowToolBar, "Tool &Bar"},
};

constexpr std::array kSettingsMenu{
    MenuItem{cmd::MidiDevices, "MIDI &Devices..."},
    MenuItem{cmd::MidiFilters, "MIDI &Filters...\tCtrl+F"},
    MenuItem{cmd::MidiImport, "MIDI &Import..."},
    MenuItem{cmd::Metronome, "&Metronome..."},
    kSep,
    MenuItem{cmd::UserPreferences, "&User..."},
    MenuItem{cmd::Layout, "&Layout..."},
    MenuItem{cmd::DisplayPreferences, "Dis&play..."},
    MenuItem{cmd::CompositionInfo, "&Composition Info..."},
    MenuItem{cmd::CurrentFont, "Current Fon&t..."},
    kSep,
    MenuItem{cmd::ShowDirectories, "Show Di&rectories..."},
    MenuItem{cmd::ShowStatistics, "Show &Statistics..."},
};

constexpr std::array kPaletteMenu{
    MenuItem{cmd::CascadePalettes, "&Cascade Palettes"},
    kSep,
    MenuItem{cmd::ToggleDynamicPalette, "&Dynamics"},
    MenuItem{cmd::ToggleGuitarTabPalette, "G&uitar Chords"},
    MenuItem{cmd::ToggleKeySignaturePalette, "&Key Signatures"},
    MenuItem{cmd::ToggleMidiEventPalette, "&MIDI Events"},
    MenuItem{cmd::ToggleNotePalette, "&Notes"},
    MenuItem{cmd::ToggleOrnamentPalette, "&Ornaments"},
    MenuItem{cmd::TogglePlayerPalette, "&Play Marks"},
    MenuItem{cmd::ToggleRegionPalette, "Re&gions"},
    MenuItem{cmd::ToggleRestPalette, "&Rests"},
    MenuItem{cmd::ToggleStavePalette, "&Staves"},
    MenuItem{cmd::ToggleSymbolPalette, "S&ymbols"},
    MenuItem{cmd::ToggleTimeSignaturePalette, "T&ime Signatures"},
    MenuItem{cmd::ShowTrackPalette, "&Tracks"},
    MenuItem{cmd::ShowClefPalette, "C&lefs"},
};

constexpr std::array kToolsMenu{
    MenuItem{cmd::Quantise, "&Quantise..."},
    MenuItem{cmd::Transpose, "&Transpose..."},
    MenuItem{cmd::Shift, "S&hift..."},
    MenuItem{cmd::InsertRegion, "&Insert region..."},
    MenuItem{cmd::DeleteRegion, "&Delete region..."},
    MenuItem{cmd::AutoLayout, "&Auto Layout..."},
    MenuItem{cmd::Replicate, "R&eplicate..."},
    MenuItem{cmd::Compress, "&Compress/Expand..."},
    kSep,
    MenuItem{cmd::PointerTool, "Pointer"},
    MenuItem{cmd::NoteTool, "Note"},
    MenuItem{cmd::BeamTool, "&Beam"},
    MenuItem{cmd::TieTool, "T&ie"},
    MenuItem{cmd::SlurTool, "S&lur"},
    MenuItem{cmd::TupletTool, "T&uplet"},
    MenuItem{cmd::LyricTool, "Lyric"},
    MenuItem{cmd::TextTool, "Text"},
    kSep,
    MenuItem{cmd::AddStave, "Add &Stave..."},
    MenuItem{cmd::AddTrack, "Add T&rack..."},
};

constexpr std::array kPlayerMenu{
    MenuItem{cmd::Play, "P&lay\tCtrl+L"},
    MenuItem{cmd::PlayCurrentTrack, "Play &Current Track"},
    MenuItem{cmd::PlayCurrentStave, "Play Curr&ent Stave"},
    MenuItem{cmd::PlaySelection, "Play &Selection"},
    MenuItem{cmd::Pause, "Pause"},
    MenuItem{cmd::Record, "&Record\tCtrl+R"},
    MenuItem{cmd::StepRecord, "S&tep Record\tCtrl+T"},
    MenuItem{cmd::Rewind, "Re&wind"},
    kSep,
    MenuItem{cmd::AutoRepeat, "Aut&o Repeat"},
    kSep,
    MenuItem{cmd::ResetDevices, "Reset &Devices"},
};

constexpr std::array kHelpMenu{
    MenuItem{cmd::ViewHelp, "&View Help\tF1"},
    kSep,
    MenuItem{cmd::About, "&About..."},
    MenuItem{cmd::WhatsNew, "What's New"},
    MenuItem{cmd::SoftwareLicences, "Software Licences"},
};

constexpr std::array kMainMenu{
    MenuPopup{"&File", kFileMenu},       MenuPopup{"&Edit", kEditMenu},
    MenuPopup{"&View", kViewMenu},       MenuPopup{"&Settings", kSettingsMenu},
    MenuPopup{"&Palette", kPaletteMenu}, MenuPopup{"&Tools", kToolsMenu},
    MenuPopup{"P&layer", kPlayerMenu},   MenuPopup{"&Help", kHelpMenu},
};

constexpr std::array kDebugMenu{
    MenuItem{cmd::UseNewGraphics, "Use &New Graphics"},
    MenuItem{cmd::FlipTickDisplay, "Toggle &Status Display"},
    MenuItem{cmd::ShowObjectExtents, "S&how Object Extents"},
    MenuItem{cmd::FilterObjectExtents, "Filter Object Extents"},
    MenuItem{cmd::FilterObjects, "Filter Objects"},
    kSep,
    MenuItem{cmd::DebugNote, "Debug Note"},
};

constexpr std::array kPointerMenu{
    MenuItem{cmd::Cut, "Cut"},
    MenuItem{cmd::Copy, "Copy"},
    MenuItem{cmd::Paste, "Paste"},
    MenuItem{cmd::PasteSpecial, "Paste Special"},
    MenuItem{cmd::Clear, "Clear"},
    kSep,
    MenuItem{cmd::SelectAll, "Select All"},
    MenuItem{cmd::Select, "Select..."},
    MenuItem{cmd::DeselectAll, "Deselect All"},
    kSep,
    MenuItem{cmd::EditSelected, "Edit Selected"},
    kSep,
    MenuItem{cmd::BeamSelected, "Beam"},
    MenuItem{cmd::TieSelected, "Tie"},
    MenuItem{cmd::SlurSelected, "Slur"},
    MenuItem{cmd::TupletiseSelected, "Tuplet"},
    kSep,
    MenuItem{cmd::Quantise, "Quantise"},
    MenuItem{cmd::Transpose, "Transpose"},
    MenuItem{cmd::Shift, "Shift"},
    MenuItem{cmd::Compress, "Compress/Expand"},
    MenuItem{cmd::AutoLayout, "Auto Layout"},
    kSep,
    MenuItem{cmd::PlaySelection, "Play Selected"},
};

constexpr std::array kHideAndShow{kSep, MenuItem{cmd::HideSelected, "Hide"},
                                  MenuItem{cmd::ShowSelected, "Show"}};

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
