#pragma once
// The Insert region dialog (resource 4019). Construct with the parent window and the record;
// Run() answers 1 for OK, and the length then reads as a position.

#include <memory>

#include "gui/dlg/formdialog.h"
#include "qvcore/dlg/regionform.h"

namespace qv::dlg {

class InsertDlg final : public gui::FormDialog {
 public:
  InsertDlg(wxWindow* parent, records::InsertArgs& args)
      : FormDialog(parent, std::make_unique<RegionForm>(args, RegionForm::Kind::Insert)) {}
};

}  // namespace qv::dlg
