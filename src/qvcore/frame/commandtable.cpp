#include "qvcore/frame/commandtable.h"

#include <algorithm>
#include <array>

#include "qvcore/frame/acceleratortables.h"
#include "qvcore/frame/menubar.h"

namespace qv {
namespace {

using G = HandlerGroup;
using E = EnablerKind;
using R = Route;

constexpr CommandRow Row(int id, std::string_view handler, G group, E enabler = E::None,
                         R route = R::Table) {
  return {id, handler, group, enabler, route};
}

constexpr CommandRow FileRow(int id, std::string_view handler, E enabler) {
  return Row(id, handler, G::FileCommands, enabler, R::Map);
}

constexpr std::array kNamedRows{
    // The file commands, through the command map.
    FileRow(24331, "CMFileNew", E::FileCommand),
    FileRow(116, "CMFileOpenSpecial", E::FileCommand),
    FileRow(24332, "CMFileOpen", E::FileCommand),
    FileRow(110, "CMMerge", E::FileCommand),  // the table's Idle enabler is never reached
    FileRow(24333, "CMFileSave", E::AlwaysEnabled),
    FileRow(117, "CMFileSaveAsSpecial", E::AlwaysEnabled),
    FileRow(32807, "CMFileSaveAsTemplate", E::AlwaysEnabled),
    FileRow(24334, "SaveAsWithDialog", E::AlwaysEnabled),
    FileRow(32818, "SaveAsWithDialog", E::AlwaysEnabled),
    FileRow(120, "CMOpenRecentFile", E::FileCommand),
    FileRow(121, "CMOpenRecentFile", E::FileCommand),
    FileRow(122, "CMOpenRecentFile", E::FileCommand),
    FileRow(123, "CMOpenRecentFile", E::FileCommand),
    FileRow(124, "CMOpenRecentFile", E::FileCommand),
    FileRow(125, "CMOpenRecentFile", E::FileCommand),
    FileRow(126, "CMOpenRecentFile", E::FileCommand),
    FileRow(127, "CMOpenRecentFile", E::FileCommand),
    FileRow(32809, "CMOpenRecentFile", E::FileCommand),
    FileRow(32810, "CMOpenRecentFile", E::FileCommand),
    FileRow(32811, "CMOpenRecentFile", E::FileCommand),
    FileRow(32812, "CMOpenRecentFile", E::FileCommand),
    FileRow(32813, "CMOpenRecentFile", E::FileCommand),
    FileRow(32814, "CMOpenRecentFile", E::FileCommand),
    FileRow(32815, "CMOpenRecentFile", E::FileCommand),
    // Done in the routing layer.
    Row(115, "CMPrinterSetup", G::Routing),
    Row(347, "CMTranslatePatches", G::Routing, E::Idle),
    Row(661, "CMRedraw", G::Routing),
    Row(662, "CMRefresh", G::Routing),
    Row(32804, "CMReloadConfiguration", G::Routing),
    Row(313, "CMReplicate", G::Routing, E::CanPaste),
    Row(319, "CMInsertRegion", G::Routing, E::Idle),
    Row(320, "CMDeleteRegion", G::Routing, E::Idle),
    Row(32822, "CMTieSelected", G::Routing, E::HasSelection),
    Row(32823, "CMSlurSelected", G::Routing, E::HasSelection),
    Row(32824, "CMBeamSelected", G::Routing, E::HasSelection),
    // Help.
    Row(914, "CMViewHelp", G::Help),
    Row(32805, "CMWhatsNew", G::Help),
    Row(32826, "CMSoftwareLicences", G::Help),
    // Selection edits.
    Row(211, "CMDeselectAll", G::SelectionEdits),
    Row(220, "CMHideSelected", G::SelectionEdits, E::Idle),
    Row(221, "CMShowSelected", G::SelectionEdits, E::Idle),
    Row(32825, "CMTupletiseSelected", G::SelectionEdits, E::HasSelection),
    Row(356, "CMAutoLayout", G::AutoLayout, E::HasSelection),
    // Clipboard.
    Row(24322, "CMCut", G::Clipboard, E::HasSelection),
    Row(24323, "CMCopy", G::Clipboard, E::HasSelection),
    Row(218, "CMCopyPage", G::Clipboard),
    Row(24324, "CMPaste", G::Clipboard, E::CanPaste),
    Row(213, "CMPasteSpecial", G::Clipboard, E::CanPaste),
    Row(345, "CMMidiFilters", G::Clipboard),
    // About and the debug commands.
    Row(915, "CMAbout", G::AboutAndDebug),
    Row(5006, "RunDebugCommand", G::AboutAndDebug, E::DebugCommand, R::DebugMap),
    Row(5007, "", G::AboutAndDebug, E::DebugUnchanged, R::DebugMap),
    Row(32828, "", G::AboutAndDebug, E::DebugUnchanged, R::DebugMap),
    Row(32829, "", G::AboutAndDebug, E::AlwaysEnabled, R::DebugMap),
    Row(32830, "", G::AboutAndDebug, E::AlwaysEnabled, R::DebugMap),
    Row(32831, "", G::AboutAndDebug, E::DebugUnchanged, R::DebugMap),
    // Song transformations.
    Row(310, "CMQuantise", G::SongTransforms, E::HasSelection),
    Row(311, "CMTranspose", G::SongTransforms, E::HasSelection),
    Row(316, "CMShift", G::SongTransforms, E::HasSelection),
    Row(317, "CMCompress", G::SongTransforms, E::HasSelection),
    Row(217, "CMWriteMetaFile", G::MetafileExport),
    Row(140, "CMMidiImport", G::MidiImport),
    // Settings, folders and statistics, preferences.
    Row(114, "CMPageSetup", G::Settings),
    Row(136, "CMDisplayPreferences", G::Settings),
    Row(510, "CMLayout", G::Settings),
    Row(517, "CMCompositionInfo", G::Settings),
    Row(518, "CMShowDirectories", G::FileLocations, E::Idle),
    Row(519, "CMShowStatistics", G::FileLocations),
    Row(511, "CMUserPreferences", G::UserPreferences),
    // Undo, redo and selection.
    Row(210, "CMSelectAll", G::UndoAndSelection),
    Row(212, "CMSelect", G::UndoAndSelection),
    Row(216, "CMEditSelected", G::UndoAndSelection, E::HasSelection),
    Row(24321, "CMUndo", G::UndoAndSelection, E::Undo),
    Row(24326, "CMClear", G::UndoAndSelection, E::HasSelection),
    Row(24329, "CMRedo", G::UndoAndSelection, E::Redo),
    Row(32806, "CMAlignSelectedLyrics", G::UndoAndSelection, E::HasSelection),
    Row(32808, "CMEditSelectedLyrics", G::UndoAndSelection, E::HasSelection),
    // Transport.
    Row(322, "CMPlay", G::Transport, E::Play),
    Row(323, "CMRecord", G::Transport, E::Record),
    Row(324, "CMStepRecord", G::Transport, E::Idle),
    Row(326, "CMPause", G::Transport, E::Pause),
    Row(327, "CMRewind", G::Transport),
    Row(329, "CMAutoRepeat", G::Transport, E::AutoRepeatCheck),
    Row(330, "CMPlayCurrentTrack", G::Transport, E::Idle),
    Row(331, "CMPlayCurrentStave", G::Transport, E::Idle),
    Row(332, "CMPlaySelection", G::Transport, E::HasSelection),
    Row(343, "CMMetronome", G::Transport),
    Row(462, "CMResetDevices", G::Transport, E::Idle),
    Row(463, "CMMidiDevices", G::Transport, E::Idle),
    // Note-entry keys.
    Row(2312, "CMCycleNoteType", G::NoteEntry),
    Row(32792, "CMCycleNoteType", G::NoteEntry),
    Row(32777, "CMCycleDot", G::NoteEntry),
    Row(32778, "CMToggleSharpOrFlat", G::NoteEntry),
    Row(32779, "CMCycleAccent", G::NoteEntry),
    Row(32781, "CMCycleHeadType", G::NoteEntry),
    Row(32782, "CMNoteTypeBreve", G::NoteEntry),
    Row(32784, "CMNoteTypeMinim", G::NoteEntry),
    Row(32786, "CMNoteTypeCrotchet", G::NoteEntry),
    Row(32788, "CMNoteTypeQuaver", G::NoteEntry),
    Row(32790, "CMNoteTypeSemiQuaver", G::NoteEntry),
    Row(32793, "CMNextOrnament", G::NoteEntry),
    Row(32794, "CMClickAtMarker", G::NoteEntry),
    Row(32795, "CMMarkerRight", G::NoteEntry),
    Row(32796, "CMMarkerLeft", G::NoteEntry),
    Row(32797, "CMEnterKey", G::NoteEntry),
    Row(32798, "CMEscapeKey", G::NoteEntry),
    // Tools, palettes and bars.
    Row(364, "CMPointerTool", G::Visibility, E::ToolCheck),
    Row(583, "CMNoteTool", G::Visibility, E::ToolCheck),
    Row(314, "CMBeamTool", G::Visibility, E::ToolCheck),
    Row(315, "CMTieTool", G::Visibility, E::ToolCheck),
    Row(355, "CMSlurTool", G::Visibility, E::ToolCheck),
    Row(333, "CMTupletTool", G::Visibility, E::ToolCheck),
    Row(660, "CMLyricTool", G::Visibility, E::ToolCheck),
    Row(365, "CMTextTool", G::Visibility, E::ToolCheck),
    Row(512, "CMZoomIn", G::Visibility, E::ZoomInCheck),
    Row(410, "CMCascadePalettes", G::Visibility),
    Row(411, "CMToggleNotePalette", G::Visibility, E::PaletteCheck),
    Row(412, "CMToggleMidiEventPalette", G::Visibility, E::PaletteCheck),
    Row(413, "CMToggleOrnamentPalette", G::Visibility, E::PaletteCheck),
    Row(414, "CMToggleRestPalette", G::Visibility, E::PaletteCheck),
    Row(415, "CMToggleKeySignaturePalette", G::Visibility, E::PaletteCheck),
    Row(416, "CMToggleTimeSignaturePalette", G::Visibility, E::PaletteCheck),
    Row(417, "CMToggleStavePalette", G::Visibility, E::PaletteCheck),
    Row(418, "ShowTrackPalette", G::Visibility, E::PaletteCheck),
    Row(419, "CMToggleGuitarTabPalette", G::Visibility, E::PaletteCheck),
    Row(420, "CMToggleDynamicPalette", G::Visibility, E::PaletteCheck),
    Row(422, "CMToggleRegionPalette", G::Visibility, E::PaletteCheck),
    Row(425, "CMTogglePlayerPalette", G::Visibility, E::PaletteCheck),
    Row(428, "CMToggleSymbolPalette", G::Visibility, E::PaletteCheck),
    Row(429, "ShowClefPalette", G::Visibility, E::PaletteCheck),
    Row(520, "ShowPlayer", G::Visibility, E::BarCheck),
    Row(521, "ShowRuler", G::Visibility, E::BarCheck),
    Row(522, "ShowToolBar", G::Visibility, E::BarCheck),
    // Printing and fonts.
    Row(24337, "CMPrint", G::Printing),
    Row(2005, "CMPrint", G::Printing),
    Row(24341, "CMPrintBlackAndWhite", G::Printing, E::BlackAndWhiteCheck),
    Row(516, "CMCurrentFont", G::Printing),
    // Tracks.
    Row(460, "CMAddTrack", G::Tracks, E::Idle),
    Row(363, "CMAddTrack", G::Tracks),
    Row(352, "CMMergeCurrentTrack", G::Tracks, E::Idle),
    Row(353, "CMDeleteCurrentTrack", G::Tracks, E::Idle),
    // View navigation.
    Row(527, "CMPageUp", G::Navigation),
    Row(528, "CMPageDown", G::Navigation),
    Row(541, "CMGotoStart", G::Navigation),
    Row(542, "CMGotoEnd", G::Navigation),
    Row(540, "CMGoto", G::Navigation),
    Row(663, "CMZoom100", G::Navigation),
    Row(513, "CMZoomOut", G::Navigation),
    Row(514, "CMZoomPageWidth", G::Navigation),
    Row(515, "CMZoomPage", G::Navigation),
    Row(523, "CMCursorLeft", G::Navigation),
    Row(524, "CMCursorRight", G::Navigation),
    Row(525, "CMCursorUp", G::Navigation),
    Row(526, "CMCursorDown", G::Navigation),
    Row(6074, "CMPreviousPage", G::Navigation),
    Row(6075, "CMNextPage", G::Navigation),
    // Mode toggles and spacing.
    Row(543, "CMToggleTriplets", G::ModeToggles),
    Row(545, "CMDoubleDivisionFactor", G::ModeToggles),
    Row(546, "CMHalveDivisionFactor", G::ModeToggles),
    Row(547, "CMDecreaseSpacing", G::ModeToggles),
    Row(548, "CMIncreaseSpacing", G::ModeToggles),
    Row(32773, "CMToggleShowHandles", G::ModeToggles),
    Row(32774, "CMToggleDivisionsMatchNote", G::ModeToggles),
    Row(32775, "CMTogglePlayNoteWhenDragging", G::ModeToggles),
    Row(32776, "CMToggleSnap", G::ModeToggles),
    Row(32780, "CMToggleOrientation", G::ModeToggles),
    Row(32827, "CMFlipTickDisplay", G::ModeToggles, E::None, R::TableAndDebugMap),
    // Staves.
    Row(424, "CMAddStave", G::AddStave, E::Idle),
    Row(357, "AddStave", G::AddStave),
    Row(358, "AddStave", G::AddStave),
    Row(359, "AddStave", G::AddStave),
    Row(360, "AddStave", G::AddStave),
    Row(361, "AddStave", G::AddStave),
    Row(32816, "AddStave", G::AddStave),
    Row(32817, "AddStave", G::AddStave),
    // Without effect, the application's Exit, and enablers without a handler.
    Row(427, "", G::NoEffect, E::Idle),
    Row(530, "", G::NoEffect),
    Row(531, "", G::NoEffect),
    Row(24310, "", G::Application, E::None, R::Application),
    Row(354, "", G::None, E::Idle),
    Row(318, "", G::None, E::HasSelection),
};

// Reserved ids: no menu item, no effect; all but 623 to 626 show a check mark.
struct ReservedRange {
  int first;
  int last;
  EnablerKind enabler;
};

constexpr std::array kReservedRanges{
    ReservedRange{421, 421, E::AlwaysChecked}, ReservedRange{549, 577, E::AlwaysChecked},
    ReservedRange{579, 582, E::AlwaysChecked}, ReservedRange{584, 622, E::AlwaysChecked},
    ReservedRange{623, 626, E::None},          ReservedRange{627, 657, E::AlwaysChecked},
};

constexpr std::size_t ReservedCount() {
  std::size_t count = 0;
  for (const ReservedRange& range : kReservedRanges) count += range.last - range.first + 1;
  return count;
}

constexpr std::array<CommandRow, kCommandCount> BuildTable() {
  std::array<CommandRow, kCommandCount> rows{};
  std::size_t next = 0;
  for (const CommandRow& row : kNamedRows) rows[next++] = row;
  for (const ReservedRange& range : kReservedRanges) {
    for (int id = range.first; id <= range.last; ++id) {
      rows[next++] = Row(id, "", G::NoEffect, range.enabler);
    }
  }
  std::sort(rows.begin(), rows.end(),
            [](const CommandRow& a, const CommandRow& b) { return a.id < b.id; });
  return rows;
}

static_assert(kNamedRows.size() + ReservedCount() == kCommandCount);

constexpr auto kTable = BuildTable();

constexpr bool IdsAscendAndDiffer() {
  for (std::size_t i = 1; i < kTable.size(); ++i) {
    if (kTable[i - 1].id >= kTable[i].id) return false;
  }
  return true;
}
static_assert(IdsAscendAndDiffer(), "every command id has one row");

bool SetsCheckMark(EnablerKind kind) {
  switch (kind) {
    case E::ToolCheck:
    case E::PaletteCheck:
    case E::BarCheck:
    case E::ZoomInCheck:
    case E::AutoRepeatCheck:
    case E::BlackAndWhiteCheck:
    case E::DebugCommand:
    case E::AlwaysChecked:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::span<const CommandRow> CommandTable() { return kTable; }

const CommandRow* FindCommand(int id) {
  const auto found = std::lower_bound(kTable.begin(), kTable.end(), id,
                                      [](const CommandRow& row, int key) { return row.id < key; });
  return found != kTable.end() && found->id == id ? &*found : nullptr;
}

std::optional<CommandDescription> DescribeCommand(int id) {
  const CommandRow* row = FindCommand(id);
  if (!row) return std::nullopt;
  CommandDescription description{*row, std::string(MainMenuText(id)), {}, {}};
  for (const MenuItem& item : PointerContextMenu(true)) {
    if (item.id == id) description.contextMenuText = std::string(item.text);
  }
  for (const Accelerator& accelerator : AcceleratorTable(kMainAccelerators)) {
    if (accelerator.command == id) description.keys.push_back(KeyText(accelerator.stroke));
  }
  return description;
}

bool ShowsCheckMark(int id) {
  const CommandRow* row = FindCommand(id);
  return row && SetsCheckMark(row->enabler);
}

}  // namespace qv
