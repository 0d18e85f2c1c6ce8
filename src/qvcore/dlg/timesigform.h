#pragma once
// The Time Signature dialog: numerator and denominator.

#include "qvcore/dlg/form.h"
#include "qvcore/records/timesigargs.h"

namespace qv::dlg {

class TimeSigForm final : public Form {
 public:
  explicit TimeSigForm(records::TimeSigArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;

 private:
  records::TimeSigArgs& args_;
};

}  // namespace qv::dlg
