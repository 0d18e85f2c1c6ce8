#include "gui/dlg/editselecteddlg.h"

#include <memory>

#include "qvcore/context/iqvcontext.h"
#include "qvcore/dlg/editselectedform.h"

namespace qv::dlg {

EditSelectedDlg::EditSelectedDlg(wxWindow* parent, EditSelectedDlgArgs& args,
                                 gsl::not_null<IQVContext*> context, int key)
    : FormDialog(parent,
                 std::make_unique<EditSelectedForm>(args, key, context->GetCrotchetDuration())) {}

}  // namespace qv::dlg
