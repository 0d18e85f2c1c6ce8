// What setting the heads of the chords an edit touched costs when the user action ends: the
// notes of each tick are walked once, however many tracks play there.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "qvcore/edits/selectionedits.h"
#include "qvcore/foundation/workcounts.h"
#include "qvcore/model/songeditsfixture.h"

namespace qv::test {
namespace {

using ChordHeadsCost = SongEditsTest;

TEST_F(ChordHeadsCost, AWholeSongShiftWalksEachTicksNotesOnce) {
  constexpr int kTracks = 8;
  constexpr int kTicks = 50;
  while (tracks.size() < kTracks)
    tracks.push_back(AddTrack(fmt::format("Voice {}", tracks.size())));
  std::shared_ptr<Note> first;
  for (int beat = 0; beat < kTicks; ++beat) {
    for (int track = 0; track < kTracks; ++track) {
      const auto note = AddRealNote(beat * 240, 0, 0, 0, 30 + track, track);
      if (!first) first = note;
      Select(note);
    }
  }
  constexpr std::uint64_t kNotes = kTracks * kTicks;
  const auto walked = WorkDone(Work::ChordNotesWalked);

  SelectionEdits::Shift(*song, 0, 120);
  song->KeepSounds();

  EXPECT_EQ(first->GetTick(), 120);
  // Once for the ticks the notes left and once for those they came to, at most.
  EXPECT_LE(WorkDone(Work::ChordNotesWalked) - walked, 2 * kNotes);
}

}  // namespace
}  // namespace qv::test
