#pragma once
// A music face at one device size: each byte of a text is a glyph code, drawn with
// cairo_show_glyphs at its unhinted advance. Code 0 draws nothing and has no width.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/gdi/musicface.h"
#include "platform/gdi/pendingpaint.h"
#include "platform/gdi/realizedfont.h"

namespace qv::gdi {

class MusicFont final : public RealizedFont {
 public:
  [[nodiscard]] static Expected<std::shared_ptr<const MusicFont>> Make(const LogFont& font,
                                                                       int deviceHeight);

  [[nodiscard]] double Width(std::string_view text) const override;
  void Draw(cairo_t* cr, double x, double baseline, std::string_view text) const override;

  // The glyphs of the text placed from (x, baseline); codes without a glyph are left out.
  [[nodiscard]] std::vector<cairo_glyph_t> Glyphs(double x, double baseline,
                                                  std::string_view text) const;
  // The box the ink of the glyphs covers; only for glyphs of this font.
  [[nodiscard]] DeviceBox InkBox(std::string_view text, double x, double baseline) const;
  // Makes this font the context's font.
  void Select(cairo_t* cr) const;

 private:
  MusicFont(std::shared_ptr<const MusicFace> face, double em);

  std::shared_ptr<const MusicFace> face_;
  double em_;
};

}  // namespace qv::gdi
