#pragma once
// The Edit Ornament dialog (resource 4047), also for rests and free symbols. Construct with
// the parent window, the record and the caption to show (empty keeps "Edit Ornament");
// Run() answers 1 for OK.

#include <string>

#include "gui/dlg/formdialog.h"
#include "qvcore/records/ornamentargs.h"

namespace qv::dlg {

class OrnamentDlg final : public gui::FormDialog {
 public:
  OrnamentDlg(wxWindow* parent, records::OrnamentArgs& args, const std::string& caption);
};

}  // namespace qv::dlg
