#pragma once
// The Compress/Expand dialog: beat and pitch percentages and what they adjust.

#include "qvcore/dlg/compressargs.h"
#include "qvcore/dlg/form.h"

namespace qv::dlg {

class CompressForm final : public Form {
 public:
  explicit CompressForm(data::CompressArgs& args);
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;

 private:
  data::CompressArgs& args_;
};

}  // namespace qv::dlg
