/*
 * Runs one modal dialog for each kind of object edit and reports whether the user confirmed it.
 * Each method builds its dialog on the stack with the frame as parent, passes on the caller's
 * record and returns through Ok. Dialogs that must look up other staves or tracks get a finder
 * function in place of a list.
 */
#include "gui/frame/objecteditdialogs.h"

#include "gui/dlg/accidentdlg.h"
#include "gui/dlg/addstavedlg.h"
#include "gui/dlg/clefdlg.h"
#include "gui/dlg/editnotedlg.h"
#include "gui/dlg/edittrackdlg.h"
#include "gui/dlg/keysigdlg.h"
#include "gui/dlg/lyricdlg.h"
#include "gui/dlg/markerdlg.h"
#include "gui/dlg/ornamentdlg.h"
#include "gui/dlg/stavetitledlg.h"
#include "gui/dlg/tabdlg.h"
#include "gui/dlg/textdlg.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/model/tracklistutils.h"
#include "qvcore/services/iqvcontext.h"

namespace qv::gui {
namespace {

// Any result other than kDialogOk counts as a refusal. The parameter is a non-const reference, so
// each caller keeps its dialog in a named local, which lives until the result is read.
bool Ok(FormDialog& dialog) { return dialog.Run() == kDialogOk; }

// The song is fetched anew on each lookup, not when the finder is made, so the finder holds no
// song alive. With no song open the answer is null, the same type of answer a caller must handle
// for a title. The context pointer is captured bare and has to outlive the finder.
dlg::StaveFinder StavesOf(IQVContext* context) {
  return [context](const std::string& title) -> std::shared_ptr<Stave> {
    const auto song = context->GetSong();
    return song ? bl::StaveListUtils::FindByName(song->GetStaves(), title) : nullptr;
  };
}

// Works as StavesOf does, over the song's tracks.
dlg::TrackFinder TracksOf(IQVContext* context) {
  return [context](const std::string& title) -> std::shared_ptr<Track> {
    const auto song = context->GetSong();
    return song ? bl::TrackListUtils::FindByName(song->GetTracks(), title) : nullptr;
  };
}

}  // namespace

bool ObjectEditDialogs::RunClef(records::ClefArgs& args) {
  dlg::ClefDlg dialog(frame_, args);
  return Ok(dialog);
}
bool ObjectEditDialogs::RunEditStave(records::AddStaveArgs& args,
                                     const std::shared_ptr<Stave>& stave) {
  dlg::AddStaveDlg dialog(frame_, args, context_, stave, StavesOf(context_));
  return Ok(dialog);
}
bool ObjectEditDialogs::RunEditNote(records::EditNoteArgs& args, int keyType, bool linked,
                                    bool beamed) {
  // The key type and the two flags come from the caller, since the dialog is given no note to read
  // them from.
  dlg::EditNoteDlg dialog(frame_, args, context_, keyType, linked, beamed);
  return Ok(dialog);
}
bool ObjectEditDialogs::RunAccidental(records::AccidentArgs& args) {
  dlg::AccidentDlg dialog(frame_, args);
  return Ok(dialog);
}
bool ObjectEditDialogs::RunKeySig(records::KeySigArgs& args) {
  dlg::KeySigDlg dialog(frame_, args);
  return Ok(dialog);
}
bool ObjectEditDialogs::RunLyric(records::LyricArgs& args, LogFont& font) {
  // The dialog gets the address of the caller's font, which therefore has to live until Run
  // returns, as it does here.
  dlg::LyricDlg dialog(frame_, args, context_, &font);
  return Ok(dialog);
}
bool ObjectEditDialogs::RunMarker(records::MarkerArgs& args) {
  dlg::MarkerDlg dialog(frame_, args);
  return Ok(dialog);
}
bool ObjectEditDialogs::RunOrnament(records::OrnamentArgs& args, const std::string& caption) {
  dlg::OrnamentDlg dialog(frame_, args, caption);
  return Ok(dialog);
}
bool ObjectEditDialogs::RunTab(records::TabArgs& args) {
  dlg::TabDlg dialog(frame_, args, context_);
  return Ok(dialog);
}
bool ObjectEditDialogs::RunText(records::TextArgs& args, LogFont& font) {
  dlg::TextDlg dialog(frame_, args, context_, &font);
  return Ok(dialog);
}
bool ObjectEditDialogs::RunStaveTitles(records::StaveTitleArgs& args,
                                       const std::shared_ptr<Stave>& stave) {
  dlg::StaveTitleDlg dialog(frame_, args, context_, stave, StavesOf(context_));
  return Ok(dialog);
}
bool ObjectEditDialogs::RunEditTrack(records::EditTrackArgs& args,
                                     const std::shared_ptr<Track>& track, std::uint32_t& colour) {
  // The colour travels by address beside the record, so the caller's variable must stay alive
  // while the dialog runs.
  dlg::EditTrackDlg dialog(frame_, args, context_, track, TracksOf(context_), &colour);
  return Ok(dialog);
}

}  // namespace qv::gui
