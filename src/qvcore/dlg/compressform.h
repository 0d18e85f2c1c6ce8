#pragma once
// The Compress/Expand dialog: beat and pitch percentages and what they adjust.

#include "qvcore/dlg/form.h"
#include "qvcore/records/compressargs.h"

namespace qv::dlg {

class CompressForm final : public Form {
 public:
  // OK is refused with the check's answer; an empty check refuses nothing.
  CompressForm(records::CompressArgs& args, records::CompressCheck check = {});
  [[nodiscard]] static const DialogTable& Controls();

 protected:
  void Transfer(Direction direction) override;
  [[nodiscard]] std::optional<Refusal> CheckClose() override;

 private:
  records::CompressArgs& args_;
  records::CompressCheck check_;
};

}  // namespace qv::dlg
