// What putting in order the lines a kept edit touched costs: each note moved adds the line it
// stood on to be sorted, not also the one it came to, which the touched notes give in order.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "qvcore/edits/selectionedits.h"
#include "qvcore/foundation/workcounts.h"
#include "qvcore/model/songeditsfixture.h"

namespace qv::test {
namespace {

using TouchedLinesCost = SongEditsTest;

TEST_F(TouchedLinesCost, AWholeSongShiftedABarSortsOneLinePerNote) {
  constexpr int kTracks = 4;
  constexpr int kBars = 25;
  constexpr Tick kBar = 960;
  while (tracks.size() < kTracks)
    tracks.push_back(AddTrack(fmt::format("Voice {}", tracks.size())));
  std::shared_ptr<Note> first;
  for (int bar = 0; bar < kBars; ++bar) {
    for (int track = 0; track < kTracks; ++track) {
      const auto note = AddRealNote(bar * kBar, 0, 0, 0, 30 + track + bar % 7, track);
      if (!first) first = note;
      Select(note);
    }
  }
  constexpr std::uint64_t kNotes = kTracks * kBars;
  const auto sorted = WorkDone(Work::LinesSorted);

  SelectionEdits::Shift(*song, 0, kBar);
  song->KeepSounds();

  EXPECT_EQ(first->GetTick(), kBar);
  EXPECT_GT(WorkDone(Work::LinesSorted) - sorted, 0U);
  EXPECT_LE(WorkDone(Work::LinesSorted) - sorted, kNotes);
}

}  // namespace
}  // namespace qv::test
