#pragma once
// Where stave titles stand, as "Layout.StaveTitlePosition" names it.

#include <string_view>

namespace qv {

enum class StaveTitlePosition : int { Above = 0, Below = 1, Left = 2, Disabled = 3 };

// "Above", "Below", "Left", "Disabled"; any other text is Disabled.
[[nodiscard]] StaveTitlePosition StaveTitlePositionFromText(std::string_view text);
// The name of 0 to 3; the empty text for any other value.
[[nodiscard]] std::string_view StaveTitlePositionText(int position);

}  // namespace qv
