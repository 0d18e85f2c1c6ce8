#pragma once
// The Delete region dialog (resource 4013). Construct with the parent window and the record;
// Run() answers 1 for OK, and the length then reads as a position.

#include <memory>

#include "gui/dlg/formdialog.h"
#include "qvcore/dlg/regionform.h"

namespace qv::dlg {

class DeleteDlg final : public gui::FormDialog {
 public:
  DeleteDlg(wxWindow* parent, records::DeleteArgs& args)
      : FormDialog(parent, std::make_unique<RegionForm>(args, RegionForm::Kind::Delete)) {}
};

}  // namespace qv::dlg
