#pragma once
// The Transpose dialog (resource 4008). Construct with the parent window, the record and the
// key index 1..15 in force where the selection starts; Run() answers 1 for OK.

#include <memory>

#include "gui/dlg/formdialog.h"
#include "qvcore/dlg/transposeform.h"

namespace qv::dlg {

class TransposeDlg final : public gui::FormDialog {
 public:
  TransposeDlg(wxWindow* parent, TransposeArgs& args, int currentKey)
      : FormDialog(parent, std::make_unique<TransposeForm>(args, currentKey)) {}
};

}  // namespace qv::dlg
