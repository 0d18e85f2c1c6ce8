#pragma once
// The layout as the score model reads it: whether any system (ruler) is laid out and whether
// the current system holds a stave. The layout subsystem implements it; tests fake it.

namespace qv {

class Stave;

class Layout {
 public:
  virtual ~Layout() = default;

  // True when the layout's list of rulers is not empty.
  [[nodiscard]] virtual bool HasRulers() const = 0;
  // True when there is a current ruler and the stave's number lies between the numbers of
  // its first and last stave.
  [[nodiscard]] virtual bool CurrentRulerContainsStave(const Stave& stave) const = 0;
};

}  // namespace qv
