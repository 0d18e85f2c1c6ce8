/*
 * Checks the guide lines drawn across a page: each spans the area inside the margins, and its
 * position is held within that area. Both directions are tried with the same positions, inside and
 * beyond either margin.
 */
#include "qvcore/view/pageguides.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

constexpr geom::Size<int> kPaper{10000, 14000};
// Four margin widths, not corners: the far edges are 10000 - 700 = 9300 and 14000 - 800 = 13200.
constexpr geom::Rect<int> kMargins{500, 600, 700, 800};

TEST(GuideLines, RunBetweenTheMarginsAndStayInsideThem) {
  EXPECT_EQ(AreaInsideMargins(kPaper, kMargins), (geom::Rect<int>{500, 600, 9300, 13200}));
  struct Case {
    const char* name;
    int at;
    geom::Rect<int> horizontal;
    geom::Rect<int> vertical;
  } cases[] = {
      {"inside", 5000, {500, 5000, 9300, 5000}, {5000, 600, 5000, 13200}},
      {"before the margin", 100, {500, 600, 9300, 600}, {500, 600, 500, 13200}},
      {"past the far margin", 20000, {500, 13200, 9300, 13200}, {9300, 600, 9300, 13200}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(HorizontalGuideLine(row.at, kPaper, kMargins), row.horizontal);
    EXPECT_EQ(VerticalGuideLine(row.at, kPaper, kMargins), row.vertical);
  }
}

// Margins wider than the paper leave no room: the guide stays at the near margin.
TEST(GuideLines, OverlappingMarginsHoldTheGuideAtTheNearMargin) {
  constexpr geom::Size<int> kTiny{1000, 1000};
  // The bottom edge would be 1000 - 800 = 200, above the top margin at 600. The near margin wins,
  // so the limits may cross without harm to the result.
  EXPECT_EQ(HorizontalGuideLine(900, kTiny, kMargins).top, 600);
  EXPECT_EQ(VerticalGuideLine(900, kTiny, kMargins).left, 500);
}

}  // namespace
}  // namespace qv::test
