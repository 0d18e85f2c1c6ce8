// Notes longer than a score file's note record keeps (65,535 ticks, 273 crotchets at 240 a
// crotchet), from a MIDI file: saved as a score and reopened they sound as long as before, in
// the MIDI export and in the JSON export, and the score stays readable by the record's format.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "midiexportfixture.h"
#include "qvcore/io/jsonwriter.h"
#include "qvcore/io/longnotesplit.h"
#include "qvcore/notes/note.h"
#include "support/generatedmidi.h"

namespace qv::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint32_t kCrotchet = 240;

// A note-on and its note-off, of key and velocity, `from` ticks after the event before.
void AppendSound(Bytes& events, std::uint32_t from, std::uint32_t length, std::uint8_t key) {
  AppendVarLen(events, from);
  events.insert(events.end(), {0x90, key, 100});
  AppendVarLen(events, length);
  events.insert(events.end(), {0x80, key, 0});
}

std::vector<HeardNote> AllNotes(const HeardFile& file) {
  std::vector<HeardNote> notes;
  for (const auto& chunk : file.chunks)
    notes.insert(notes.end(), chunk.notes.begin(), chunk.notes.end());
  return notes;
}

class LongNotesTest : public MidiExportFixture {};

TEST_F(LongNotesTest, ALongNoteSavedAsAScoreAndReopenedSoundsAsLongAsBefore) {
  struct Case {
    const char* name;
    std::uint32_t onset;      // ticks
    std::uint32_t crotchets;  // held
    bool repeated;            // the same key once more right after it
  };
  const Case cases[] = {{"C3 held 300 crotchets", 0, 300, false},
                        {"C3 held 10,000 crotchets", 0, 10'000, false},
                        {"off the beat, then the key again", 7, 300, true}};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Bytes events;
    AppendSound(events, row.onset, row.crotchets * kCrotchet, 48);
    if (row.repeated) AppendSound(events, 0, kCrotchet, 48);
    events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
    const auto read = Load(MidiFileOf(0, {events}));
    ASSERT_TRUE(read.song);
    const auto before = AllNotes(Exported(read.song, "before.mid"));
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(before.front().duration, long{row.crotchets} * kCrotchet);

    const auto reopened = SavedAndReopened(*read.song);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(AllNotes(Exported(reopened, "after.mid")), before);
    for (const auto& [key, object] : reopened->GetNoteList()) {
      if (const auto* note = dynamic_cast<const Note*>(object.get())) {
        EXPECT_LE(note->GetDuration(), io::LongNoteSplit::kLongestRecord);
      }
    }
  }
}

TEST_F(LongNotesTest, TheJsonExportKeepsTheWholeLength) {
  Bytes events;
  AppendSound(events, 0, 10'000 * kCrotchet, 48);
  events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
  const auto read = Load(MidiFileOf(0, {events}));
  ASSERT_TRUE(read.song);
  const std::filesystem::path path = folder.path / "long.qvjson";
  ASSERT_TRUE(
      JsonWriter(&context, "Quavermint Solo").SaveFile(read.song, path, 0, 0, true, nullptr));
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("\"duration\":\"2400000\""), std::string::npos) << text.substr(0, 2000);
}

// A tuplet note of 1,000 crotchets sounds two thirds of them: segments written where the note is
// cannot sound that, so the score is not written and the error says which note.
TEST_F(LongNotesTest, ALongNoteTiedNotesCannotSoundIsNotSavedAndNamed) {
  Bytes events;
  AppendSound(events, 0, 1'000 * kCrotchet, 48);
  events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
  const auto read = Load(MidiFileOf(0, {events}));
  ASSERT_TRUE(read.song);
  ASSERT_EQ(read.song->GetNoteList().size(), 1U);
  auto note = std::dynamic_pointer_cast<Note>(read.song->GetNoteList().begin()->second);
  ASSERT_TRUE(note);
  note->SetTripletFlag(1);
  const auto saved = QV2FileWriter(&context, "Quavermint Solo")
                         .SaveBytes(read.song.get(), 0, io::qvw::kSave, true, nullptr);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().kind, ErrorKind::OutOfRange);
  EXPECT_NE(saved.error().description.find("a note of 1000 crotchets in bar 1 of stave"),
            std::string::npos)
      << saved.error().description;
}

// The segments sound the note from its onset to its end, one after the other; a note whose segments
// would need offsets beyond a record's words has none.
TEST(LongNoteSplitTest, SegmentsSoundTheNoteOneAfterAnother) {
  const Tick duration = 300 * 240;
  const auto segments = io::LongNoteSplit::Of(100, duration, 110, 100 + duration - 20, 240);
  ASSERT_TRUE(segments);
  ASSERT_EQ(segments->size(), 2U);
  EXPECT_EQ((*segments)[0], (io::NoteSegment{100, 272 * 240, 10, -10}));
  EXPECT_EQ((*segments)[1], (io::NoteSegment{100 + 272 * 240, 28 * 240, 0, -20}));
  // A tuplet note of 1,000 crotchets sounds two thirds of them: the later segments would start
  // far before where they are written.
  EXPECT_FALSE(io::LongNoteSplit::Of(0, 240'000, 0, 160'000, 240));
}

}  // namespace
}  // namespace qv::test
