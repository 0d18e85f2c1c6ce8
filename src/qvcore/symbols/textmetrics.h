#pragma once
// How lyrics and texts measure a line of text: width, cell height and descent of the text in
// a font whose height is already in page units. By default the drawing layer's Pango text on a
// context without mapping, so the numbers are page units; tests put fixed metrics in its place.
// Window thread only.

#include <functional>
#include <string_view>

#include "qvcore/foundation/logfont.h"

namespace qv {

struct TextMeasure {
  int width = 0;
  int height = 0;  // the cell height: ascent and descent
  int descent = 0;
  bool operator==(const TextMeasure&) const = default;
};

class TextMetrics {
 public:
  using Measurer = std::function<TextMeasure(const LogFont& font, std::string_view text)>;

  // The text in the font through the current measurer; nothing measured is all zero.
  [[nodiscard]] static TextMeasure Measure(const LogFont& font, std::string_view text);
  // Puts a measurer in place of the current one and returns the one it replaced; an empty
  // measurer brings back the drawing layer's.
  static Measurer Replace(Measurer measurer);
  // The drawing layer's measuring: Pango through the cached realized font.
  [[nodiscard]] static TextMeasure MeasureWithPango(const LogFont& font, std::string_view text);
};

}  // namespace qv
