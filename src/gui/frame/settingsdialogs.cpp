#include "gui/frame/settingsdialogs.h"

#include <wx/msgdlg.h>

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

}  // namespace qv::gui
