#include "gui/frame/editdialogs.h"

#include <wx/utils.h>

#include <cstdint>

#include "common/log.h"
#include "gui/dlg/editselecteddlg.h"
#include "gui/dlg/selectdlg.h"
#include "gui/dlg/selectedlyricsdlg.h"
#include "qvcore/foundation/imessagebox.h"
#include "qvcore/foundation/resourcestrings.h"

namespace qv::gui {
namespace {
constexpr std::uint32_t kOkWithInformationIcon = 0x40;
}  // namespace

bool EditDialogs::NotBuilt(const std::string& caption) {
  QV_LOG_WARN("dialog {} is not built yet", caption);
  messageBox_->Show(nullptr, caption + ": not built yet",
                    ResourceStrings::GetString(ResourceStrings::kMessageBoxCaption),
                    kOkWithInformationIcon);
  return false;
}

bool EditDialogs::RunSelect(dlg::SelectArgs& args) {
  return context_ && dlg::SelectDlg(parent_, args, context_).Run() == kDialogOk;
}
bool EditDialogs::RunEditSelected(dlg::EditSelectedDlgArgs& args, int keyType) {
  return context_ && dlg::EditSelectedDlg(parent_, args, context_, keyType).Run() == kDialogOk;
}
bool EditDialogs::RunEditSelectedLyrics(dlg::SelectedLyricsArgs& args) {
  return context_ && dlg::SelectedLyricsDlg(parent_, args, context_).Run() == kDialogOk;
}
bool EditDialogs::RunChooseTrack(dlg::ChooseTrackArgs&) { return NotBuilt("Select Track"); }
bool EditDialogs::RunQuantise(dlg::QuantiseArgs&) { return NotBuilt("Quantise"); }
bool EditDialogs::RunShift(dlg::ShiftArgs&) { return NotBuilt("Shift"); }
bool EditDialogs::RunCompress(data::CompressArgs&) { return NotBuilt("Compress/Expand"); }
bool EditDialogs::RunTranspose(dlg::TransposeArgs&, int) { return NotBuilt("Transpose"); }
bool EditDialogs::RunInsertRegion(dlg::InsertArgs&) { return NotBuilt("Insert Region"); }
bool EditDialogs::RunDeleteRegion(dlg::DeleteArgs&) { return NotBuilt("Delete Region"); }

bool EditDialogs::RunClef(dlg::ClefArgs&) { return NotBuilt("Clef"); }
bool EditDialogs::RunEditStave(data::AddStaveArgs&, const std::shared_ptr<Stave>&) {
  return NotBuilt("Edit Stave");
}

void EditDialogs::ShowBusy(bool busy) {
  if (busy) {
    wxBeginBusyCursor();
  } else {
    wxEndBusyCursor();
  }
}

}  // namespace qv::gui
