/*
 * Sends Measure calls through one replaceable function, shared by the whole process, which starts
 * out as the Pango measurer.
 */
#include "qvcore/symbols/textmetrics.h"

#include <cmath>
#include <utility>

#include "common/log.h"
#include "platform/gdi/fontcache.h"

namespace qv {

namespace {

TextMetrics::Measurer& CurrentMeasurer() {
  // Built on the first call, so it is ready even for a caller that runs during static
  // initialisation.
  static TextMetrics::Measurer measurer = &TextMetrics::MeasureWithPango;
  return measurer;
}

}  // namespace

TextMeasure TextMetrics::Measure(const LogFont& font, std::string_view text) {
  return CurrentMeasurer()(font, text);
}

TextMetrics::Measurer TextMetrics::Replace(Measurer measurer) {
  if (!measurer) measurer = &TextMetrics::MeasureWithPango;
  return std::exchange(CurrentMeasurer(), std::move(measurer));
}

TextMeasure TextMetrics::MeasureWithPango(const LogFont& font, std::string_view text) {
  const auto realized = gdi::FontCache::Instance().Get(font, font.height);
  if (!realized) {
    QV_LOG_ERROR("{}", realized.error());
    return {};
  }
  // The width is rounded rather than cut: 10.6 gives 11.
  const auto& measured = **realized;
  return {static_cast<int>(std::lround(measured.Width(text))), measured.CellHeight(),
          measured.Descent()};
}

}  // namespace qv
