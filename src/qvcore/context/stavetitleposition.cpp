/*
 * Converts stave title positions between text and number through one table whose row order must
 * match the enum's values.
 */
#include "qvcore/context/stavetitleposition.h"

#include <array>
#include <cstddef>

namespace qv {
namespace {

// Row i names position i.
constexpr std::array<std::string_view, 4> kNames{"Above", "Below", "Left", "Disabled"};

}  // namespace

StaveTitlePosition StaveTitlePositionFromText(std::string_view text) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == text) return static_cast<StaveTitlePosition>(i);
  }
  return StaveTitlePosition::Disabled;
}

std::string_view StaveTitlePositionText(int position) {
  // The sign is tested first, because a negative position cast to std::size_t would become a huge
  // index.
  if (position < 0 || static_cast<std::size_t>(position) >= kNames.size()) return {};
  return kNames[static_cast<std::size_t>(position)];
}

}  // namespace qv
