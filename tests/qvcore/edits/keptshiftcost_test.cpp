// What keeping a shift of every note costs when the user action ends: the heads of the chords
// it touched walk each tick's notes once, however many tracks play there, and each note moved
// adds only the line it stood on to be sorted (the touched notes give the lines they came to in
// order). Compress/Expand measures what every note sounds once, before it scales them, and
// keeping it reads those keys without measuring a bar of its own; so does Transpose. Quantise
// records only the notes it moves or shortens: those already on the grid cost keeping nothing.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "qvcore/edits/selectionedits.h"
#include "qvcore/edits/transposer.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/workcounts.h"
#include "qvcore/layout/compressor.h"
#include "qvcore/model/songeditsfixture.h"

namespace qv::test {
namespace {

class KeptShiftCost : public SongEditsTest {
 protected:
  // `trackCount` tracks with a note every `step` ticks, `count` each, all selected; the pitch of
  // a note from its track and place. Returns the first note.
  std::shared_ptr<Note> SelectedGrid(int trackCount, int count, Tick step,
                                     const std::function<int(int, int)>& pitch) {
    while (tracks.size() < static_cast<std::size_t>(trackCount))
      tracks.push_back(AddTrack(fmt::format("Voice {}", tracks.size())));
    std::shared_ptr<Note> first;
    for (int place = 0; place < count; ++place) {
      for (int track = 0; track < trackCount; ++track) {
        const auto note = AddRealNote(place * step, 0, 0, 0, pitch(track, place), track);
        if (!first) first = note;
        Select(note);
      }
    }
    return first;
  }
};

using ChordHeadsCost = KeptShiftCost;
using TouchedLinesCost = KeptShiftCost;
using CompressKeptCost = KeptShiftCost;
using QuantiseKeptCost = KeptShiftCost;
using TransposeKeptCost = KeptShiftCost;

TEST_F(ChordHeadsCost, AWholeSongShiftWalksEachTicksNotesOnce) {
  constexpr int kTracks = 8;
  constexpr int kTicks = 50;
  const auto first = SelectedGrid(kTracks, kTicks, 240, [](int track, int) { return 30 + track; });
  constexpr std::uint64_t kNotes = kTracks * kTicks;
  const auto walked = WorkDone(Work::ChordNotesWalked);

  SelectionEdits::Shift(*song, 0, 120);
  song->KeepSounds();

  EXPECT_EQ(first->GetTick(), 120);
  // Once for the ticks the notes left and once for those they came to, at most.
  EXPECT_LE(WorkDone(Work::ChordNotesWalked) - walked, 2 * kNotes);
}

TEST_F(TouchedLinesCost, AWholeSongShiftedABarSortsOneLinePerNote) {
  constexpr int kTracks = 4;
  constexpr int kBars = 25;
  constexpr Tick kBar = 960;
  const auto first =
      SelectedGrid(kTracks, kBars, kBar, [](int track, int bar) { return 30 + track + bar % 7; });
  constexpr std::uint64_t kNotes = kTracks * kBars;
  const auto sorted = WorkDone(Work::LinesSorted);

  SelectionEdits::Shift(*song, 0, kBar);
  song->KeepSounds();

  EXPECT_EQ(first->GetTick(), kBar);
  EXPECT_GT(WorkDone(Work::LinesSorted) - sorted, 0U);
  EXPECT_LE(WorkDone(Work::LinesSorted) - sorted, kNotes);
}

// Every second note of the grid shows a sharp. On the other stave a plain F, not selected, reads
// the sharp of the F before it until the time doubles and the sharp lands beside it.
TEST_F(CompressKeptCost, ScalingEveryNoteMeasuresNoBarApartAndKeepsWhatItSounds) {
  constexpr int kTracks = 4;
  constexpr int kPlaces = 64;
  constexpr int kF = 38;
  const auto first = SelectedGrid(kTracks, kPlaces, 120,
                                  [](int track, int place) { return 30 + track + place % 7; });
  const auto sharp = AddRealNote(240, 0, 0, 1, kF, 1);
  sharp->SetPitchAndAccidental(NotePitch{kF, accidental::kSharp});
  sharp->SetShowAccidental(true);
  Select(sharp);
  const auto plain = AddRealNote(480, 0, 0, 1, kF, 1);
  int place = 0;
  for (const auto& [key, object] : song->GetNoteList()) {
    const auto note = std::dynamic_pointer_cast<Note>(object);
    if (note == sharp || note == plain || place++ % 2 == 0) continue;
    note->SetPitchAndAccidental(NotePitch{note->GetPitch(), accidental::kSharp});
    note->SetShowAccidental(true);
  }
  undoManager.Enable(true);
  song->StartNewOperation("Compress", kUndoableOperation);
  const auto measured = WorkDone(Work::StaveBarsMeasured);

  records::CompressArgs args;
  args.beatPercent = 200;
  args.pitchPercent = 150;
  MakeCompressor(song, &notifier, args, true, 8)->Execute();
  song->KeepSounds();

  EXPECT_EQ(first->GetTick(), 0);
  EXPECT_EQ(sharp->GetTick(), plain->GetTick());
  EXPECT_EQ(plain->GetAccidental(), accidental::kSharp) << "the plain F sounds F sharp still";
  EXPECT_TRUE(plain->GetShowAccidental());
  EXPECT_EQ(WorkDone(Work::StaveBarsMeasured) - measured, 0U);
}

// As above: the plain F, not selected, reads the sharp of the F before it until that F moves up
// a tone.
TEST_F(TransposeKeptCost, TransposingEveryNoteMeasuresNoBarApartAndKeepsWhatItSounds) {
  constexpr int kF = 38;
  const auto first =
      SelectedGrid(4, 64, 120, [](int track, int place) { return 30 + track + place % 7; });
  const auto sharp = AddRealNote(240, 0, 0, 1, kF, 1);
  sharp->SetPitchAndAccidental(NotePitch{kF, accidental::kSharp});
  sharp->SetShowAccidental(true);
  Select(sharp);
  const auto plain = AddRealNote(480, 0, 0, 1, kF, 1);
  const int firstPitch = first->GetPitch();
  undoManager.Enable(true);
  const auto measured = WorkDone(Work::StaveBarsMeasured);

  Transposer::Transpose(*song, {2, 0, true}, false, Transposer::kChromatic);
  song->KeepSounds();

  EXPECT_EQ(first->GetPitch(), firstPitch + 1);
  EXPECT_EQ(sharp->GetPitch(), kF + 1);
  EXPECT_EQ(plain->GetPitch(), kF);
  EXPECT_EQ(plain->GetAccidental(), accidental::kSharp) << "the plain F sounds F sharp still";
  EXPECT_TRUE(plain->GetShowAccidental());
  EXPECT_EQ(WorkDone(Work::StaveBarsMeasured) - measured, 0U);
}

TEST_F(QuantiseKeptCost, NotesOnTheGridRecordNothingAndMeasureNoBar) {
  const auto first =
      SelectedGrid(4, 64, 120, [](int track, int place) { return 30 + track + place % 7; });
  const auto offGrid = AddRealNote(64 * 120 + 50, 0, 0, 1, 40, 1);
  Select(offGrid);
  undoManager.Enable(true);
  const auto measured = WorkDone(Work::StaveBarsMeasured);
  const auto recorded = undoManager.GetUndo().UndoCount();

  SelectionEdits::Quantise(*song, QuantiseSettings{120, true, 0}, 0);
  song->KeepSounds();

  EXPECT_EQ(offGrid->GetTick(), 64 * 120);
  EXPECT_EQ(first->GetTick(), 0);
  // The operation and the one note moved.
  EXPECT_EQ(undoManager.GetUndo().UndoCount() - recorded, 2U);
  EXPECT_LE(WorkDone(Work::StaveBarsMeasured) - measured, 1U);
  song->Undo();
  EXPECT_EQ(offGrid->GetTick(), 64 * 120 + 50);
}

}  // namespace
}  // namespace qv::test
