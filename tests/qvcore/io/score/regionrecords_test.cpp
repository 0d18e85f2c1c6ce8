// Regions, multi-bar rests and bar lines in score files: every kind saved and read back, the
// bytes of a crescendo record, the number's 16 bits, and what a filter keeps out.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "qvcore/events/doublebar.h"
#include "qvcore/events/endofsong.h"
#include "qvcore/events/numberedregion.h"
#include "qvcore/events/regionfactory.h"
#include "qvcore/events/repeatend.h"
#include "qvcore/events/repeatstart.h"
#include "qvcore/foundation/filter.h"
#include "qvcore/io/markrecords.h"
#include "qvwfixture.h"
#include "scoresong.h"

namespace qv::test {
namespace {

// Checks that regions, repeat signs and double bars come back from a score file as they were
// saved. The tests add regions to a ready-made song, save it to bytes with the fixture's writer,
// read the bytes into a second song through Load and compare what the two hold. Others look for
// the exact bytes of one record, or call the mark record functions directly with short bodies and
// numbers too large for 16 bits. The saved song stays in score throughout, while each Load fills a
// new one.
class RegionRecordTest : public QvwFixture {
 protected:
  // The base constructor has already wired the context to the notifier, undo manager and config,
  // so NewSong can build on it here.
  RegionRecordTest() : score(BuildScoreSong(&context, NewSong())) {}

  // Puts the region on the melody track whatever its stave. The number is passed for every code,
  // including kinds that show none. The region is returned so that a test can still change it once
  // it is in the song.
  std::shared_ptr<RegionImpl> AddRegion(int code, Tick tick, Tick end, int pitch, int number,
                                        const std::shared_ptr<Stave>& stave) {
    auto region = MakeRegion(code, {&context, score.song, &notifier, &undoManager, score.melody,
                                    stave, tick, end, pitch, number});
    score.song->AddToList(region);
    return region;
  }
  // Selects by dynamic type, so asking for RegionImpl returns the numbered kinds too. List order
  // is kept, which lets a test pair saved and read objects by index.
  template <typename T>
  static std::vector<std::shared_ptr<T>> ObjectsOf(const OrderedObjectList& list) {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& [key, object] : list) {
      if (auto typed = std::dynamic_pointer_cast<T>(object)) found.push_back(typed);
    }
    return found;
  }
  // A region that is not a NumberedRegion answers 0, so one comparison serves every kind and a
  // number passed to a kind without one does not matter.
  static int NumberOf(const RegionImpl& region) {
    const auto* numbered = dynamic_cast<const NumberedRegion*>(&region);
    return numbered != nullptr ? numbered->GetNumberToShow() : 0;
  }

