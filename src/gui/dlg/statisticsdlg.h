#pragma once
// The Song Statistics dialog (resource 4041): counts, pitch ranges and list sizes.
// Construct with the parent window and the lines; Run() shows them until OK.

#include <memory>

#include "gui/dlg/formdialog.h"
#include "qvcore/dlg/listboxform.h"

namespace qv::dlg {

class StatisticsDlg final : public gui::FormDialog {
 public:
  StatisticsDlg(wxWindow* parent, const records::ListBoxArgs& args)
      : FormDialog(parent, std::make_unique<ListBoxForm>(ListBoxForm::StatisticsTable(), args)) {}
};

}  // namespace qv::dlg
