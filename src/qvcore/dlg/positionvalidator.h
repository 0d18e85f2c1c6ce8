#pragma once
// A length typed as bar:beat:tick (or ticks followed by "T"): the whole text must read as a
// position, so the command that converts it never meets a text it cannot read. An empty
// text is 0:0:0 and passes.

#include <string>
#include <string_view>
#include <vector>

#include "qvcore/dlg/validator.h"

namespace qv::dlg {

class PositionValidator final : public Validator {
 public:
  // label names the field in the refusal ("Bars: ...").
  explicit PositionValidator(std::string label) : label_(std::move(label)) {}

  [[nodiscard]] std::vector<std::string> ErrorReport() const override { return {report_}; }

 protected:
  [[nodiscard]] bool IsValid(std::string_view text) override;

 private:
  std::string label_;
  std::string report_;
};

}  // namespace qv::dlg
