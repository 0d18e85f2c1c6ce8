// Positions of notes and of dragged objects on a hand-made page.

#include <gtest/gtest.h>

#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/pitchutils.h"
#include "support/handmadepage.h"

namespace qv::test {
namespace {

using graphics::OutputDeviceType;

using NotePositionTest = PageTest;

// The clef change at 960 makes the lower stave bass before it and treble after it. Pitch 29 at
// tick 0 and pitch 41 at tick 1200 therefore share the middle line at y 280.
TEST_F(NotePositionTest, NoteHeadSitsAtItsPitchUnderTheClefAtItsTick) {
  AddFirstSystem();
  AddClef(lower, 960, kTrebleKind);
  const auto note = [&](Tick tick, int pitch, const std::shared_ptr<Stave>& stave) {
    NoteFields fields;
    fields.stave = stave;
    fields.tick = tick;
    fields.pitch = pitch;
    fields.duration = 240;
    return MakeNote(&context, song, &notifier, &undoManager, std::move(fields));
  };
  EXPECT_EQ(*note(0, 35, upper)->GetY(OutputDeviceType::Display), 190);
  EXPECT_EQ(*note(0, 29, lower)->GetY(OutputDeviceType::Display), 280);     // bass middle line
  EXPECT_EQ(*note(1200, 41, lower)->GetY(OutputDeviceType::Display), 280);  // treble from 960
  // Tick 5000 lies beyond the systems on the page, so the result carries an error instead of a
  // position.
  const auto offPage = note(5000, 35, upper)->GetY(OutputDeviceType::Display);
  ASSERT_FALSE(offPage);
  EXPECT_EQ(offPage.error().description, "cannot get ruler in CalcPosition");
}

TEST_F(NotePositionTest, YDispatchersChooseTheLayoutQuestionByPositioningType) {
  const auto ruler = AddFirstSystem();
  namespace pr = pitchreference;
  // The bass stave's middle line lies at y 280; y 300 is two steps below it.
  const struct {
    // One stave step is 10 in y and 2 in pitch. The middle line, y 280, reads as 35 without a
    // clef, 41 in treble and 29 in bass. Pitch 33 thus lies one step below it at 290, four below
    // at 320, or two above at 260.
    const char* name;
    int type;
    int pitch;  // what y 300 reads as
    int y;      // where {lower, 33} lies (33: one step below the bass stave's middle line)
  } rows[] = {
      {"display pitch: stave position, no clef", pr::kDisplayPosition, 31, 290},
      {"region: the default (treble) clef", pr::kTrebleClef, 37, 320},
      {"note-like: the clef at the tick (bass)", pr::kClefAtPosition, 25, 260},
      {"clef symbol: as note-like", pr::kClefSymbol, 25, 260},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The clef is passed in by the caller; the region row ignores this bass clef and reads the
    // treble one.
    const auto [stave, pitch] = PitchUtils::GetStaveAndPitchFromYForType(
        layout, OutputDeviceType::Display, lower, 300, 0, row.type, kBassKind);
    EXPECT_EQ(stave, lower);
    EXPECT_EQ(pitch, row.pitch);
    EXPECT_EQ(PitchUtils::GetYForType(layout, *ruler, row.type, {lower, 33}, 0, kBassKind), row.y);
  }
  EXPECT_EQ(PitchUtils::GetStaveAndPitchFromY(layout, OutputDeviceType::Display, lower, 300).pitch,
            31);
  EXPECT_EQ(PitchUtils::GetYFromStaveAndPitchForType(layout, *ruler, pr::kEvent, {lower, 33}, 25),
            125);
  // This call is given neither a tick nor a clef, so kClefAtPosition yields 290, the place without
  // a clef, where GetYForType gave 260.
  EXPECT_EQ(PitchUtils::GetYFromStaveAndPitchForType(layout, *ruler, pr::kClefAtPosition,
                                                     {lower, 33}, 25),
            290);
  // With nothing laid out there is no stave to find, and the result holds null instead of handing
  // back the stave passed in.
  layout.Clear();
  EXPECT_EQ(PitchUtils::GetStaveAndPitchFromYForType(layout, OutputDeviceType::Display, lower, 300,
                                                     0, pr::kDisplayPosition, kBassKind)
                .first,
            nullptr);
}

}  // namespace
}  // namespace qv::test
