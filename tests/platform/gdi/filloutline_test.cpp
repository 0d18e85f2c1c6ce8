// Which polygons may share one fill under the winding rule, and how their outlines are turned.

#include "platform/gdi/filloutline.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace qv::gdi {
namespace {

using Points = std::vector<geom::Point<int>>;

TEST(SimpleOutline, KeepsSimpleOutlinesAndRefusesCrossingOnes) {
  struct Case {
    const char* name;
    Points polygon;
    std::optional<Points> outline;
  };
  const Case cases[] = {
      {"a square turned like a rectangle stays",
       {{0, 0}, {4, 0}, {4, 4}, {0, 4}},
       Points{{0, 0}, {4, 0}, {4, 4}, {0, 4}}},
      {"a square turned the other way is turned round",
       {{0, 0}, {0, 4}, {4, 4}, {4, 0}},
       Points{{4, 0}, {4, 4}, {0, 4}, {0, 0}}},
      {"repeated points and the closing point go",
       {{0, 0}, {0, 0}, {4, 0}, {4, 4}, {0, 0}},
       Points{{0, 0}, {4, 0}, {4, 4}}},
      {"a spike out and back goes",
       {{0, 0}, {4, 0}, {9, 0}, {4, 0}, {4, 4}},
       Points{{0, 0}, {4, 0}, {4, 4}}},
      {"a spike where the ring closes goes",
       {{0, 0}, {2, 1}, {6, 1}, {6, 3}, {2, 3}, {2, 1}},
       Points{{2, 1}, {6, 1}, {6, 3}, {2, 3}}},
      {"a bow tie crosses itself", {{0, 0}, {4, 4}, {4, 0}, {0, 4}}, std::nullopt},
      {"a loop touching itself at a corner",
       {{0, 0}, {8, 0}, {8, 8}, {4, 0}, {0, 8}},
       std::nullopt},
      {"an edge doubling back along the one before",
       {{0, 0}, {8, 0}, {4, 0}, {4, 4}},
       std::nullopt},
      {"points on one line are left to a fill of their own",
       {{0, 0}, {4, 0}, {8, 0}},
       std::nullopt},
      {"two points enclose nothing", {{0, 0}, {4, 4}}, Points{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SimpleOutline(c.polygon), c.outline);
  }
}

}  // namespace
}  // namespace qv::gdi
