#pragma once
// The Edit Guitar Tab dialog: track, tab definition, position and what is shown. "&Font..."
// edits the opener's font, which the window layer opens.

#include "qvcore/dlg/form.h"
#include "qvcore/records/tabargs.h"

namespace qv::dlg {

class TabForm final : public Form {
 public:
  explicit TabForm(records::TabArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;

 private:
  records::TabArgs& args_;
};

}  // namespace qv::dlg
