#pragma once
// The Edit Note dialog (resource 4015). Construct with the parent window, the record, the
// context (for the crotchet duration and the pitches a score keeps), the key index in force at
// the note, whether the note has any link and whether it has a beam; Run() answers 1 for OK.

#include <gsl/pointers>

#include "gui/dlg/formdialog.h"
#include "qvcore/records/editnoteargs.h"

namespace qv {
class IQVContext;
}  // namespace qv

namespace qv::dlg {

class EditNoteDlg final : public gui::FormDialog {
 public:
  EditNoteDlg(wxWindow* parent, records::EditNoteArgs& args, gsl::not_null<IQVContext*> context,
              int key, bool hasLink, bool hasBeam);
};

}  // namespace qv::dlg
