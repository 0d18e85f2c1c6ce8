#pragma once
// The Transpose dialog (resource 4008). Construct with the parent window, the record, the
// key index 1..15 in force where the selection starts and the check that may refuse OK; Run()
// answers 1 for OK.

#include <memory>

#include "gui/dlg/formdialog.h"
#include "qvcore/dlg/transposeform.h"

namespace qv::dlg {

class TransposeDlg final : public gui::FormDialog {
 public:
  TransposeDlg(wxWindow* parent, records::TransposeArgs& args, int currentKey,
               const records::TransposeCheck& check = {})
      : FormDialog(parent, std::make_unique<TransposeForm>(args, currentKey, check)) {}
};

}  // namespace qv::dlg
