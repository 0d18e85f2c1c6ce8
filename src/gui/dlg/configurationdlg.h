#pragma once
// The Configuration dialog (resource 4012): the folders and support files in a list that scrolls
// sideways. Construct with the parent window and the lines; Run() shows them until OK.

#include <memory>

#include "gui/dlg/formdialog.h"
#include "qvcore/dlg/listboxform.h"

namespace qv::dlg {

class ConfigurationDlg final : public gui::FormDialog {
 public:
  ConfigurationDlg(wxWindow* parent, const records::ListBoxArgs& args)
      : FormDialog(parent, std::make_unique<ListBoxForm>(ListBoxForm::ConfigurationTable(), args)) {
  }
};

}  // namespace qv::dlg
