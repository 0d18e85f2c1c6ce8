#pragma once
// The warning the user may turn off (resource 4071): the text, "Don't show me this message
// again", OK and Cancel, under the caption given (the template's "Quavermint Solo" when empty).

#include <functional>
#include <string>

#include "gui/dlg/formdialog.h"
#include "qvcore/records/warningargs.h"

namespace qv::dlg {

class WarningDlg final : public gui::FormDialog {
 public:
  WarningDlg(wxWindow* parent, records::WarningArgs& args, const std::string& caption);
};

// Shows the warning unless isEnabled answers false (then true at once, nothing shown).
// Answers false when the user cancelled; on OK with the box ticked calls setEnabled(false).
bool ShowWarningDialog(wxWindow* parent, const std::string& caption, const std::string& text,
                       const std::function<bool()>& isEnabled,
                       const std::function<void(bool)>& setEnabled);

}  // namespace qv::dlg