  // Load makes its song through NewSong, which points context.song at the new one; the tests
  // therefore reach the saved song through this member.
  ScoreSong score;
};

TEST_F(RegionRecordTest, EveryRegionKindAndBarLineComesBackAsSaved) {
  const int codes[] = {41, 42, 43, 44, 45, 46, 47, 48, 72};
  Tick tick = 0;
  for (const int code : codes) {
    // End, pitch, number and stave vary with the code, so a mixed-up field shows: 41 runs from 0
    // to 521 at pitch 36 on the left stave, 42 from 240 to 762 at pitch 30 on the right. The -3
    // for code 72 checks that a negative number survives.
    AddRegion(code, tick, tick + 480 + code, 30 + code % 7, code == 72 ? -3 : code % 5,
              code % 2 == 0 ? score.right : score.left);
    // No two regions share a start tick, so pairing them by index does not depend on how ties are
    // ordered.
    tick += 240;
  }
  auto* notifierPtr = &notifier;
  score.song->AddToList(
      std::make_shared<RepeatStart>(&context, score.song, notifierPtr, &undoManager, 960));
  score.song->AddToList(
      std::make_shared<RepeatEnd>(&context, score.song, notifierPtr, &undoManager, 1440));
  score.song->AddToList(
      std::make_shared<DoubleBar>(&context, score.song, notifierPtr, &undoManager, 2400));

  for (const int revision : {77, 74}) {
    SCOPED_TRACE(revision);
    const auto bytes = writer.SaveBytes(score.song.get(), 0, revision, true, nullptr).value();
    const auto saved = ObjectsOf<RegionImpl>(score.song->GetNoteList());
    const auto [read, counts, error] = Load(bytes);
    ASSERT_FALSE(error);
    const auto loaded = ObjectsOf<RegionImpl>(read->GetNoteList());
    // Has to stop the test on a mismatch, because the loop indexes loaded by the size of saved.
    ASSERT_EQ(loaded.size(), saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i) {
      SCOPED_TRACE(saved[i]->GetClassName());
      EXPECT_EQ(loaded[i]->GetClassName(), saved[i]->GetClassName());
      EXPECT_EQ(loaded[i]->GetTick(), saved[i]->GetTick());
      EXPECT_EQ(loaded[i]->GetRegionEndTick(), saved[i]->GetRegionEndTick());
      EXPECT_EQ(loaded[i]->GetPitch(), saved[i]->GetPitch());
      EXPECT_EQ(NumberOf(*loaded[i]), NumberOf(*saved[i]));
      ASSERT_TRUE(loaded[i]->GetStave());
      EXPECT_EQ(loaded[i]->GetStave()->GetName(), saved[i]->GetStave()->GetName());
      ASSERT_TRUE(loaded[i]->GetTrack());
      EXPECT_EQ(loaded[i]->GetTrack()->GetName(), score.melody->GetName());
    }
    EXPECT_EQ(ObjectsOf<RepeatStart>(read->GetGlobalsList()).size(), 1U);
    EXPECT_EQ(ObjectsOf<RepeatEnd>(read->GetGlobalsList()).size(), 1U);
    ASSERT_EQ(ObjectsOf<DoubleBar>(read->GetGlobalsList()).size(), 1U);
    EXPECT_EQ(ObjectsOf<DoubleBar>(read->GetGlobalsList())[0]->GetTick(), 2400);
    EXPECT_EQ(ObjectsOf<EndOfSong>(read->GetGlobalsList()).size(), 1U);
    // A second save of what was read gives the same bytes.
    EXPECT_EQ(writer.SaveBytes(read.get(), 0, revision, true, nullptr).value(), bytes);
  }
}

// The record bytes: 42, time 480, pitch, stave number 1, end time 960, 46 zero bytes.
TEST_F(RegionRecordTest, ACrescendoRecordHoldsItsFieldsAndZeros) {
  AddRegion(42, 480, 960, 38, 0, score.left);
  ASSERT_EQ(score.left->GetStaveNumber(), 1);
  ByteBuilder expected;
  expected.U16(42).U32(480).U16(38).U16(1).U32(960).Zeros(46);
  // 2 + 4 + 2 + 2 + 4 + 46 = 60, the code word included.
  ASSERT_EQ(expected.bytes.size(), 60U);
  const auto bytes = writer.SaveBytes(score.song.get(), 0, 77, true, nullptr).value();
  // Searches the whole file, since the record's position depends on everything written before it.
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), expected.bytes.begin(), expected.bytes.end()),
            bytes.end());
  // Saved from tick 600 on, the start is stored as 0.
  ByteBuilder later;
  // The end is stored relative to the first saved tick: 960 - 600 = 360.
  later.U16(42).U32(0).U16(38).U16(1).U32(360).Zeros(46);
  const auto partial = writer.SaveBytes(score.song.get(), 600, 77, true, nullptr).value();
  EXPECT_NE(std::search(partial.begin(), partial.end(), later.bytes.begin(), later.bytes.end()),
            partial.end());
}

TEST_F(RegionRecordTest, NumbersKeepTheirLow16BitsAndTheRestReadsThemSigned) {
  namespace qvw = io::qvw;
  qvw::MarkRecord rest{.code = 72,
                       .time = 0,
                       .pitch = 0,
                       .staveIndex = 0,
                       .secondTime = 96,
                       .number = static_cast<std::uint16_t>(70000)};
  // The number sits at offset 14, after the code (2), time (4), pitch (2), stave (2) and second
  // time (4). 70000 - 65536 = 4464, which is 0x1170, so 0x70 comes first and 0x11 second.
  EXPECT_EQ(qvw::EncodeMarkRecord(rest)[14], 4464 & 0xFF);
  EXPECT_EQ(qvw::EncodeMarkRecord(rest)[15], 4464 >> 8);
  // One word, three readings: signed for code 72, unsigned for 46 and 47, and 0 for 42, which has
  // no number.
  EXPECT_EQ(qvw::NumberFromWord(72, 0xFFFF), -1);
  EXPECT_EQ(qvw::NumberFromWord(46, 0xFFFF), 65535);
  EXPECT_EQ(qvw::NumberFromWord(47, 0xFFFF), 65535);
  EXPECT_EQ(qvw::NumberFromWord(42, 0xFFFF), 0);

  // 70000 comes back as 4464: the high bits are lost on saving, and the rest is below 32768, so
  // the signed reading leaves it positive.
  AddRegion(72, 0, 960, 35, 70000, score.right);
  AddRegion(46, 960, 1920, 35, 65535, score.right);
  const auto [read, counts, error] =
      Load(writer.SaveBytes(score.song.get(), 0, 77, true, nullptr).value());
  ASSERT_FALSE(error);
  const auto loaded = ObjectsOf<NumberedRegion>(read->GetNoteList());
  ASSERT_EQ(loaded.size(), 2U);
  EXPECT_EQ(loaded[0]->GetNumberToShow(), 4464);
  EXPECT_EQ(loaded[1]->GetNumberToShow(), 65535);
}

