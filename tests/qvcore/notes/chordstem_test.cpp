// The stem of a chord: its flag hangs from the note farthest along the stem among the notes
// of its value, and the stem reaches past every head of the chord on it, however many notes
// share the stem.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "qvcore/notes/chordnotes.h"
#include "qvcore/notes/note.h"
#include "qvcore/records/displaysettings.h"
#include "support/handmadepage.h"
#include "support/writtensong.h"

namespace qv::test {
namespace {

constexpr Tick kCrotchet = 240;
constexpr Tick kQuaver = kCrotchet / 2;
constexpr std::uint16_t kVelocity = 80;

class ChordStemInk : public PageTest {
 protected:
  ChordStemInk() {
    context.headWidth = 12;
    context.displaySettings = &displaySettings;
  }

  std::shared_ptr<Note> AddChordNote(Tick tick, int pitch, Tick duration, Orientation stem) {
    NoteFields fields = NoteFieldsOf(nullptr, upper, tick, pitch, duration, kVelocity);
    fields.orientation = stem;
    auto note = MakeNote(&context, song, &notifier, &undoManager, std::move(fields));
    song->AddToList(note);
    return note;
  }

  // The flag's box of the note in the chord, which follows its head's when it has one (no
  // sign, tie or beam here).
  static std::optional<Note::InkBox> FlagOf(const Note& note, const ChordNotes& chord) {
    const auto boxes = note.GetInkBoxes(chord);
    if (boxes.size() < 2) return std::nullopt;
    return boxes[1];
  }

  records::DisplaySettings displaySettings;
};

TEST_F(ChordStemInk, OnlyTheNoteFarthestAlongAStemOfItsValueCarriesTheFlag) {
  struct Head {
    int pitch;
    Tick duration;
  };
  const struct {
    const char* name;
    Orientation stem;
    std::vector<Head> heads;
    std::size_t flagged;  // the place of the note with the flag
    int flagLow;          // the steps of its flag about its own step
    int flagHigh;
  } rows[] = {
      // A quaver's up stem is 7 half gaps long; its flag comes down to a step above the head.
      {"six quavers, stems up",
       Orientation::Up,
       {{30, kQuaver}, {32, kQuaver}, {34, kQuaver}, {36, kQuaver}, {38, kQuaver}, {40, kQuaver}},
       5,
       1,
       8},
      // A down stem is 8 half gaps long; its flag comes up to two steps below the head.
      {"six quavers, stems down",
       Orientation::Down,
       {{30, kQuaver}, {32, kQuaver}, {34, kQuaver}, {36, kQuaver}, {38, kQuaver}, {40, kQuaver}},
       0,
       -9,
       -2},
      // The crotchet above takes the stem four steps further; the quavers' flag goes with it.
      {"five quavers under a crotchet, stems up",
       Orientation::Up,
       {{30, kQuaver}, {32, kQuaver}, {34, kQuaver}, {36, kQuaver}, {38, kQuaver}, {42, kCrotchet}},
       4,
       5,
       12},
  };
  Tick tick = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::shared_ptr<Note>> notes;
    for (const Head& head : row.heads) {
      notes.push_back(AddChordNote(tick, head.pitch, head.duration, row.stem));
    }
    // One chord for all its notes, as the layout reads them.
    const ChordNotes chord = ChordNotes::Around(*notes.front());
    for (std::size_t place = 0; place < notes.size(); ++place) {
      SCOPED_TRACE(place);
      const auto flag = FlagOf(*notes[place], chord);
      if (place != row.flagged) {
        EXPECT_FALSE(flag.has_value());
        continue;
      }
      ASSERT_TRUE(flag.has_value());
      EXPECT_EQ(flag->low, row.flagLow);
      EXPECT_EQ(flag->high, row.flagHigh);
    }
    tick += 4 * kCrotchet;
  }
}

}  // namespace
}  // namespace qv::test
