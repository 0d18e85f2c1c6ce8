#pragma once
// The Shift dialog: bars and beats to move the selection by, each within -1000..1000.

#include "qvcore/dlg/form.h"
#include "qvcore/records/shiftargs.h"

namespace qv::dlg {

class ShiftForm final : public Form {
 public:
  explicit ShiftForm(records::ShiftArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;

 private:
  records::ShiftArgs& args_;
};

}  // namespace qv::dlg
