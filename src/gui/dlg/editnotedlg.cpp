/*
 * Supplies FormDialog with an EditNoteForm over the caller's record; the crotchet duration and the
 * score's pitch limits are read from the context here, and the dialog keeps no pointer to it.
 */
#include "gui/dlg/editnotedlg.h"

#include <memory>

#include "qvcore/dlg/editnoteform.h"
#include "qvcore/notes/scorepitchlimits.h"
#include "qvcore/services/iqvcontext.h"

namespace qv::dlg {

EditNoteDlg::EditNoteDlg(wxWindow* parent, records::EditNoteArgs& args,
                         gsl::not_null<IQVContext*> context, int key, bool hasLink, bool hasBeam)
    : FormDialog(parent, std::make_unique<EditNoteForm>(
                             args, key, context->GetCrotchetDuration(), hasLink, hasBeam,
                             ScorePitchLimits::Of(*context->GetConfig()))) {}

}  // namespace qv::dlg
