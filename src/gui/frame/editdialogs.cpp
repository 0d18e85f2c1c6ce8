#include "gui/frame/editdialogs.h"

#include <wx/utils.h>

#include <cstdint>

#include "common/log.h"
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

bool EditDialogs::RunSelect(dlg::SelectArgs&) { return NotBuilt("Select"); }
bool EditDialogs::RunEditSelected(dlg::EditSelectedDlgArgs&, int) {
  return NotBuilt("Edit Selected Notes");
}
bool EditDialogs::RunEditSelectedLyrics(dlg::SelectedLyricsArgs&) {
  return NotBuilt("Edit Selected Lyrics");
}
bool EditDialogs::RunChooseTrack(dlg::ChooseTrackArgs&) { return NotBuilt("Select Track"); }
bool EditDialogs::RunQuantise(dlg::QuantiseArgs&) { return NotBuilt("Quantise"); }
bool EditDialogs::RunShift(dlg::ShiftArgs&) { return NotBuilt("Shift"); }
bool EditDialogs::RunCompress(data::CompressArgs&) { return NotBuilt("Compress/Expand"); }
bool EditDialogs::RunTranspose(dlg::TransposeArgs&, int) { return NotBuilt("Transpose"); }
bool EditDialogs::RunInsertRegion(dlg::InsertArgs&) { return NotBuilt("Insert Region"); }
bool EditDialogs::RunDeleteRegion(dlg::DeleteArgs&) { return NotBuilt("Delete Region"); }

void EditDialogs::ShowBusy(bool busy) {
  if (busy) {
    wxBeginBusyCursor();
  } else {
    wxEndBusyCursor();
  }
}

}  // namespace qv::gui
