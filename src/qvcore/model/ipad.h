#pragma once
// What the model reads of a pad: its width for a line gap.

namespace qv {

class IPad {
 public:
  virtual ~IPad() = default;

  [[nodiscard]] virtual int WidthForGap(int gap) const = 0;
};

}  // namespace qv
