#include "gui/frame/settingsdialogs.h"

#include <wx/cmndata.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>

#include <fmt/format.h>

#include "common/log.h"

namespace qv::gui {
namespace {

constexpr const char* kProductName = "Quavermint Solo";

}  // namespace

bool SettingsDialogs::NotBuilt(const std::string& caption) const {
  QV_LOG_WARN("dialog \"{}\" is not built yet", caption);
  wxMessageBox(wxString::FromUTF8(fmt::format("{}: not built yet", caption)), kProductName,
               wxOK | wxICON_INFORMATION, parent_);
  return false;
}

bool SettingsDialogs::RunGoto(dlg::GotoArgs&) { return NotBuilt("Go To"); }

bool SettingsDialogs::RunMidiFilePreferences(dlg::MidiFilePreferencesArgs&) {
  return NotBuilt("MIDI File Preferences");
}

bool SettingsDialogs::RunDisplayPreferences(dlg::DisplayPreferencesArgs&) {
  return NotBuilt("Display Preferences");
}

bool SettingsDialogs::RunLayout(dlg::LayoutArgs&) { return NotBuilt("Layout"); }

bool SettingsDialogs::RunPageSetup(dlg::PageSetupArgs& args) {
  wxPageSetupDialogData data;
  data.SetPaperSize(wxSize(dlg::ToMillimetres(args.paperWidth), dlg::ToMillimetres(args.paperHeight)));
  data.SetMarginTopLeft(wxPoint(dlg::ToMillimetres(args.marginLeft), dlg::ToMillimetres(args.marginTop)));
  data.SetMarginBottomRight(
      wxPoint(dlg::ToMillimetres(args.marginRight), dlg::ToMillimetres(args.marginBottom)));
  data.EnableMargins(true);
  wxPageSetupDialog dialog(parent_, &data);
  if (dialog.ShowModal() != wxID_OK) return false;
  const wxPageSetupDialogData& chosen = dialog.GetPageSetupDialogData();
  const wxSize paper = chosen.GetPaperSize();
  const wxPoint topLeft = chosen.GetMarginTopLeft();
  const wxPoint bottomRight = chosen.GetMarginBottomRight();
  args = {dlg::FromMillimetres(paper.x, args.paperWidth),
          dlg::FromMillimetres(paper.y, args.paperHeight),
          dlg::FromMillimetres(topLeft.x, args.marginLeft),
          dlg::FromMillimetres(topLeft.y, args.marginTop),
          dlg::FromMillimetres(bottomRight.x, args.marginRight),
          dlg::FromMillimetres(bottomRight.y, args.marginBottom)};
  return true;
}

bool SettingsDialogs::RunInformation(dlg::InformationArgs&) { return NotBuilt("Information"); }

void SettingsDialogs::ShowConfiguration(const dlg::ListBoxArgs&) { NotBuilt("Configuration"); }

void SettingsDialogs::ShowStatistics(const dlg::ListBoxArgs&) { NotBuilt("Song Statistics"); }

bool SettingsDialogs::RunPreferences(data::PreferencesArgs&) { return NotBuilt("User Preferences"); }

}  // namespace qv::gui
