#pragma once
// The slur tool whose slurs curve the other way.

#include "qvcore/view/slurtool.h"

namespace qv {

class InvertedSlurTool final : public SlurTool {
 public:
  using SlurTool::SlurTool;

  [[nodiscard]] int GetToolId() const override { return 7; }
  [[nodiscard]] int IsInverted() const override { return 1; }
};

}  // namespace qv
