/*
 * Runs modal dialogs for the frame's commands and reports whether the user accepted. Most methods
 * pass their argument record to a dialog class through one shared template; page setup instead
 * converts the record to whole millimetres for the toolkit's dialog and back again. Each dialog is
 * a local object under the same parent window, so nothing is kept between calls.
 */
#include "gui/frame/settingsdialogs.h"

#include <wx/cmndata.h>
#include <wx/printdlg.h>

#include "gui/dlg/configurationdlg.h"
#include "gui/dlg/displaypreferencesdlg.h"
#include "gui/dlg/gotodlg.h"
#include "gui/dlg/informationdlg.h"
#include "gui/dlg/layoutdlg.h"
#include "gui/dlg/midifilepreferencesdlg.h"
#include "gui/dlg/preferencesdlg.h"
#include "gui/dlg/statisticsdlg.h"
#include "platform/ui/messagebox.h"
#include "qvcore/foundation/constants.h"

namespace qv::gui {
namespace {

constexpr unsigned kNavigationWarningStyle = 0x30;

// The dialog works on the caller's record by reference and lives only for this call. Args is
// deduced, so a const record, as the list box dialogs pass, binds as well. Any result other than
// kDialogOk counts as not accepted.
template <typename Dialog, typename Args>
bool RunDialog(wxWindow* parent, Args& args) {
  Dialog dialog(parent, args);
  return dialog.Run() == gui::kDialogOk;
}

}  // namespace

bool SettingsDialogs::RunGoto(records::GotoArgs& args) {
  return RunDialog<dlg::GotoDlg>(parent_, args);
}

void SettingsDialogs::ShowNavigationWarning(const std::string& text) {
  ui::ShowMessageBox(parent_, text, std::string(constants::kProductName), kNavigationWarningStyle);
}

bool SettingsDialogs::RunMidiFilePreferences(records::MidiFilePreferencesArgs& args) {
  return RunDialog<dlg::MidiFilePreferencesDlg>(parent_, args);
}

bool SettingsDialogs::RunDisplayPreferences(records::DisplayPreferencesArgs& args) {
  return RunDialog<dlg::DisplayPreferencesDlg>(parent_, args);
}

bool SettingsDialogs::RunLayout(records::LayoutArgs& args) {
  return RunDialog<dlg::LayoutDlg>(parent_, args);
}

// Returns false on cancel before args is touched, so the caller's sizes stay as they were.
bool SettingsDialogs::RunPageSetup(records::PageSetupArgs& args) {
  wxPageSetupDialogData data;
  data.SetPaperSize(
      wxSize(records::ToMillimetres(args.paperWidth), records::ToMillimetres(args.paperHeight)));
  data.SetMarginTopLeft(
      wxPoint(records::ToMillimetres(args.marginLeft), records::ToMillimetres(args.marginTop)));
  data.SetMarginBottomRight(
      wxPoint(records::ToMillimetres(args.marginRight), records::ToMillimetres(args.marginBottom)));
  data.EnableMargins(true);
  wxPageSetupDialog dialog(parent_, &data);
  if (dialog.ShowModal() != wxID_OK) return false;
  // The choices are read from the dialog's own data, not from the local data it was started with.
  // This is a reference into the dialog, so it is valid only while the dialog exists.
  const wxPageSetupDialogData& chosen = dialog.GetPageSetupDialogData();
  const wxSize paper = chosen.GetPaperSize();
  const wxPoint topLeft = chosen.GetMarginTopLeft();
  const wxPoint bottomRight = chosen.GetMarginBottomRight();
  // Each old value goes in beside the new millimetres so that an unchanged figure can keep its
  // exact size: a left margin shown as 10 and left at 10 is converted with the old marginLeft at
  // hand. The whole list is evaluated before the assignment, so every old value is read before it
  // is overwritten.
  args = {records::FromMillimetres(paper.x, args.paperWidth),
          records::FromMillimetres(paper.y, args.paperHeight),
          records::FromMillimetres(topLeft.x, args.marginLeft),
          records::FromMillimetres(topLeft.y, args.marginTop),
          records::FromMillimetres(bottomRight.x, args.marginRight),
          records::FromMillimetres(bottomRight.y, args.marginBottom)};
  return true;
}

bool SettingsDialogs::RunInformation(records::InformationArgs& args) {
  return RunDialog<dlg::InformationDlg>(parent_, args);
}

// There is no choice to report, so the dialog's result is dropped.
void SettingsDialogs::ShowConfiguration(const records::ListBoxArgs& args) {
  RunDialog<dlg::ConfigurationDlg>(parent_, args);
}

void SettingsDialogs::ShowStatistics(const records::ListBoxArgs& args) {
  RunDialog<dlg::StatisticsDlg>(parent_, args);
}

bool SettingsDialogs::RunPreferences(records::PreferencesArgs& args) {
  return RunDialog<dlg::PreferencesDlg>(parent_, args);
}

}  // namespace qv::gui
