/*
 * Runs the property dialogs of single objects over the frame and answers whether they ended with
 * OK. Most go through RunModal, which needs just the parent and the record; the SysEx dialog also
 * wants the context and a title, so it is built by hand. Warnings and refusals are shown for their
 * effect and return nothing. Their caption comes from Title, which reads the frame anew at each
 * call.
 */
#include "gui/frame/editordialogs.h"

#include <wx/msgdlg.h>

#include "gui/dlg/channelpressuredlg.h"
#include "gui/dlg/customspacedlg.h"
#include "gui/dlg/midieventdlg.h"
#include "gui/dlg/multibarrestdlg.h"
#include "gui/dlg/pitchwheeldlg.h"
#include "gui/dlg/regiondlg.h"
#include "gui/dlg/sysexdlg.h"
#include "gui/dlg/tempodlg.h"
#include "gui/dlg/timesigdlg.h"
#include "gui/dlg/tupletdlg.h"
#include "gui/dlg/warningdlg.h"

namespace qv::gui {
namespace {

// Args is deduced from the record, so a caller names just the dialog type. The record is passed by
// reference and must outlive the call, as the dialog does not outlast it.
template <typename Dialog, typename Args>
bool RunModal(wxWindow* parent, Args& args) {
  Dialog dialog(parent, args);
  return dialog.Run() == kDialogOk;
}

}  // namespace

// A top-level window's label is its title, so the boxes follow a changed frame title. The text
// leaves as UTF-8, the form the dialogs' std::string parameters carry.
std::string EditorDialogs::Title() const { return frame_->GetLabel().utf8_string(); }

bool EditorDialogs::RunChannelPressure(records::ChannelPressureArgs& args) {
  return RunModal<dlg::ChannelPressureDlg>(frame_, args);
}
bool EditorDialogs::RunMidiEvent(records::MidiEventArgs& args) {
  return RunModal<dlg::MidiEventDlg>(frame_, args);
}
bool EditorDialogs::RunPitchWheel(records::PitchWheelArgs& args) {
  return RunModal<dlg::PitchWheelDlg>(frame_, args);
}
bool EditorDialogs::RunSysEx(records::SysExArgs& args) {
  dlg::SysExDlg dialog(frame_, args, context_, Title());
  return dialog.Run() == kDialogOk;
}
bool EditorDialogs::RunMultiBarRest(records::MultiBarRestArgs& args) {
  return RunModal<dlg::MultiBarRestDlg>(frame_, args);
}
bool EditorDialogs::RunRepeatRegion(records::RepeatRegionArgs& args) {
  return RunModal<dlg::RegionDlg>(frame_, args);
}
bool EditorDialogs::RunTempo(records::TempoArgs& args) {
  return RunModal<dlg::TempoDlg>(frame_, args);
}
bool EditorDialogs::RunTimeSig(records::TimeSigArgs& args) {
  return RunModal<dlg::TimeSigDlg>(frame_, args);
}
bool EditorDialogs::RunTuplet(records::TupletArgs& args) {
  return RunModal<dlg::TupletDlg>(frame_, args);
}
bool EditorDialogs::RunCustomSpace(records::CustomSpaceArgs& args) {
  return RunModal<dlg::CustomSpaceDlg>(frame_, args);
}

// The dialog gets both callbacks, to read and to change whether the warning is on; its own result
// is dropped.
void EditorDialogs::ShowWarning(const std::string& text, const std::function<bool()>& isOn,
                                const std::function<void(bool)>& setOn) {
  (void)dlg::ShowWarningDialog(frame_, Title(), text, isOn, setOn);
}

void EditorDialogs::ShowRefusal(const std::string& text) {
  // With OK as the sole button there is no answer to read. The call blocks until the box is
  // closed.
  wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(Title()), wxOK | wxICON_EXCLAMATION,
               frame_);
}

}  // namespace qv::gui
