#pragma once
// The beam tool whose beams lie on the other side of the notes.

#include "qvcore/view/beamtool.h"

namespace qv {

class InvertedBeamTool final : public BeamTool {
 public:
  using BeamTool::BeamTool;

  [[nodiscard]] int GetToolId() const override { return 11; }
  [[nodiscard]] int IsInverted() const override { return 1; }
};

}  // namespace qv
