#pragma once
// The Select dialog (resource 4037). Construct with the parent window, the record and the
// context; Run() answers 1 for OK.

#include <gsl/pointers>

#include "gui/dlg/formdialog.h"
#include "qvcore/records/selectargs.h"

namespace qv {
class IQVContext;
}  // namespace qv

namespace qv::dlg {

class SelectDlg final : public gui::FormDialog {
 public:
  SelectDlg(wxWindow* parent, records::SelectArgs& args, gsl::not_null<IQVContext*> context);
};

}  // namespace qv::dlg
