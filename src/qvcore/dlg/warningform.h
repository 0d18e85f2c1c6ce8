#pragma once
// The warning the user may turn off: its text and "Don't show me this message again".

#include "qvcore/dlg/form.h"
#include "qvcore/records/warningargs.h"

namespace qv::dlg {

class WarningForm final : public Form {
 public:
  explicit WarningForm(records::WarningArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;

 private:
  records::WarningArgs& args_;
};

}  // namespace qv::dlg
