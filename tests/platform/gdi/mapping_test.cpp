/*
 * Checks how a mapping turns logical coordinates into device pixels and back, without any drawing
 * surface. A point goes through (logical - window origin) x viewport extent / window extent +
 * viewport origin, axis by axis. The mode decides whether extents can be set at all, so the tests
 * choose the mode before the extents.
 */
#include "platform/gdi/mapping.h"

#include <gtest/gtest.h>

#include "platform/gdi/gdiconstants.h"

namespace qv::gdi {
namespace {

struct ConversionRow {
  const char* name;
  int mode;
  geom::Point<int> windowOrg;
  geom::Size<int> windowExt;
  geom::Point<int> viewportOrg;
  geom::Size<int> viewportExt;
  geom::Point<int> logical;
  geom::Point<int> device;
};

TEST(MappingTest, ConvertsWithIntegerRoundingHalfAwayFromZero) {
  // In the row with origins, x is (105 - 100) x 3 / 10 = 1.5, rounded to 2, plus 7 = 9. In the
  // flipped row, y is 30 x -10 / 10 + 100 = 70.
  const ConversionRow rows[] = {
      {"text mode is identity", MM_TEXT, {0, 0}, {1, 1}, {0, 0}, {1, 1}, {17, -4}, {17, -4}},
      {"page units to 96 dpi",
       MM_ANISOTROPIC,
       {0, 0},
       {1270, 1270},
       {0, 0},
       {96, 96},
       {1270, 635},
       {96, 48}},
      {"half rounds up", MM_ANISOTROPIC, {0, 0}, {2, 2}, {0, 0}, {1, 1}, {1, 3}, {1, 2}},
      {"negative half rounds down",
       MM_ANISOTROPIC,
       {0, 0},
       {2, 2},
       {0, 0},
       {1, 1},
       {-1, -3},
       {-1, -2}},
      {"origins apply after scaling",
       MM_ANISOTROPIC,
       {100, 50},
       {10, 10},
       {7, 9},
       {3, 3},
       {105, 50},
       {9, 9}},
      {"flipped y", MM_ANISOTROPIC, {0, 0}, {10, 10}, {0, 100}, {10, -10}, {4, 30}, {4, 70}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Mapping mapping(96, 96);
    mapping.SetMode(row.mode);
    mapping.SetWindowOrg(row.windowOrg);
    mapping.SetViewportOrg(row.viewportOrg);
    ASSERT_TRUE(mapping.SetWindowExt(row.windowExt));
    ASSERT_TRUE(mapping.SetViewportExt(row.viewportExt));
    EXPECT_EQ(mapping.ToDevice(row.logical), row.device);
  }
}

// A pixel spans about 13.2 units, so a trip through pixels loses up to half of that: 14 goes to
// pixel 1 and comes back as 13.
TEST(MappingTest, RoundTripLosesAtMostTheRoundingStep) {
  Mapping mapping(96, 96);
  mapping.SetMode(MM_ANISOTROPIC);
  ASSERT_TRUE(mapping.SetWindowExt({1270, 1270}));
  ASSERT_TRUE(mapping.SetViewportExt({96, 96}));
  for (int logical : {0, 13, 14, 1000, -1000}) {
    SCOPED_TRACE(logical);
    const int back = mapping.ToLogical(mapping.ToDevice({logical, 0})).x;
    EXPECT_LE(std::abs(back - logical), 7);  // half of 1270 / 96
  }
  EXPECT_EQ(mapping.DeviceLengthX(1270), 96);
  // 2 x 1270 / 96 = 26.46, rounded to 26.
  EXPECT_EQ(mapping.LogicalLengthX(2), 26);
}

// Both axes keep one scale, so the larger viewport extent is cut to the smaller: 400 becomes 200,
// and y keeps its sign.
TEST(MappingTest, IsotropicShrinksTheLargerScale) {
  Mapping mapping(96, 96);
  mapping.SetMode(MM_ISOTROPIC);
  ASSERT_TRUE(mapping.SetWindowExt({1000, 1000}));
  ASSERT_TRUE(mapping.SetViewportExt({400, -200}));
  EXPECT_EQ(mapping.ViewportExt(), (geom::Size<int>{200, -200}));
  EXPECT_EQ(mapping.ToDevice({500, 500}), (geom::Point<int>{100, -100}));
}

TEST(MappingTest, ExtentsAreFixedOutsideTheScalableModes) {
  Mapping mapping(96, 96);
  EXPECT_TRUE(mapping.SetWindowExt({5, 5}));  // accepted and ignored
  EXPECT_EQ(mapping.WindowExt(), (geom::Size<int>{1, 1}));
  EXPECT_EQ(mapping.SetMode(MM_LOMETRIC), MM_TEXT);
  // Units are tenths of a millimetre, so 254 make an inch, 96 pixels here; y grows upwards, hence
  // the minus.
  EXPECT_EQ(mapping.ToDevice({254, 254}), (geom::Point<int>{96, -96}));
  EXPECT_EQ(mapping.SetMode(99), 0);
  EXPECT_EQ(mapping.Mode(), MM_LOMETRIC);
  mapping.SetMode(MM_ANISOTROPIC);
  EXPECT_FALSE(mapping.SetWindowExt({0, 5}));
  // Anisotropic mode takes over the extents of the mode before it, and the refused zero extent
  // leaves them alone.
  EXPECT_EQ(mapping.WindowExt(), (geom::Size<int>{254, 254}));
}

}  // namespace
}  // namespace qv::gdi
