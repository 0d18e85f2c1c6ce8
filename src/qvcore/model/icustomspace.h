#pragma once
// What the model reads of a custom space: where it applies and how wide it is.

namespace qv {

class ICustomSpace {
 public:
  virtual ~ICustomSpace() = default;

  [[nodiscard]] virtual int GetAppliesTo() const = 0;
  [[nodiscard]] virtual int WidthFor(int baseWidth) const = 0;
};

}  // namespace qv
