#pragma once
// The tuplet tool whose brackets lie on the other side of the notes.

#include "qvcore/view/triplettool.h"

namespace qv {

class InvertedTripletTool final : public TripletTool {
 public:
  using TripletTool::TripletTool;

  [[nodiscard]] int GetToolId() const override { return 9; }
  [[nodiscard]] int IsInverted() const override { return 1; }
};

}  // namespace qv
