#pragma once
// The Edit Selected Notes dialog (resource 4016). Construct with the parent window, the
// record, the context (for the crotchet duration) and the key index pitches are spelt in
// (8, C major, unless every selected note shares one key); Run() answers 1 for OK.

#include <gsl/pointers>

#include "gui/dlg/formdialog.h"
#include "qvcore/records/editselecteddlgargs.h"

namespace qv {
class IQVContext;
}  // namespace qv

namespace qv::dlg {

class EditSelectedDlg final : public gui::FormDialog {
 public:
  EditSelectedDlg(wxWindow* parent, records::EditSelectedDlgArgs& args,
                  gsl::not_null<IQVContext*> context, int key);
};

}  // namespace qv::dlg
