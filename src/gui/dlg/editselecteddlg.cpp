/*
 * Supplies FormDialog with an EditSelectedForm over the caller's record; the crotchet duration is
 * read from the context once, during construction.
 */
#include "gui/dlg/editselecteddlg.h"

#include <memory>

#include "qvcore/dlg/editselectedform.h"
#include "qvcore/services/iqvcontext.h"

namespace qv::dlg {

EditSelectedDlg::EditSelectedDlg(wxWindow* parent, records::EditSelectedDlgArgs& args,
                                 gsl::not_null<IQVContext*> context, int key)
    : FormDialog(parent,
                 std::make_unique<EditSelectedForm>(args, key, context->GetCrotchetDuration())) {}

}  // namespace qv::dlg
