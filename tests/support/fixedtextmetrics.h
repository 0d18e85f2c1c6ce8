#pragma once
// Fixed text metrics for the tests of lyrics and texts, in place of the drawing layer's while
// it lives: one page unit a byte, cell height 15, descent 3.

#include "qvcore/symbols/textmetrics.h"

namespace qv::test {

class FixedTextMetrics {
 public:
  static constexpr int kHeight = 15;
  static constexpr int kDescent = 3;

  FixedTextMetrics()
      : previous_(TextMetrics::Replace([this](const LogFont& font, std::string_view text) {
          lastFont = font;
          return TextMeasure{static_cast<int>(text.size()), kHeight, kDescent};
        })) {}
  FixedTextMetrics(const FixedTextMetrics&) = delete;
  FixedTextMetrics& operator=(const FixedTextMetrics&) = delete;
  ~FixedTextMetrics() { TextMetrics::Replace(previous_); }

  LogFont lastFont;  // the font of the last measure, height in page units

 private:
  TextMetrics::Measurer previous_;
};

}  // namespace qv::test
