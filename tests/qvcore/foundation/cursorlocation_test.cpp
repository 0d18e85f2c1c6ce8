/*
 * Pins how CursorLocation and CursorPos compare and copy. Two locations are equal when tick,
 * pitch, validity and the identity of ruler and stave agree, and a destroyed stave compares like
 * no stave. The With calls return changed copies, so they can be chained and leave their source
 * alone.
 */
#include "qvcore/foundation/cursorlocation.h"

#include <gtest/gtest.h>

#include "qvcore/foundation/cursorpos.h"

namespace qv {
namespace {

// A distinct, never dereferenced handle of an incomplete type: the location only compares
// identities and tests expiry, so a live int stands in for the ruler or stave.
template <typename T>
std::shared_ptr<T> Handle() {
  auto owner = std::make_shared<int>(0);
  // The aliasing constructor shares the int's control block but hands out a T pointer, so the int
  // is still deleted as an int and T may stay incomplete. Handles alive together have different
  // addresses.
  return std::shared_ptr<T>(owner, reinterpret_cast<T*>(owner.get()));
}

TEST(CursorLocation, ComparesEveryFieldByValueOrIdentity) {
  const auto ruler = Handle<Ruler>();
  const auto otherRuler = Handle<Ruler>();
  const auto stave = Handle<Stave>();
  const auto otherStave = Handle<Stave>();
  const CursorLocation base(480, ruler, stave, 35);

  struct Row {
    const char* name;
    CursorLocation other;
    bool differs;
  };
  const Row rows[] = {
      {"same values", CursorLocation(480, ruler, stave, 35), false},
      {"tick", base.WithTick(481), true},
      {"ruler", CursorLocation(480, otherRuler, stave, 35), true},
      {"stave only", base.WithStave(otherStave), true},
      {"no stave", base.WithStave(nullptr), true},
      {"pitch", base.WithPitch(36), true},
      {"validity",
       [&] {
         auto l = base;
         l.isValid = false;
         return l;
       }(),
       true},
      {"default location", CursorLocation(), true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Both operand orders and both operators are checked, so a field missed in one direction shows
    // up.
    EXPECT_EQ(base != row.other, row.differs);
    EXPECT_EQ(row.other != base, row.differs);
    EXPECT_EQ(base == row.other, !row.differs);
  }
}

TEST(CursorLocation, DestroyedStaveCountsAsEmpty) {
  const auto ruler = Handle<Ruler>();
  auto stave = Handle<Stave>();
  const CursorLocation withStave(0, ruler, stave, 1);
  const CursorLocation withoutStave(0, ruler, nullptr, 1);
  EXPECT_TRUE(withStave != withoutStave);
  // This drops the last strong owner, which expires the weak reference inside withStave.
  stave.reset();
  EXPECT_FALSE(withStave != withoutStave);
}

TEST(CursorLocation, ConstructorMarksValidAndCopiesReplaceOneField) {
  const auto stave = Handle<Stave>();
  // Neither a negative tick nor a missing ruler keeps the constructor from marking the location
  // valid.
  const CursorLocation location(-1, nullptr, stave, 7);
  EXPECT_TRUE(location.isValid);
  EXPECT_FALSE(CursorLocation().isValid);

  const auto moved = location.WithTick(960).WithPitch(40);
  EXPECT_EQ(moved.tick, 960);
  EXPECT_EQ(moved.pitch, 40);
  EXPECT_EQ(moved.stave.lock(), stave);
  EXPECT_EQ(location.tick, -1) << "the original is left as it was";
}

TEST(CursorPos, WithersReplaceOnlyTheirField) {
  const CursorLocation location(240, nullptr, nullptr, 3);
  // All the coordinates differ, so a point copied into the wrong field would be noticed.
  const CursorPos held({1, 2}, {3, 4}, {5, 6}, location);
  const auto moved = held.WithMousePt({30, 40}).WithPt({50, 60});
  EXPECT_EQ(moved.mouseDownPt, (geom::Point<int>{1, 2}));
  EXPECT_EQ(moved.mousePt, (geom::Point<int>{30, 40}));
  EXPECT_EQ(moved.pt, (geom::Point<int>{50, 60}));
  EXPECT_EQ(moved.location, location);
  EXPECT_EQ(held.WithMouseDownPt({9, 9}).mouseDownPt, (geom::Point<int>{9, 9}));
  EXPECT_EQ(held.WithLocation(location.WithTick(0)).location.tick, 0);
}

}  // namespace
}  // namespace qv
