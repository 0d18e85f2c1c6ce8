#pragma once
// A palette as the frame records it as the current one: its caption names it.

#include <string>

namespace qv {

class IPalette {
 public:
  virtual ~IPalette() = default;
  [[nodiscard]] virtual std::string GetCaption() const = 0;
};

}  // namespace qv
