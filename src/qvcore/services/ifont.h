#pragma once
// A text or stave font as the layout and the page window measure it: a font description whose
// height the callers read and change.

#include <cstdint>

namespace qv {

class IFont {
 public:
  virtual ~IFont() = default;

  // The description's height (negative: character height; positive: cell height).
  [[nodiscard]] virtual std::int32_t GetHeight() const = 0;
  virtual void SetHeight(std::int32_t height) = 0;
};

}  // namespace qv
