/*
 * Drives a note through typed edits and checks what is applied and what is refused. Edits enter
 * through EditSelected, with a record of dialog fields, or through SetTick and SetPitch, which
 * take separate texts. The helpers build a record that leaves the note alone apart from the field
 * under test. The refusal tests make a new note for each row, compare the error text and then
 * check that the note still has its starting values.
 */
#include "qvcore/notes/basenoteimpl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "notefixture.h"
#include "qvcore/records/editselectedargs.h"

namespace qv::test {
namespace {

using BaseNoteTest = NoteFixture;

// Puts the multiple-values mark in the six text fields for place, track, stave, channel and pitch,
// so that an edit passes over them. The other fields of the record keep their defaults.
records::EditSelectedArgs Unchanged() {
  records::EditSelectedArgs args;
  // The list holds pointers into args, so the loop writes the fields themselves and not copies of
  // them.
  for (auto* field : {&args.position, &args.trackName, &args.staveName, &args.channel, &args.octave,
                      &args.noteName}) {
    *field = records::kMultipleValues;
  }
  return args;
}

records::EditSelectedArgs WithPosition(std::string position) {
  auto args = Unchanged();
  args.position = std::move(position);
  return args;
}

// Typed numbers whose result lies beyond 32 bits or outside the MIDI notes: each is refused
// with the error its kind of text gives, and the note keeps its place, pitch and channel.
TEST_F(BaseNoteTest, TypedNumbersBeyondTheirRangeAreRefusedAndChangeNothing) {
  struct Row {
    const char* name;
    std::function<Expected<void>(Note&)> edit;
    const char* error;
  };
  // Some sums pass 32 bits narrowly, such as tick 100 plus 2147483647, others widely, such as beat
  // 999999999 at 240 ticks a beat. SetTick and SetPitch quote their two texts joined by a space,
  // so an empty text leaves a space at the start or end of the quote.
  const Row rows[] = {
      {"bar offset at the last bar",
       [](Note& n) { return n.EditSelected(WithPosition("+2147483647")); },
       "position out of range: \"+2147483647\""},
      {"tick offset at tick 100",
       [](Note& n) { return n.EditSelected(WithPosition("+0:0:2147483647")); },
       "position out of range: \"+0:0:2147483647\""},
      {"beat of a position", [](Note& n) { return n.EditSelected(WithPosition("1:999999999:0")); },
       "position out of range: \"1:999999999:0\""},
      {"beat text", [](Note& n) { return n.SetTick("1", "9999999:0"); },
       "position out of range: \"1 9999999:0\""},
      {"relative bar text", [](Note& n) { return n.SetTick("+2147483647", ""); },
       "position out of range: \"+2147483647 \""},
      {"octave", [](Note& n) { return n.SetPitch("999999999", "C", 1); },
       "pitch out of range: \"999999999 C\""},
      {"octave change", [](Note& n) { return n.SetPitch("+999999999", "", 1); },
       "pitch out of range: \"+999999999 \""},
      {"note name change", [](Note& n) { return n.SetPitch("", "+2147483647", 1); },
       "pitch out of range: \" +2147483647\""},
      {"channel change",
       [](Note& n) {
         // The typed number itself still fits in 32 bits; it is the sum with channel 3 that does
         // not.
         auto args = Unchanged();
         args.channel = "+2147483647";
         return n.EditSelected(args);
       },
       "channel out of range: \"+2147483647\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The relative rows add to these starting values, so a note changed by an earlier row would
    // spoil the next one.
    const auto note = AddNote(100, 35, 240, 64);
    note->SetChannel(3);
    const auto result = row.edit(*note);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().description, row.error);
    EXPECT_EQ(note->GetTick(), 100);
    EXPECT_EQ(note->GetPitch(), 35);
    EXPECT_EQ(note->GetChannel(), 3);
  }
}

// A text the Edit Selected Notes dialog cannot read is refused in the dialog's own words,
// naming the field and what it wanted; a long text is cut in the message. Nothing changes.
TEST_F(BaseNoteTest, TextsThatAreNoNumberAreRefusedNamingTheirField) {
  struct Row {
    const char* name;
    std::string records::EditSelectedArgs::*field;
    std::string_view typed;
    const char* error;
  };
  using A = records::EditSelectedArgs;
  // Three hundred sevens and a final x show that leading digits do not make a text a number. The
  // string has to outlive the rows, which hold only a view of it.
  std::string longText(301, '7');
  longText.back() = 'x';
  const Row rows[] = {
      {"horizontal offset", &A::horizontalOffset, "1,5",
       "Horizontal offset \"1,5\" is not a number."},
      {"play start offset", &A::playStartOffset, "soon",
       "Play start offset \"soon\" is not a whole number of ticks."},
      {"duration offset", &A::durationOffset, "x",
       "Duration offset \"x\" is not a whole number of ticks."},
      {"duration", &A::duration, "long",
       "Duration \"long\" is not a note length or a number of ticks."},
      {"a long text", &A::horizontalOffset, longText,
       "Horizontal offset \"7777777777777777777777777777777777777777...\" is not a number."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto note = AddNote(100, 35, 240, 64);
    auto args = Unchanged();
    args.*row.field = std::string(row.typed);
    const auto result = note->EditSelected(args);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().description, row.error);
    EXPECT_EQ(note->GetDuration(), 240);
    EXPECT_EQ(note->GetVelocity(), 64);
  }
}

// The edits build on one another. Tick 100 plus 20 is 120; bar 2 starts at 960, its beat 3 lies
// 480 further, and 10 ticks make 1450. Pitches count scale steps, seven to an octave, so D of
// octave 5 is 43 and an octave down is 36. Channel 3 plus 2 is 5.
TEST_F(BaseNoteTest, TypedNumbersWithinRangeStillApply) {
  const auto note = AddNote(100, 35, 240, 64);
  ASSERT_TRUE(note->EditSelected(WithPosition("+0:0:20")));
  EXPECT_EQ(note->GetTick(), 120);
  ASSERT_TRUE(note->SetTick("2", "3:10"));
  EXPECT_EQ(note->GetTick(), 960 + 480 + 10);
  ASSERT_TRUE(note->SetPitch("5", "D", 1));
  EXPECT_EQ(note->GetPitch(), 43);
  ASSERT_TRUE(note->SetPitch("-1", "", 1));
  EXPECT_EQ(note->GetPitch(), 36);
  auto args = Unchanged();
  args.channel = "+2";
  note->SetChannel(3);
  ASSERT_TRUE(note->EditSelected(args));
  EXPECT_EQ(note->GetChannel(), 5);
}

}  // namespace
}  // namespace qv::test
