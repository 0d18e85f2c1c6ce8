/*
 * Runs the base dialog on a select form built over the caller's record.
 */
#include "gui/dlg/selectdlg.h"

#include <memory>

#include "qvcore/dlg/selectform.h"

namespace qv::dlg {

SelectDlg::SelectDlg(wxWindow* parent, records::SelectArgs& args, gsl::not_null<IQVContext*>)
    : FormDialog(parent, std::make_unique<SelectForm>(args)) {}

}  // namespace qv::dlg
