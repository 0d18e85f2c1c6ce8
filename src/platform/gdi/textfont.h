#pragma once
// A text font at one device size, laid out by Pango: kerning and ligatures off, unhinted, so
// a text measures in proportion at every zoom. Ascent and descent come from the font's
// Windows metrics, as GDI reports them. The texts shaped last are kept, so that a text drawn
// again (a stave's name on every system, a bar number on every stave) is shaped once. Window
// thread only, as the font cache that holds it.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/lrucache.h"
#include "platform/gdi/ownedhandles.h"
#include "platform/gdi/pendingpaint.h"
#include "platform/gdi/realizedfont.h"

namespace qv::gdi {

class TextFont final : public RealizedFont {
 public:
  [[nodiscard]] static Expected<std::shared_ptr<const TextFont>> Make(const LogFont& font,
                                                                      int deviceHeight);

  [[nodiscard]] double Width(std::string_view text) const override;
  void Draw(cairo_t* cr, double x, double baseline, std::string_view text) const override;

  // A text laid out once: its width, and its glyphs from the origin of its baseline, one piece
  // per Cairo font, to be painted in runs. No pieces for a text that only Pango draws as it
  // looks: underlined or struck out, right to left, or with a character no font has.
  struct Shaped {
    double width = 0.0;
    std::optional<std::vector<PendingPaint::TextGlyphs>> pieces;
  };
  // Valid until this font shapes another text.
  [[nodiscard]] const Shaped& Shape(std::string_view text) const;

  // Texts kept shaped.
  static constexpr std::size_t kShapedTexts = 256;

 private:
  TextFont(PangoFontDescriptionPtr description, PangoAttrListPtr attributes, int ascent,
           int descent, bool lined);
  [[nodiscard]] GObjectPtr<PangoLayout> Layout(std::string_view text) const;
  [[nodiscard]] Shaped LayOut(std::string_view text) const;

  PangoFontDescriptionPtr description_;
  PangoAttrListPtr attributes_;
  bool lined_;  // underlined or struck out
  mutable LruCache<std::string, Shaped> shaped_{kShapedTexts};
};

}  // namespace qv::gdi
