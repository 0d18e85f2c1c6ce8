// The room each note takes is read once for a print job: a system that walks into the bar it
// cannot hold leaves that bar's notes read for the next system, whose walk starts there. The
// chords of a tick are found in one walk of its notes for every note of every stave there.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"
#include "qvcore/foundation/workcounts.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/staveplan.h"
#include "support/generatedmidi.h"
#include "support/printedscore.h"
#include "support/tempfolder.h"

namespace qv::test {
namespace {

// A print job's layout of a file of quavers on `tracks` tracks, each on a stave of its own.
class ObjectRoomCost : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gdi::FontSystem::Instance().AddPrivateFontDir(ShippedFonts()).has_value());
  }

  void Read(int notes, int tracks) {
    const auto path = folder_.path / "quavers.mid";
    const auto bytes = QuaverFile(notes, tracks);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    ASSERT_FALSE(score_.Read(path).has_value());
  }

  // The last page a print job lays out for the whole song.
  int LayOut() {
    StavePlan::JobScope job;
    auto& context = score_.Context();
    const Tick last = context.GetSong()->GetEndOfSongTick() - 1;
    return context.GetPageDetails().LastPageForTick(graphics::OutputDeviceType::Printer, last);
  }

  TempFolder folder_;
  PrintedScore score_;
};

TEST_F(ObjectRoomCost, APrintJobReadsEachNotesInkOnce) {
  constexpr int kNotes = 2000;
  Read(kNotes, 1);
  const auto gathered = WorkDone(Work::InkGathered);
  ASSERT_GE(LayOut(), 3);
  EXPECT_EQ(WorkDone(Work::InkGathered) - gathered, static_cast<std::uint64_t>(kNotes));
}

TEST_F(ObjectRoomCost, ANotesInkWalksNoChordOfItsOwn) {
  // Each tick holds a note on each of many staves: walking the tick for each note's chord,
  // or for each question its ink asks of the chord, would cost the square of the staves.
  constexpr int kTracks = 32;
  constexpr int kNotes = kTracks * 40;
  Read(kNotes, kTracks);
  const auto walked = WorkDone(Work::ChordNotesWalked);
  ASSERT_GE(LayOut(), 1);
  EXPECT_LE(WorkDone(Work::ChordNotesWalked) - walked, 2U * kNotes);
}

}  // namespace
}  // namespace qv::test
