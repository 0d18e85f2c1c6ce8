// The note palette shows the current note-entry choices, made with its buttons or with the
// note-entry keys, for as long as they are in force.

#include <gtest/gtest.h>

#include "qvcore/palettes/notepalettecontroller.h"
#include "qvcore/palettes/palettefixture.h"

namespace qv::test {
namespace {

class NotePaletteShows : public ::testing::Test, public PaletteFixture {
 protected:
  static int StateOf(const PaletteController& palette, int command) {
    for (std::size_t i = 0; i < palette.Buttons().size(); ++i) {
      if (palette.Buttons()[i].commandId == command) return palette.GetButtonState(i);
    }
    return -1;
  }
};

// The note-entry keys change the properties while no palette is current: the note palette
// shows them all the same, and builds its prototype only while current.
TEST_F(NotePaletteShows, NoteButtonsShowTheChoicesWhetherCurrentOrNot) {
  auto& notes = Make<NotePaletteController>();
  properties.SetNoteType(3);
  properties.SetSharpOrFlat(3);
  properties.NextDot();
  EXPECT_EQ(StateOf(notes, 2108), kButtonPressed);
  EXPECT_EQ(StateOf(notes, 2100), kButtonPressed);
  EXPECT_EQ(StateOf(notes, kNoteDotCommand), kButtonPressed);
  EXPECT_EQ(notes.GetPrototype(), nullptr);
  notes.OnBodyClick();
  EXPECT_EQ(StateOf(notes, 2108), kButtonPressed);
  ASSERT_NE(notes.GetPrototype(), nullptr);
  properties.SetNoteType(4);
  EXPECT_EQ(StateOf(notes, 2108), kButtonReleased);
  EXPECT_EQ(StateOf(notes, 2107), kButtonPressed);
  context.SelectTool(kPointerTool);
  EXPECT_EQ(StateOf(notes, 2107), kButtonPressed) << "losing the current place";
  EXPECT_EQ(StateOf(notes, 2100), kButtonPressed) << "the sharp is still in force";
  const auto prototype = notes.GetPrototype();
  properties.SetNoteType(5);
  EXPECT_EQ(StateOf(notes, 2106), kButtonPressed);
  EXPECT_EQ(notes.GetPrototype(), prototype);
  properties.SetSharpOrFlat(1);
  EXPECT_EQ(StateOf(notes, 2100), kButtonReleased);
}

}  // namespace
}  // namespace qv::test
