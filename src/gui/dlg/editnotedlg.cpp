#include "gui/dlg/editnotedlg.h"

#include <memory>

#include "qvcore/context/iqvcontext.h"
#include "qvcore/dlg/editnoteform.h"

namespace qv::dlg {

EditNoteDlg::EditNoteDlg(wxWindow* parent, EditNoteArgs& args, gsl::not_null<IQVContext*> context,
                         int key, bool hasLink, bool hasBeam)
    : FormDialog(parent, std::make_unique<EditNoteForm>(args, key, context->GetCrotchetDuration(),
                                                        hasLink, hasBeam)) {}

}  // namespace qv::dlg
