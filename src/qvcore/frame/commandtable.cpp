#include "qvcore/frame/commandtable.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "qvcore/foundation/commandids.h"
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
    FileRow(cmd::FileNew, "CMFileNew", E::FileCommand),
    FileRow(cmd::FileOpenSpecial, "CMFileOpenSpecial", E::FileCommand),
    FileRow(cmd::FileOpen, "CMFileOpen", E::FileCommand),
    FileRow(cmd::Merge, "CMMerge", E::FileCommand),  // the table's Idle enabler is never reached
    FileRow(cmd::FileSave, "CMFileSave", E::AlwaysEnabled),
    FileRow(cmd::FileSaveAsSpecial, "CMFileSaveAsSpecial", E::AlwaysEnabled),
    FileRow(cmd::FileSaveAsTemplate, "CMFileSaveAsTemplate", E::AlwaysEnabled),
    FileRow(cmd::FileSaveAs, "SaveAsWithDialog", E::AlwaysEnabled),
    FileRow(cmd::ExportOldRevision, "SaveAsWithDialog", E::AlwaysEnabled),
    FileRow(cmd::RecentFile1, "CMOpenRecentFile", E::FileCommand),
    FileRow(cmd::RecentFile2, "CMOpenRecentFile", E::FileCommand),
    FileRow(cmd::RecentFile3, "CMOpenRecentFile", E::FileCommand),
    FileRow(cmd::RecentFile4, "CMOpenRecentFile", E::FileCommand),
    FileRow(cmd::RecentFile5, "CMOpenRecentFile", E::FileCommand),
    FileRow(cmd::RecentFile6, "CMOpenRecentFile", E::FileCommand),
    FileRow(cmd::RecentFile7, "CMOpenRecentFile", E::FileCommand),
    FileRow(cmd::RecentFile8, "CMOpenRecentFile", E::FileCommand),
    FileRow(cmd::RecentFile9, "CMOpenRecentFile", E::FileCommand),
    FileRow(cmd::RecentFile10, "CMOpenRecentFile", E::FileCommand),
    FileRow(cmd::RecentFile11, "CMOpenRecentFile", E::FileCommand),
    FileRow(cmd::RecentFile12, "CMOpenRecentFile", E::FileCommand),
    FileRow(cmd::RecentFile13, "CMOpenRecentFile", E::FileCommand),
    FileRow(cmd::RecentFile14, "CMOpenRecentFile", E::FileCommand),
    FileRow(cmd::RecentFile15, "CMOpenRecentFile", E::FileCommand),
    // Done in the routing layer.
    Row(cmd::PrinterSetup, "CMPrinterSetup", G::Routing),
    Row(cmd::TranslatePatches, "CMTranslatePatches", G::Routing, E::Idle),
    Row(cmd::Redraw, "CMRedraw", G::Routing),
    Row(cmd::Refresh, "CMRefresh", G::Routing),
    Row(cmd::ReloadConfiguration, "CMReloadConfiguration", G::Routing),
    Row(cmd::Replicate, "CMReplicate", G::Routing, E::CanPaste),
    Row(cmd::InsertRegion, "CMInsertRegion", G::Routing, E::Idle),
    Row(cmd::DeleteRegion, "CMDeleteRegion", G::Routing, E::Idle),
    Row(cmd::TieSelected, "CMTieSelected", G::Routing, E::HasSelection),
    Row(cmd::SlurSelected, "CMSlurSelected", G::Routing, E::HasSelection),
    Row(cmd::BeamSelected, "CMBeamSelected", G::Routing, E::HasSelection),
    // Help.
    Row(cmd::ViewHelp, "CMViewHelp", G::Help),
    Row(cmd::WhatsNew, "CMWhatsNew", G::Help),
    Row(cmd::SoftwareLicences, "CMSoftwareLicences", G::Help),
    // Selection edits.
    Row(cmd::DeselectAll, "CMDeselectAll", G::SelectionEdits),
    Row(cmd::HideSelected, "CMHideSelected", G::SelectionEdits, E::Idle),
    Row(cmd::ShowSelected, "CMShowSelected", G::SelectionEdits, E::Idle),
    Row(cmd::TupletiseSelected, "CMTupletiseSelected", G::SelectionEdits, E::HasSelection),
    Row(cmd::AutoLayout, "CMAutoLayout", G::AutoLayout, E::HasSelection),
    // Clipboard.
    Row(cmd::Cut, "CMCut", G::Clipboard, E::HasSelection),
    Row(cmd::Copy, "CMCopy", G::Clipboard, E::HasSelection),
    Row(cmd::CopyPage, "CMCopyPage", G::Clipboard),
    Row(cmd::Paste, "CMPaste", G::Clipboard, E::CanPaste),
    Row(cmd::PasteSpecial, "CMPasteSpecial", G::Clipboard, E::CanPaste),
    Row(cmd::MidiFilters, "CMMidiFilters", G::Clipboard),
    // About and the debug commands.
    Row(cmd::About, "CMAbout", G::AboutAndDebug),
    Row(cmd::UseNewGraphics, "RunDebugCommand", G::AboutAndDebug, E::DebugCommand, R::DebugMap),
    Row(cmd::DebugWithoutItem, "", G::AboutAndDebug, E::DebugUnchanged, R::DebugMap),
    Row(cmd::ShowObjectExtents, "", G::AboutAndDebug, E::DebugUnchanged, R::DebugMap),
    Row(cmd::FilterObjectExtents, "", G::AboutAndDebug, E::AlwaysEnabled, R::DebugMap),
    Row(cmd::FilterObjects, "", G::AboutAndDebug, E::AlwaysEnabled, R::DebugMap),
    Row(cmd::DebugNote, "", G::AboutAndDebug, E::DebugUnchanged, R::DebugMap),
    // Song transformations.
    Row(cmd::Quantise, "CMQuantise", G::SongTransforms, E::HasSelection),
    Row(cmd::Transpose, "CMTranspose", G::SongTransforms, E::HasSelection),
    Row(cmd::Shift, "CMShift", G::SongTransforms, E::HasSelection),
    Row(cmd::Compress, "CMCompress", G::SongTransforms, E::HasSelection),
    Row(cmd::WriteMetaFile, "CMWriteMetaFile", G::MetafileExport),
    Row(cmd::MidiImport, "CMMidiImport", G::MidiImport),
    // Settings, folders and statistics, preferences.
    Row(cmd::PageSetup, "CMPageSetup", G::Settings),
    Row(cmd::DisplayPreferences, "CMDisplayPreferences", G::Settings),
    Row(cmd::Layout, "CMLayout", G::Settings),
    Row(cmd::CompositionInfo, "CMCompositionInfo", G::Settings),
    Row(cmd::ShowDirectories, "CMShowDirectories", G::FileLocations, E::Idle),
    Row(cmd::ShowStatistics, "CMShowStatistics", G::FileLocations),
    Row(cmd::UserPreferences, "CMUserPreferences", G::UserPreferences),
    // Undo, redo and selection.
    Row(cmd::SelectAll, "CMSelectAll", G::UndoAndSelection),
    Row(cmd::Select, "CMSelect", G::UndoAndSelection),
    Row(cmd::EditSelected, "CMEditSelected", G::UndoAndSelection, E::HasSelection),
    Row(cmd::Undo, "CMUndo", G::UndoAndSelection, E::Undo),
    Row(cmd::Clear, "CMClear", G::UndoAndSelection, E::HasSelection),
    Row(cmd::Redo, "CMRedo", G::UndoAndSelection, E::Redo),
    Row(cmd::AlignSelectedLyrics, "CMAlignSelectedLyrics", G::UndoAndSelection, E::HasSelection),
    Row(cmd::EditSelectedLyrics, "CMEditSelectedLyrics", G::UndoAndSelection, E::HasSelection),
    // Transport.
    Row(cmd::Play, "CMPlay", G::Transport, E::Play),
    Row(cmd::Record, "CMRecord", G::Transport, E::Record),
    Row(cmd::StepRecord, "CMStepRecord", G::Transport, E::Idle),
    Row(cmd::Pause, "CMPause", G::Transport, E::Pause),
    Row(cmd::Rewind, "CMRewind", G::Transport),
    Row(cmd::AutoRepeat, "CMAutoRepeat", G::Transport, E::AutoRepeatCheck),
    Row(cmd::PlayCurrentTrack, "CMPlayCurrentTrack", G::Transport, E::Idle),
    Row(cmd::PlayCurrentStave, "CMPlayCurrentStave", G::Transport, E::Idle),
    Row(cmd::PlaySelection, "CMPlaySelection", G::Transport, E::HasSelection),
    Row(cmd::Metronome, "CMMetronome", G::Transport),
    Row(cmd::ResetDevices, "CMResetDevices", G::Transport, E::Idle),
    Row(cmd::MidiDevices, "CMMidiDevices", G::Transport, E::Idle),
    // Note-entry keys.
    Row(cmd::CycleNoteType, "CMCycleNoteType", G::NoteEntry),
    Row(cmd::CycleNoteTypeOnR, "CMCycleNoteType", G::NoteEntry),
    Row(cmd::CycleDot, "CMCycleDot", G::NoteEntry),
    Row(cmd::ToggleSharpOrFlat, "CMToggleSharpOrFlat", G::NoteEntry),
    Row(cmd::CycleAccent, "CMCycleAccent", G::NoteEntry),
    Row(cmd::CycleHeadType, "CMCycleHeadType", G::NoteEntry),
    Row(cmd::NoteTypeBreve, "CMNoteTypeBreve", G::NoteEntry),
    Row(cmd::NoteTypeMinim, "CMNoteTypeMinim", G::NoteEntry),
    Row(cmd::NoteTypeCrotchet, "CMNoteTypeCrotchet", G::NoteEntry),
    Row(cmd::NoteTypeQuaver, "CMNoteTypeQuaver", G::NoteEntry),
    Row(cmd::NoteTypeSemiQuaver, "CMNoteTypeSemiQuaver", G::NoteEntry),
    Row(cmd::NextOrnament, "CMNextOrnament", G::NoteEntry),
    Row(cmd::ClickAtMarker, "CMClickAtMarker", G::NoteEntry),
    Row(cmd::MarkerRight, "CMMarkerRight", G::NoteEntry),
    Row(cmd::MarkerLeft, "CMMarkerLeft", G::NoteEntry),
    Row(cmd::EnterKey, "CMEnterKey", G::NoteEntry),
    Row(cmd::EscapeKey, "CMEscapeKey", G::NoteEntry),
    // Tools, palettes and bars.
    Row(cmd::PointerTool, "CMPointerTool", G::Visibility, E::ToolCheck),
    Row(cmd::NoteTool, "CMNoteTool", G::Visibility, E::ToolCheck),
    Row(cmd::BeamTool, "CMBeamTool", G::Visibility, E::ToolCheck),
    Row(cmd::TieTool, "CMTieTool", G::Visibility, E::ToolCheck),
    Row(cmd::SlurTool, "CMSlurTool", G::Visibility, E::ToolCheck),
    Row(cmd::TupletTool, "CMTupletTool", G::Visibility, E::ToolCheck),
    Row(cmd::LyricTool, "CMLyricTool", G::Visibility, E::ToolCheck),
    Row(cmd::TextTool, "CMTextTool", G::Visibility, E::ToolCheck),
    Row(cmd::ZoomIn, "CMZoomIn", G::Visibility, E::ZoomInCheck),
    Row(cmd::CascadePalettes, "CMCascadePalettes", G::Visibility),
    Row(cmd::ToggleNotePalette, "CMToggleNotePalette", G::Visibility, E::PaletteCheck),
    Row(cmd::ToggleMidiEventPalette, "CMToggleMidiEventPalette", G::Visibility, E::PaletteCheck),
    Row(cmd::ToggleOrnamentPalette, "CMToggleOrnamentPalette", G::Visibility, E::PaletteCheck),
    Row(cmd::ToggleRestPalette, "CMToggleRestPalette", G::Visibility, E::PaletteCheck),
    Row(cmd::ToggleKeySignaturePalette, "CMToggleKeySignaturePalette", G::Visibility,
        E::PaletteCheck),
    Row(cmd::ToggleTimeSignaturePalette, "CMToggleTimeSignaturePalette", G::Visibility,
        E::PaletteCheck),
    Row(cmd::ToggleStavePalette, "CMToggleStavePalette", G::Visibility, E::PaletteCheck),
    Row(cmd::ShowTrackPalette, "ShowTrackPalette", G::Visibility, E::PaletteCheck),
    Row(cmd::ToggleGuitarTabPalette, "CMToggleGuitarTabPalette", G::Visibility, E::PaletteCheck),
    Row(cmd::ToggleDynamicPalette, "CMToggleDynamicPalette", G::Visibility, E::PaletteCheck),
    Row(cmd::ToggleRegionPalette, "CMToggleRegionPalette", G::Visibility, E::PaletteCheck),
    Row(cmd::TogglePlayerPalette, "CMTogglePlayerPalette", G::Visibility, E::PaletteCheck),
    Row(cmd::ToggleSymbolPalette, "CMToggleSymbolPalette", G::Visibility, E::PaletteCheck),
    Row(cmd::ShowClefPalette, "ShowClefPalette", G::Visibility, E::PaletteCheck),
    Row(cmd::ShowPlayer, "ShowPlayer", G::Visibility, E::BarCheck),
    Row(cmd::ShowRuler, "ShowRuler", G::Visibility, E::BarCheck),
    Row(cmd::ShowToolBar, "ShowToolBar", G::Visibility, E::BarCheck),
    // Printing and fonts.
    Row(cmd::Print, "CMPrint", G::Printing),
    Row(cmd::PrintFromToolBar, "CMPrint", G::Printing),
    Row(cmd::PrintBlackAndWhite, "CMPrintBlackAndWhite", G::Printing, E::BlackAndWhiteCheck),
    Row(cmd::CurrentFont, "CMCurrentFont", G::Printing),
    // Tracks.
    Row(cmd::AddTrack, "CMAddTrack", G::Tracks, E::Idle),
    Row(cmd::AddTrackFromPalette, "CMAddTrack", G::Tracks),
    Row(cmd::MergeCurrentTrack, "CMMergeCurrentTrack", G::Tracks, E::Idle),
    Row(cmd::DeleteCurrentTrack, "CMDeleteCurrentTrack", G::Tracks, E::Idle),
    // View navigation.
    Row(cmd::PageUp, "CMPageUp", G::Navigation),
    Row(cmd::PageDown, "CMPageDown", G::Navigation),
    Row(cmd::GotoStart, "CMGotoStart", G::Navigation),
    Row(cmd::GotoEnd, "CMGotoEnd", G::Navigation),
    Row(cmd::Goto, "CMGoto", G::Navigation),
    Row(cmd::Zoom100, "CMZoom100", G::Navigation),
    Row(cmd::ZoomOut, "CMZoomOut", G::Navigation),
    Row(cmd::ZoomPageWidth, "CMZoomPageWidth", G::Navigation),
    Row(cmd::ZoomPage, "CMZoomPage", G::Navigation),
    Row(cmd::CursorLeft, "CMCursorLeft", G::Navigation),
    Row(cmd::CursorRight, "CMCursorRight", G::Navigation),
    Row(cmd::CursorUp, "CMCursorUp", G::Navigation),
    Row(cmd::CursorDown, "CMCursorDown", G::Navigation),
    Row(cmd::PreviousPage, "CMPreviousPage", G::Navigation),
    Row(cmd::NextPage, "CMNextPage", G::Navigation),
    // Mode toggles and spacing.
    Row(cmd::ToggleTriplets, "CMToggleTriplets", G::ModeToggles),
    Row(cmd::DoubleDivisionFactor, "CMDoubleDivisionFactor", G::ModeToggles),
    Row(cmd::HalveDivisionFactor, "CMHalveDivisionFactor", G::ModeToggles),
    Row(cmd::DecreaseSpacing, "CMDecreaseSpacing", G::ModeToggles),
    Row(cmd::IncreaseSpacing, "CMIncreaseSpacing", G::ModeToggles),
    Row(cmd::ToggleShowHandles, "CMToggleShowHandles", G::ModeToggles),
    Row(cmd::ToggleDivisionsMatchNote, "CMToggleDivisionsMatchNote", G::ModeToggles),
    Row(cmd::TogglePlayNoteWhenDragging, "CMTogglePlayNoteWhenDragging", G::ModeToggles),
    Row(cmd::ToggleSnap, "CMToggleSnap", G::ModeToggles),
    Row(cmd::ToggleOrientation, "CMToggleOrientation", G::ModeToggles),
    Row(cmd::FlipTickDisplay, "CMFlipTickDisplay", G::ModeToggles, E::None, R::TableAndDebugMap),
    // Staves.
    Row(cmd::AddStave, "CMAddStave", G::AddStave, E::Idle),
    Row(cmd::AddTrebleStave, "AddStave", G::AddStave),
    Row(cmd::AddBassStave, "AddStave", G::AddStave),
    Row(cmd::AddAltoStave, "AddStave", G::AddStave),
    Row(cmd::AddTenorStave, "AddStave", G::AddStave),
    Row(cmd::AddDrumStave, "AddStave", G::AddStave),
    Row(cmd::AddBarberShopTrebleStave, "AddStave", G::AddStave),
    Row(cmd::AddBarberShopBassStave, "AddStave", G::AddStave),
    // The application's Exit.
    Row(cmd::Exit, "", G::Application, E::None, R::Application),
    // Ids with an enabler and no command.
    Row(354, "", G::None, E::Idle),
    Row(318, "", G::None, E::HasSelection),
};

// Reserved ids and ids without effect: no menu item; most show a check mark.
struct ReservedRange {
  int first;
  int last;
  EnablerKind enabler;
};

constexpr std::array kReservedRanges{
    ReservedRange{421, 421, E::AlwaysChecked}, ReservedRange{427, 427, E::Idle},
    ReservedRange{530, 531, E::None},          ReservedRange{549, 577, E::AlwaysChecked},
    ReservedRange{579, 582, E::AlwaysChecked}, ReservedRange{584, 622, E::AlwaysChecked},
    ReservedRange{623, 626, E::None},          ReservedRange{627, 657, E::AlwaysChecked},
};

constexpr std::size_t ReservedCount() {
  std::size_t count = 0;
  for (const ReservedRange& range : kReservedRanges) count += range.last - range.first + 1;
  return count;
}

constexpr std::size_t kCommandCount = kNamedRows.size() + ReservedCount();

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
