#include "gui/frame/editdialogs.h"

#include <wx/utils.h>

#include <cstdint>
#include <string>
#include <utility>

#include "common/log.h"
#include "gui/dlg/choosetrackdlg.h"
#include "gui/dlg/compressdlg.h"
#include "gui/dlg/deletedlg.h"
#include "gui/dlg/insertdlg.h"
#include "gui/dlg/quantisedlg.h"
#include "gui/dlg/shiftdlg.h"
#include "gui/dlg/transposedlg.h"
#include "qvcore/foundation/imessagebox.h"
#include "qvcore/foundation/resourcestrings.h"

namespace qv::gui {
namespace {
constexpr std::uint32_t kOkWithInformationIcon = 0x40;

// Runs a dialog modally and answers whether it ended with OK.
template <typename Dialog, typename... Args>
bool RunDialog(wxWindow* parent, Args&&... args) {
  Dialog dialog(parent, std::forward<Args>(args)...);
  return dialog.Run() == gui::kDialogOk;
}
}  // namespace

bool EditDialogs::NotBuilt(const std::string& caption) {
  QV_LOG_WARN("dialog {} is not built yet", caption);
  messageBox_->Show(nullptr, caption + ": not built yet",
                    ResourceStrings::GetString(ResourceStrings::kMessageBoxCaption),
                    kOkWithInformationIcon);
  return false;
}

bool EditDialogs::RunSelect(dlg::SelectArgs&) { return NotBuilt("Select"); }
bool EditDialogs::RunEditSelected(dlg::EditSelectedDlgArgs&, int) {
  return NotBuilt("Edit Selected Notes");
}
bool EditDialogs::RunEditSelectedLyrics(dlg::SelectedLyricsArgs&) {
  return NotBuilt("Edit Selected Lyrics");
}
bool EditDialogs::RunChooseTrack(dlg::ChooseTrackArgs& args) {
  return RunDialog<dlg::ChooseTrackDlg>(parent_, args);
}
bool EditDialogs::RunQuantise(dlg::QuantiseArgs& args) {
  return RunDialog<dlg::QuantiseDlg>(parent_, args);
}
bool EditDialogs::RunShift(dlg::ShiftArgs& args) { return RunDialog<dlg::ShiftDlg>(parent_, args); }
bool EditDialogs::RunCompress(data::CompressArgs& args) {
  return RunDialog<dlg::CompressDlg>(parent_, args);
}
bool EditDialogs::RunTranspose(dlg::TransposeArgs& args, int keyIndex) {
  return RunDialog<dlg::TransposeDlg>(parent_, args, keyIndex);
}
bool EditDialogs::RunInsertRegion(dlg::InsertArgs& args) {
  return RunDialog<dlg::InsertDlg>(parent_, args);
}
bool EditDialogs::RunDeleteRegion(dlg::DeleteArgs& args) {
  return RunDialog<dlg::DeleteDlg>(parent_, args);
}

void EditDialogs::ShowBusy(bool busy) {
  if (busy) {
    wxBeginBusyCursor();
  } else {
    wxEndBusyCursor();
  }
}

}  // namespace qv::gui
