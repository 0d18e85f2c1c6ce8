#pragma once
// The dialogs of the frame's settings, information and navigation commands. A dialog that is
// not built yet says so in a box named by its caption and answers Cancel. Window thread only.

#include <string>

#include "qvcore/frame/inavigationdialogs.h"

class wxWindow;

namespace qv::gui {

class SettingsDialogs final : public INavigationDialogs {
 public:
  // The parent of the dialogs is not owned.
  explicit SettingsDialogs(wxWindow* parent) : parent_(parent) {}

  bool RunGoto(dlg::GotoArgs& args) override;

 private:
  // "<caption>: not built yet"; false, as Cancel.
  bool NotBuilt(const std::string& caption) const;

  wxWindow* parent_;
};

}  // namespace qv::gui
