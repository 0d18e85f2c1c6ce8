#pragma once
// A music face at one device size: each byte of a text is a glyph code, drawn with
// cairo_show_glyphs at its unhinted advance. Code 0 draws nothing and has no width.

#include <memory>
#include <string_view>

#include "platform/gdi/musicface.h"
#include "platform/gdi/realizedfont.h"

namespace qv::gdi {

class MusicFont final : public RealizedFont {
 public:
  [[nodiscard]] static Expected<std::shared_ptr<const MusicFont>> Make(const LogFont& font,
                                                                       int deviceHeight);

  [[nodiscard]] double Width(std::string_view text) const override;
  void Draw(cairo_t* cr, double x, double baseline, std::string_view text) const override;

 private:
  MusicFont(std::shared_ptr<const MusicFace> face, double em);

  std::shared_ptr<const MusicFace> face_;
  double em_;
};

}  // namespace qv::gdi
