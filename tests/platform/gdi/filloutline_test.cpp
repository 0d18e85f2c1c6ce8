// Which polygons may share one fill under the winding rule, and which way they turn.

#include "platform/gdi/filloutline.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace qv::gdi {
namespace {

// Three kinds of answer are kept apart: Forward or Backward for an outline that encloses an area
// without crossing itself, None for two points, which enclose nothing but are not refused, and no
// value for an outline that crosses, touches or doubles back on itself or lies on one line.
TEST(SimpleOutlineTurn, TellsTheTurnOfSimpleOutlinesAndRefusesCrossingOnes) {
  struct Case {
    const char* name;
    std::vector<geom::Point<int>> polygon;
    std::optional<OutlineTurn> turn;
  };
  // A spike passes when it returns to the very point it left, as (4, 0) to (9, 0) and back. Coming
  // back from (8, 0) to (4, 0), halfway along the edge before, is refused.
  const Case cases[] = {
      {"a square turned like a rectangle", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, OutlineTurn::Forward},
      {"a square turned the other way", {{0, 0}, {0, 4}, {4, 4}, {4, 0}}, OutlineTurn::Backward},
      {"repeated points and the closing point",
       {{0, 0}, {0, 0}, {4, 0}, {4, 4}, {0, 0}},
       OutlineTurn::Forward},
      {"a spike out and back", {{0, 0}, {4, 0}, {9, 0}, {4, 0}, {4, 4}}, OutlineTurn::Forward},
      {"a spike where the ring closes",
       {{0, 0}, {2, 1}, {6, 1}, {6, 3}, {2, 3}, {2, 1}},
       OutlineTurn::Forward},
      {"a bow tie crosses itself", {{0, 0}, {4, 4}, {4, 0}, {0, 4}}, std::nullopt},
      {"a loop touching itself at a corner",
       {{0, 0}, {8, 0}, {8, 8}, {4, 0}, {0, 8}},
       std::nullopt},
      {"an edge doubling back along the one before",
       {{0, 0}, {8, 0}, {4, 0}, {4, 4}},
       std::nullopt},
      {"points on one line", {{0, 0}, {4, 0}, {8, 0}}, std::nullopt},
      {"two points enclose nothing", {{0, 0}, {4, 4}}, OutlineTurn::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SimpleOutlineTurn(c.polygon), c.turn);
  }
}

}  // namespace
}  // namespace qv::gdi
