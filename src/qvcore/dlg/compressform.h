#pragma once
// The Compress/Expand dialog: beat and pitch percentages and what they adjust.

#include "qvcore/dlg/form.h"
#include "qvcore/records/compressargs.h"

namespace qv::dlg {

class CompressForm final : public Form {
 public:
  // OK is refused with the check's answer; an empty check refuses nothing.
  CompressForm(data::CompressArgs& args, data::CompressCheck check = {});
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;
  [[nodiscard]] std::optional<Refusal> CheckClose() override;

 private:
  data::CompressArgs& args_;
  data::CompressCheck check_;
};

}  // namespace qv::dlg
