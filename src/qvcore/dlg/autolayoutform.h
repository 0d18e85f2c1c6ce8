#pragma once
// The Auto Layout dialog: the options of the auto-layout job. The boxes act independently;
// OK makes the chosen resolution name the record's `Resolution` (empty when none is chosen).

#include "qvcore/dlg/form.h"
#include "qvcore/records/autolayoutargs.h"

namespace qv::dlg {

class AutoLayoutForm final : public Form {
 public:
  explicit AutoLayoutForm(records::AutoLayoutArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;

 private:
  records::AutoLayoutArgs& args_;
};

}  // namespace qv::dlg
