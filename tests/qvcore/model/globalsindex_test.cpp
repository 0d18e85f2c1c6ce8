#include "qvcore/model/globalsindex.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "qvcore/model/orderedobjectlist.h"
#include "qvcore/symbols/timesig.h"
#include "songfixture.h"

namespace qv::test {
namespace {

using Kind = GlobalsIndex::Kind;

class GlobalsIndexTest : public SongTest {};

// A signature's tick set in place, or put back from an undo snapshot, is found at once; a
// note set so leaves the index of the marks as it was built.
TEST_F(GlobalsIndexTest, FollowsAMarkSetInPlaceAndNoNote) {
  OrderedObjectList globals;
  std::shared_ptr<TimeSig> later;
  for (const Tick tick : {0, 1920}) {
    later = std::make_shared<TimeSig>(&context, song, &notifier, &undoManager, tick, 3, 4, false);
    globals.insert({later->GetOrderKey(), later});
  }
  const auto index = GlobalsIndex::Of(globals);
  EXPECT_EQ(index->FromFirstAfter(Kind::TimeSig, 1000).size(), 1U);
  MakeNote(0, 30)->SetTickRaw(480);
  EXPECT_EQ(GlobalsIndex::Of(globals), index) << "a note is no mark";
  later->SetTickRaw(960);
  EXPECT_TRUE(GlobalsIndex::Of(globals)->FromFirstAfter(Kind::TimeSig, 1000).empty());
  later->SetTickRaw(1920);
  EXPECT_EQ(GlobalsIndex::Of(globals)->FromFirstAfter(Kind::TimeSig, 1000).size(), 1U);
  const auto snapshot = std::make_shared<TimeSig>(*later);
  snapshot->SetTickRaw(960);
  later->CopyFrom(*snapshot);
  EXPECT_TRUE(GlobalsIndex::Of(globals)->FromFirstAfter(Kind::TimeSig, 1000).empty())
      << "put back at 960";
}

}  // namespace
}  // namespace qv::test
