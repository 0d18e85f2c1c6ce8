#pragma once
// The User Preferences dialog: units, patch numbering, language and the user's options. OK
// takes between 0 and 15 recent files; the undo list size is transferred though hidden.

#include "qvcore/dlg/form.h"
#include "qvcore/records/preferencesargs.h"

namespace qv::dlg {

class PreferencesForm final : public Form {
 public:
  static constexpr int kRecentFiles = 3598;
  static constexpr int kUndoListSize = 3602;
  static constexpr int kUndoLabel = 3604;  // the label's own id, to hide it
  static constexpr int kMaxRecentFiles = 15;

  explicit PreferencesForm(records::PreferencesArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;
  void Setup() override;

 private:
  records::PreferencesArgs& args_;
};

}  // namespace qv::dlg
