#pragma once
// The font the context keeps for staves and texts: one narrow font description.

#include <cstdint>
#include <memory>

#include "qvcore/display/ifont.h"
#include "qvcore/foundation/logfont.h"

namespace qv {

class Font final : public IFont {
 public:
  Font() = default;
  explicit Font(const LogFont& description) : description_(description) {}

  [[nodiscard]] std::int32_t GetHeight() const override { return description_.height; }
  void SetHeight(std::int32_t height) override { description_.height = height; }

  [[nodiscard]] const LogFont& GetDescription() const { return description_; }

 private:
  LogFont description_;
};

// A font whose description is all zero.
[[nodiscard]] inline std::unique_ptr<Font> MakeFont() { return std::make_unique<Font>(); }

}  // namespace qv