TEST_F(RegionRecordTest, ACutOrShortRecordReadsNothingOutsideItsBody) {
  // The code is passed separately, so the body starts at the time. 0xE0, 0x01 is 0x01E0, or 480,
  // and fills only the low half of a four-byte time.
  const std::vector<std::uint8_t> tiny{0xE0, 0x01};
  const auto record = io::qvw::DecodeMarkRecord(42, tiny, 77);
  EXPECT_EQ(record.time, 480);  // the missing bytes read as zero
  EXPECT_EQ(record.secondTime, 0);
  // At revision 29 both times are two-byte words, so these ten bytes hold five fields. Read with
  // four-byte times, the pitch would be taken from the wrong place.
  const auto shortTimes = io::qvw::DecodeMarkRecord(
      46, std::vector<std::uint8_t>{0x10, 0x00, 0x23, 0x00, 0x01, 0x00, 0x20, 0x00, 0x03, 0x00},
      29);
  EXPECT_EQ(shortTimes.time, 16);
  EXPECT_EQ(shortTimes.pitch, 35);
  EXPECT_EQ(shortTimes.staveIndex, 1);
  EXPECT_EQ(shortTimes.secondTime, 32);
  EXPECT_EQ(shortTimes.number, 3);

  AddRegion(44, 1000, 1960, 35, 0, score.right);
  const auto bytes = writer.SaveBytes(score.song.get(), 0, 77, true, nullptr).value();
  // The code and start time together locate the record within the saved bytes.
  ByteBuilder start;
  start.U16(44).U32(1000);
  const auto at = std::search(bytes.begin(), bytes.end(), start.bytes.begin(), start.bytes.end());
  ASSERT_NE(at, bytes.end());
  // Keeps 30 of the record's 60 bytes. Code, times, pitch, stave and number all lie in the first
  // 16, yet an incomplete record must still add no region.
  const auto [read, counts, error] = Load(Bytes(bytes.begin(), at + 30));  // cut inside the record
  EXPECT_TRUE(error);
  // A cut file reports an error and still hands back the song read so far.
  ASSERT_TRUE(read);
  EXPECT_TRUE(ObjectsOf<RegionImpl>(read->GetNoteList()).empty());
}

TEST_F(RegionRecordTest, AFilterWithoutOrnamentsKeepsRegionsOutBothWays) {
  AddRegion(45, 0, 960, 35, 0, score.right);
  Filter noOrnaments;
  noOrnaments.flags.reset(static_cast<std::size_t>(FilterBit::Ornament));
  // Filtered on saving and loaded without a filter, so a missing region can only be the writer's
  // doing; the second half turns this round to test the reader.
  const auto without = writer.SaveBytes(score.song.get(), 0, 77, true, &noOrnaments).value();
  const auto [read, counts, error] = Load(without);
  ASSERT_FALSE(error);
  EXPECT_TRUE(ObjectsOf<RegionImpl>(read->GetNoteList()).empty());

  const auto with = writer.SaveBytes(score.song.get(), 0, 77, true, nullptr).value();
  const auto [readAll, countsAll, errorAll] = Load(with, &noOrnaments);
  ASSERT_FALSE(errorAll);
  EXPECT_TRUE(ObjectsOf<RegionImpl>(readAll->GetNoteList()).empty());
}

TEST_F(RegionRecordTest, ARegionWithoutAStaveIsNotSaved) {
  auto region = AddRegion(72, 0, 960, 35, 2, score.right);
  // The region stays in the song's list without a stave, so it is the writer that has to pass over
  // it; the file must still load without error.
  region->SetStaveLink(nullptr);
  const auto [read, counts, error] =
      Load(writer.SaveBytes(score.song.get(), 0, 77, true, nullptr).value());
  ASSERT_FALSE(error);
  EXPECT_TRUE(ObjectsOf<RegionImpl>(read->GetNoteList()).empty());
}

}  // namespace
}  // namespace qv::test
