#pragma once
// The tie tool whose ties curve the other way.

#include "qvcore/view/tietool.h"

namespace qv {

class InvertedTieTool final : public TieTool {
 public:
  using TieTool::TieTool;

  [[nodiscard]] int GetToolId() const override { return 5; }
  [[nodiscard]] int IsInverted() const override { return 1; }
};

}  // namespace qv
