/*
 * Opens the editing commands' dialogs and reduces their results to true for OK and false for
 * anything else. Most methods pass their record to RunDialog, which builds the dialog, runs it and
 * destroys it on return. The record stays the caller's, so nothing is kept here between calls.
 * Dialogs that read the context are refused when there is none.
 */
#include "gui/frame/editdialogs.h"

#include <wx/utils.h>

#include <utility>

#include "gui/dlg/choosetrackdlg.h"
#include "gui/dlg/compressdlg.h"
#include "gui/dlg/deletedlg.h"
#include "gui/dlg/editselecteddlg.h"
#include "gui/dlg/insertdlg.h"
#include "gui/dlg/quantisedlg.h"
#include "gui/dlg/selectdlg.h"
#include "gui/dlg/selectedlyricsdlg.h"
#include "gui/dlg/shiftdlg.h"
#include "gui/dlg/transposedlg.h"

namespace qv::gui {
namespace {
// Runs a dialog modally and answers whether it ended with OK.
template <typename Dialog, typename... Args>
bool RunDialog(wxWindow* parent, Args&&... args) {
  // Forwarding hands the record on as the caller's own object, not a copy, so a dialog that takes
  // a reference works on that record.
  Dialog dialog(parent, std::forward<Args>(args)...);
  return dialog.Run() == gui::kDialogOk;
}
}  // namespace

bool EditDialogs::RunSelect(records::SelectArgs& args) {
  // With a null context the && stops before a dialog is built, and the caller sees the same false
  // as for a cancelled one.
  return context_ && RunDialog<dlg::SelectDlg>(parent_, args, context_);
}
bool EditDialogs::RunEditSelected(records::EditSelectedDlgArgs& args, int keyType) {
  return context_ && RunDialog<dlg::EditSelectedDlg>(parent_, args, context_, keyType);
}
bool EditDialogs::RunEditSelectedLyrics(records::SelectedLyricsArgs& args) {
  return context_ && RunDialog<dlg::SelectedLyricsDlg>(parent_, args, context_);
}
bool EditDialogs::RunChooseTrack(records::ChooseTrackArgs& args) {
  return RunDialog<dlg::ChooseTrackDlg>(parent_, args);
}
bool EditDialogs::RunQuantise(records::QuantiseArgs& args) {
  return RunDialog<dlg::QuantiseDlg>(parent_, args);
}
bool EditDialogs::RunShift(records::ShiftArgs& args) {
  return RunDialog<dlg::ShiftDlg>(parent_, args);
}
bool EditDialogs::RunCompress(records::CompressArgs& args, const records::CompressCheck& check) {
  // The dialog here is a general one that is given its content: the form is built on the caller's
  // args and check, and its ownership passes to the FormDialog.
  FormDialog dialog(parent_, std::make_unique<dlg::CompressForm>(args, check));
  return dialog.Run() == gui::kDialogOk;
}
bool EditDialogs::RunTranspose(records::TransposeArgs& args, int keyIndex,
                               const records::TransposeCheck& check) {
  return RunDialog<dlg::TransposeDlg>(parent_, args, keyIndex, check);
}
bool EditDialogs::RunInsertRegion(records::InsertArgs& args) {
  return RunDialog<dlg::InsertDlg>(parent_, args);
}
bool EditDialogs::RunDeleteRegion(records::DeleteArgs& args) {
  return RunDialog<dlg::DeleteDlg>(parent_, args);
}

// The toolkit counts these calls: after two with true, the normal cursor returns at the second
// call with false.
void EditDialogs::ShowBusy(bool busy) {
  if (busy) {
    wxBeginBusyCursor();
  } else {
    wxEndBusyCursor();
  }
}

}  // namespace qv::gui
