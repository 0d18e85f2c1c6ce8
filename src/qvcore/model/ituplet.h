#pragma once
// A tuplet: the connector over a group of notes that play in the time of another count.

#include <optional>

#include "qvcore/model/itie.h"

namespace qv {

class ITuplet : public ITie {
 public:
  using ITie::ITie;

  // The number drawn with the bracket: the count of notes in the group.
  [[nodiscard]] virtual int GetNumberToShow() const = 0;
  // Setter pattern, no clamp.
  virtual void SetNumberToShow(int number) = 0;
  // The number of ordinary notes in whose time the group plays; empty until edited.
  [[nodiscard]] virtual std::optional<int> GetSpan() const = 0;
};

}  // namespace qv
