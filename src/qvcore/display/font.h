#pragma once
// The font the context keeps for staves and texts: one narrow font description.

#include <cstdint>
#include <memory>

#include "qvcore/foundation/fontutils.h"
#include "qvcore/foundation/logfont.h"
#include "qvcore/services/ifont.h"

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

// The font stave titles and bar numbers are measured and drawn in, as stored: the given font,
// or, when its description holds no height (no font chosen yet), the fallback's height and,
// when it names no face, the fallback's face, so the printed size never rests on a device's
// default.
[[nodiscard]] inline Font TitleFontOf(const IFont& font, const LogFont& fallback) {
  const auto* described = dynamic_cast<const Font*>(&font);
  LogFont description = described != nullptr ? described->GetDescription() : LogFont{};
  description.height = font.GetHeight();
  if (description.height == 0) {
    description.height = fallback.height;
    if (description.FaceName().empty()) description.SetFaceName(fallback.FaceName());
  }
  return Font(description);
}

// The description to make the font from at the page mapping: the stored height turned into
// page units by the current font-height conversion, as for lyrics.
[[nodiscard]] inline LogFont PageDescriptionOf(const Font& font) {
  LogFont description = font.GetDescription();
  description.height = FontUtils::GetFontHeightFunction()(description.height);
  return description;
}

// A font whose description is all zero.
[[nodiscard]] inline std::unique_ptr<Font> MakeFont() { return std::make_unique<Font>(); }

}  // namespace qv
