/*
 * Follows the palettes whose buttons edit shared note-entry properties: notes, rests and time
 * signatures. OnCommand changes CurrentToolProperties, whose topics come back through the relay to
 * set the button states, and the prototype built from the new values goes to the recording tool.
 * Tests therefore look at three places after a command: the property, the button state and the
 * latest prototype. Some steps change a property directly, to show that the palette follows
 * without a click.
 */
#include <gtest/gtest.h>

#include "palettefixture.h"
#include "qvcore/notes/note.h"
#include "qvcore/palettes/notepalettecontroller.h"
#include "qvcore/palettes/restpalettecontroller.h"
#include "qvcore/palettes/timesigpalettecontroller.h"
#include "qvcore/symbols/ornament.h"
#include "qvcore/symbols/timesig.h"

namespace qv::test {
namespace {

class PropertyPalettes : public ::testing::Test, public PaletteFixture {
 protected:
  // The state of the button with the command id.
  static int StateOf(const PaletteController& palette, int command) {
    for (std::size_t i = 0; i < palette.Buttons().size(); ++i) {
      if (palette.Buttons()[i].commandId == command) return palette.GetButtonState(i);
    }
    // Matches none of the button states 0, 1 and 2, so a wrong command id fails the comparison
    // instead of passing as released.
    return -1;
  }
  // The latest prototype has to be a rest, which this palette builds as an Ornament; the cast is
  // not checked here.
  int RestCode() const {
    return std::dynamic_pointer_cast<Ornament>(tool->prototypes.back())->GetCharCode();
  }
};

TEST_F(PropertyPalettes, FirstCrotchetClickFromFreshProperties) {
  auto& notes = Make<NotePaletteController>();
  notes.OnCommand(2107);
  EXPECT_EQ(frame.current, &notes);
  EXPECT_EQ(context.selectedTools.back(), kNoteTool);
  EXPECT_EQ(properties.noteType, 4);
  EXPECT_EQ(StateOf(notes, 2107), kButtonPressed);
  EXPECT_EQ(Published("CurrentToolProperties.NoteType"), (std::vector<std::string>{"Crotchet"}));
  // The dot count did not change with this click, so nothing is announced for it.
  EXPECT_TRUE(Published("CurrentToolProperties.Dot").empty());
  auto note = std::dynamic_pointer_cast<Note>(tool->prototypes.back());
  ASSERT_NE(note, nullptr);
  // An undotted crotchet, note type 4, lasts 240 ticks.
  EXPECT_EQ(note->GetDuration(), 240);
}

TEST_F(PropertyPalettes, AccidentalButtonsCycle) {
  auto& notes = Make<NotePaletteController>();
  // Pairs of accidental and button state: one button steps through 3 pressed, 6 alternate and back
  // to 1, which means no accidental and shows as released.
  const std::vector<std::pair<int, int>> sharp{{3, 1}, {6, 2}, {1, 0}};
  for (const auto& [accidental, state] : sharp) {
    notes.OnCommand(2100);
    EXPECT_EQ(properties.accidental, accidental);
    EXPECT_EQ(StateOf(notes, 2100), state);
  }
  // Starts from 1, where the sharp cycle ended. The flat button has the same three steps, while
  // 2102 below just switches between 4 and 1.
  const std::vector<int> flat{2, 5, 1};
  for (int accidental : flat) {
    notes.OnCommand(2101);
    EXPECT_EQ(properties.accidental, accidental);
  }
  notes.OnCommand(2102);
  EXPECT_EQ(properties.accidental, 4);
  notes.OnCommand(2102);
  EXPECT_EQ(properties.accidental, 1);
}

TEST_F(PropertyPalettes, AccentDotOrientationAndHead) {
  auto& notes = Make<NotePaletteController>();
  notes.OnCommand(2113);
  EXPECT_EQ(StateOf(notes, 2113), kButtonPressed);
  notes.OnCommand(2113);
  // An accent of 1 stands for none, so a second click on the same accent button takes it off.
  EXPECT_EQ(properties.accent, 1);
  EXPECT_EQ(StateOf(notes, 2113), kButtonReleased);
  for (int state : {1, 2, 0}) {
    notes.OnCommand(kNoteDotCommand);
    EXPECT_EQ(StateOf(notes, kNoteDotCommand), state);
  }
  notes.OnCommand(2112);
  // Orientation 0 is a real choice here and shows as pressed; zero must not be read as unset.
  EXPECT_EQ(properties.orientation, 0);
  EXPECT_EQ(StateOf(notes, 2112), kButtonPressed);
  notes.OnCommand(kNoteHeadTypeCommand);
  EXPECT_EQ(properties.headType, 2);
  EXPECT_EQ(StateOf(notes, kNoteHeadTypeCommand), kButtonPressed);
}

TEST_F(PropertyPalettes, RestCodesFollowValueAndDots) {
  auto& rests = Make<RestPaletteController>();
  rests.OnCommand(2802);
  rests.OnCommand(kRestDotCommand);
  EXPECT_EQ(RestCode(), 121);
  EXPECT_EQ(StateOf(rests, kRestDotCommand), kButtonPressed);
  rests.OnCommand(2803);
  // Choosing another rest value drops the dots, so the code is that of the plain rest, 117. The
  // two dot clicks after it then count from zero and give 222.
  EXPECT_EQ(properties.dot, 0);
  EXPECT_EQ(RestCode(), 117);
  rests.OnCommand(kRestDotCommand);
  rests.OnCommand(kRestDotCommand);
  EXPECT_EQ(RestCode(), 222);
  EXPECT_EQ(StateOf(rests, kRestDotCommand), kButtonAlternate);
  // Type 7 has no button in this palette: undotted it maps to 116, while 2803 gave 117. The button
  // last pressed therefore stays down.
  properties.SetNoteType(7);
  EXPECT_EQ(StateOf(rests, 2803), kButtonPressed);
}

TEST_F(PropertyPalettes, RestSymbolTable) {
  EXPECT_EQ(RestSymbolCode(6, 0), 115);
  EXPECT_EQ(RestSymbolCode(6, 1), 113);
  EXPECT_EQ(RestSymbolCode(5, 2), 226);
  EXPECT_EQ(RestSymbolCode(0, 1), 125);
  // Values beyond the table do not fail: type 7 and a count of three dots both yield 116.
  EXPECT_EQ(RestSymbolCode(7, 0), 116);
  EXPECT_EQ(RestSymbolCode(4, 3), 116);
}

TEST_F(PropertyPalettes, TimeSignatureWithoutButtonLeavesPaletteAlone) {
  auto& sigs = Make<TimeSigPaletteController>();
  sigs.OnBodyClick();
  auto first = std::dynamic_pointer_cast<TimeSig>(tool->prototypes.back());
  ASSERT_NE(first, nullptr);
  // With no button pressed yet, a click on the palette body still makes a prototype, with a
  // numerator of -1.
  EXPECT_EQ(first->GetNumerator(), -1);
  sigs.OnCommand(2304);
  EXPECT_EQ(StateOf(sigs, 2304), kButtonPressed);
  auto threeFour = std::dynamic_pointer_cast<TimeSig>(tool->prototypes.back());
  EXPECT_EQ(threeFour->GetNumerator(), 3);
  EXPECT_EQ(threeFour->GetDenominator(), 4);
  const auto count = tool->prototypes.size();
  // No button stands for 5/4. The palette keeps its pressed button and its prototype, and the tool
  // receives nothing new.
  properties.SetTimeSig({5, 4, false});
  EXPECT_EQ(StateOf(sigs, 2304), kButtonPressed);
  EXPECT_EQ(tool->prototypes.size(), count);
  EXPECT_EQ(sigs.GetPrototype(), threeFour);
  // Sent straight through the notifier, past the properties, to bring in a numerator that is not a
  // number; the palette ignores it.
  notifier.Notify("CurrentToolProperties.TimeSig.TimeSig", "x/4;0");
  EXPECT_EQ(StateOf(sigs, 2304), kButtonPressed);
}

TEST_F(PropertyPalettes, AlternateDisplayButtons) {
  auto& sigs = Make<TimeSigPaletteController>();
  sigs.OnCommand(2310);
  // Choosing 2310 sets the alternate-display flag, and it must not press 2307 along with it.
  EXPECT_TRUE(properties.timeSig.isAlternateDisplay);
  EXPECT_EQ(StateOf(sigs, 2310), kButtonPressed);
  EXPECT_EQ(StateOf(sigs, 2307), kButtonReleased);
}

TEST(AccidentalNames, ExactNamesOnly) {
  // Names are matched with their case. Unknown and empty names both fall back to 1, no accidental.
  EXPECT_EQ(AccidentalFromName("Sharp"), 3);
  EXPECT_EQ(AccidentalFromName("sharp"), 1);
  EXPECT_EQ(AccidentalFromName("DoubleFlat"), 5);
  EXPECT_EQ(AccidentalFromName(""), 1);
}

}  // namespace
}  // namespace qv::test
