#pragma once
// The Edit Guitar Tab dialog (resource 4064). Construct with the parent window, the record
// and the context; Run() answers 1 for OK. "&Font..." changes the font the record points to
// at once, whatever closes the dialog.

#include <gsl/pointers>

#include "gui/dlg/formdialog.h"
#include "qvcore/records/tabargs.h"

namespace qv {
class IQVContext;
}  // namespace qv

namespace qv::dlg {

class TabDlg final : public gui::FormDialog {
 public:
  TabDlg(wxWindow* parent, records::TabArgs& args, gsl::not_null<IQVContext*> context);

 protected:
  void OnButton(int id) override;

 private:
  LogFont* font_;
};

}  // namespace qv::dlg
