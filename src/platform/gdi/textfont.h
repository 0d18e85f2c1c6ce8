#pragma once
// A text font at one device size, laid out by Pango: kerning and ligatures off, unhinted, so
// a text measures in proportion at every zoom. Ascent and descent come from the font's
// Windows metrics, as GDI reports them.

#include <memory>
#include <string_view>

#include "platform/gdi/ownedhandles.h"
#include "platform/gdi/realizedfont.h"

namespace qv::gdi {

class TextFont final : public RealizedFont {
 public:
  [[nodiscard]] static Expected<std::shared_ptr<const TextFont>> Make(const LogFont& font,
                                                                      int deviceHeight);

  [[nodiscard]] double Width(std::string_view text) const override;
  void Draw(cairo_t* cr, double x, double baseline, std::string_view text) const override;

 private:
  TextFont(PangoFontDescriptionPtr description, PangoAttrListPtr attributes, int ascent,
           int descent);
  [[nodiscard]] GObjectPtr<PangoLayout> Layout(std::string_view text) const;

  PangoFontDescriptionPtr description_;
  PangoAttrListPtr attributes_;
};

}  // namespace qv::gdi
