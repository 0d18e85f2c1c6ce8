/*
 * Checks the properties a music tool works with: note value, dots, accent, accidental, head, time
 * signature and the remembered tool variants. A change made through a setter or a cycler is
 * announced through the notifier, and the tests read those announcements back as text. Some tests
 * write the public fields directly, which reaches odd values without an announcement. Traffic also
 * runs the other way: topics about the music tool change what GetValue returns, and a new note
 * value can change the context's divisions.
 */
#include "qvcore/view/currenttoolproperties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/fakecontext.h"
#include "support/recordingnotifier.h"

namespace qv::test {
namespace {

class ToolProperties : public ::testing::Test {
 protected:
  // Returns the values announced under exactly this topic, oldest first, so comparing the whole
  // vector also catches an extra announcement.
  std::vector<std::string> Values(const std::string& topic) const {
    std::vector<std::string> values;
    for (const auto& [name, value] : notifier.topics) {
      if (name == topic) values.push_back(value);
    }
    return values;
  }

  FakeContext context;
  RecordingNotifier notifier;
  CurrentToolProperties properties{&context, &notifier};
};

TEST_F(ToolProperties, DurationsOfNoteValuesAndDots) {
  // The note value starts at 8, which has no duration, and the first step goes down to 7, the
  // longest one used here.
  EXPECT_EQ(properties.GetDuration(), 0);
  properties.NextNoteType();
  EXPECT_EQ(properties.noteType, 7);
  EXPECT_EQ(properties.GetDuration(), 1920);
  // Each note value doubles the one below: 15 ticks at 0, 240 at 4, 1920 at 7. Dots add a half and
  // then a quarter, so 4 with two dots is 240 + 120 + 60 = 420. Without a base duration a dot adds
  // nothing, so 8 stays at 0.
  struct Case {
    int noteType;
    int dot;
    Tick ticks;
  } cases[] = {{4, 0, 240}, {4, 1, 360}, {4, 2, 420}, {3, 2, 210}, {0, 0, 15}, {8, 1, 0}};
  for (const auto& c : cases) {
    properties.noteType = c.noteType;
    properties.dot = c.dot;
    EXPECT_EQ(properties.GetDuration(), c.ticks) << c.noteType << " " << c.dot;
  }
}

// Repeating a value is silent. The 9 is outside the named accidentals, yet it is a change and is
// announced as "None".
TEST_F(ToolProperties, SettersAnnounceOnlyChanges) {
  properties.SetAccent(3);
  properties.SetAccent(3);
  properties.SetTimeSig({3, 4, false});
  properties.SetTimeSig({3, 4, false});
  properties.SetSharpOrFlat(9);
  EXPECT_EQ(Values("CurrentToolProperties.Accent"), (std::vector<std::string>{"Staccatissimo"}));
  EXPECT_EQ(Values("CurrentToolProperties.TimeSig.TimeSig"), (std::vector<std::string>{"3/4;0"}));
  EXPECT_EQ(Values("CurrentToolProperties.SharpOrFlat"), (std::vector<std::string>{"None"}));
}

// The texts come in a fixed order: note value, dot, stem direction, accent, accidental, head, time
// signature.
TEST_F(ToolProperties, StateDumpTextsFollowEachProperty) {
  properties.SetNoteType(5);
  properties.SetDot(2);
  properties.SetOrientation(0);
  properties.SetAccent(6);
  properties.SetSharpOrFlat(3);
  properties.SetHeadType(2);
  properties.SetTimeSig({6, 8, true});
  EXPECT_EQ(DumpTexts(properties),
            (ToolPropertyTexts{"Minim", "Double", "Down", "Tenuto", "Sharp", "Drum", "6/8;1"}));
}

// Six toggles go once round the accidentals and end at "None". From the unknown value 7 the next
// toggle starts again at 1.
TEST_F(ToolProperties, CyclersWrapAndRecover) {
  for (int i = 0; i < 6; ++i) properties.ToggleSharpOrFlat();
  EXPECT_EQ(
      Values("CurrentToolProperties.SharpOrFlat"),
      (std::vector<std::string>{"Sharp", "DoubleSharp", "Flat", "DoubleFlat", "Natural", "None"}));
  properties.accidental = 7;
  properties.ToggleSharpOrFlat();
  EXPECT_EQ(properties.accidental, 1);
  // Head type 0 is left on the first step and not visited again: the cycle runs between 1 and 2.
  properties.headType = 0;
  properties.NextHeadType();
  properties.NextHeadType();
  properties.NextHeadType();
  EXPECT_EQ(Values("CurrentToolProperties.HeadType"),
            (std::vector<std::string>{"Normal", "Drum", "Normal"}));
  // Note values count down, and from 0 they wrap to 7, passing over the 8 that has no duration.
  properties.noteType = 0;
  properties.NextNoteType();
  EXPECT_EQ(properties.noteType, 7);
}

// The inverted variants are remembered when their topics arrive, and the later "Pointer" does not
// wipe them. Both 2 and 4 then give 5, while 8 and 10 come back as they are.
TEST_F(ToolProperties, RemembersToolVariants) {
  notifier.Notify("Context.MusicTool", "InvertedTie");
  notifier.Notify("Context.MusicTool", "InvertedSlur");
  notifier.Notify("Context.MusicTool", "Pointer");
  EXPECT_EQ(properties.GetValue(4), 5);
  EXPECT_EQ(properties.GetValue(2), 5);
  EXPECT_EQ(properties.GetValue(6), 7);
  EXPECT_EQ(properties.GetValue(8), 8);
  EXPECT_EQ(properties.GetValue(10), 10);
}

TEST_F(ToolProperties, DivisionsFollowTheNoteValue) {
  context.divisionsMatchNote = true;
  context.ticksPerDivision = 60;
  properties.SetNoteType(8);  // unchanged: nothing to follow
  properties.SetNoteType(3);
  EXPECT_EQ(context.ticksPerDivision, 120);
  // The dotted value lasts 180 ticks, but the divisions follow the plain note value and stay at
  // 120.
  properties.SetDot(1);
  EXPECT_EQ(context.ticksPerDivision, 120);
  // Invalid has no width: the divisions stay.
  properties.SetNoteType(8);
  EXPECT_EQ(context.ticksPerDivision, 120);
  context.divisionsMatchNote = false;
  // This value would give 480; with the flag off the context is left alone.
  properties.SetNoteType(5);
  EXPECT_EQ(context.ticksPerDivision, 120);
}

// The part after the semicolon is optional and reads as true for "1" or "true" in lower case.
// "True" is accepted but means false.
TEST(TimeSigText, ParsesAndRefuses) {
  struct Case {
    const char* text;
    ToolTimeSig expected;
  } good[] = {{"3/4;1", {3, 4, true}},
              {"6/8;true", {6, 8, true}},
              {"4/4", {4, 4, false}},
              {"2/2;0", {2, 2, false}},
              {"5/4;True", {5, 4, false}}};
  for (const auto& c : good) {
    const auto parsed = ParseTimeSigText(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(*parsed, c.expected) << c.text;
    // Writing a parsed value and parsing it again must give the same value, whichever spelling
    // came in.
    EXPECT_EQ(ParseTimeSigText(TimeSigText(*parsed)).value(), *parsed);
  }
  for (const char* bad : {"", "x/4", "3/", "/4", "3/x;1", "99999999999/4"}) {
    const auto parsed = ParseTimeSigText(bad);
    // This has to stop the test, since error() may be read only when there is no value. The last
    // bad text fails because its number does not fit a 32-bit int.
    ASSERT_FALSE(parsed.has_value()) << bad;
    EXPECT_NE(parsed.error().description.find(bad), std::string::npos);
  }
}

}  // namespace
}  // namespace qv::test
