/*
 * Exports songs as MIDI and checks the result, either against bytes set out by hand or by reading
 * the file back. The songs come from importing files through the fixture's reader, so a round trip
 * is import, export and second import. NoteRows compares two songs, while SoundingNotes compares
 * two files without going through that reader. Reader and writer work on one context, so a title
 * or a crotchet length set there reaches the export. Each test writes into a folder of its own.
 */
#include "qvcore/io/midifilewriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>

#include "midireaderfixture.h"
#include "paths/testpaths.h"
#include "qvcore/foundation/filter.h"
#include "qvcore/io/midifileblock.h"
#include "qvcore/io/miditrackblock.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/connectorattacher.h"
#include "qvcore/notes/note.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/lyric.h"
#include "support/generatedmidi.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A file that can't be opened reads as empty, and two missing files would compare equal; the tests
// therefore assert that the export succeeded before they read it.
Bytes ReadWrittenBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), {});
}

// Pitch, tick, duration, velocity and channel of every note, sorted.
using NoteRow = std::tuple<Tick, int, Tick, int, int>;
// Sorting makes the comparison independent of the order in which the list holds notes of the same
// tick.
std::vector<NoteRow> NoteRows(const ISong& song) {
  std::vector<NoteRow> rows;
  for (const auto& [key, object] : song.GetNoteList()) {
    const auto note = std::dynamic_pointer_cast<Note>(object);
    if (!note) continue;
    // 255 marks a note without a channel of its own, which takes its track's. Resolving it here
    // lets two songs compare equal when only one of them stores the channel with the note.
    const int channel =
        note->GetChannel() == 255 ? note->GetTrack()->GetChannel() : note->GetChannel();
    rows.emplace_back(note->GetTick(), note->GetMidiPitch(), note->GetDuration(),
                      note->GetVelocity(), channel);
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

class MidiFileWriterTest : public MidiReaderFixture {
 protected:
  // The test's name is part of the folder, so tests running side by side don't touch each other's
  // files. Removing the folder first clears what an interrupted run may have left.
  MidiFileWriterTest() {
    folder = fs::path(::testing::TempDir()) /
             ("qv_midi_writer-" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  ~MidiFileWriterTest() override { fs::remove_all(folder); }
  fs::path folder;
  // Holds a pointer to the context, which belongs to the base class and so is built before the
  // writer and destroyed after it.
  MidiFileWriter writer{&context, "Quavermint Solo"};
};

TEST_F(MidiFileWriterTest, ExportThenImportKeepsEveryNote) {
  // Two parts of a format-0 file on channels 0 and 9 with a key change, a sharp that holds for
  // its bar, and notes ending where the next start.
  const Bytes events = {0x00, 0xFF, 0x59, 0x02, 0x02, 0x00,  // D major
                        0x00, 0x90, 66,   100,  0x00, 0x99, 36,   80,   0x81, 0x70, 0x80,
                        66,   0,    0x00, 0x90, 65,   90,   0x00, 0x89, 36,   0,    0x60,
                        0x80, 65,   0,    0x00, 0x90, 61,   70,   0x83, 0x60, 0x90, 61,
                        0,    0x00, 0x90, 127,  1,    0x01, 0x80, 127,  0};
  // The five notes are 66 and 36 from 0 to 240, 65 from 240 to 336, 61 from 336 to 816 and 127
  // from 816 to 817. The one on 61 is ended by a note-on with velocity 0, the others by note-offs.
  const auto [song, counts, error] = Load(MidiFileOf(0, {events}));
  ASSERT_FALSE(error);
  const auto path = folder / "roundtrip.mid";
  ASSERT_TRUE(writer.SaveFile(song, path, 0, 0, true, nullptr));
  // The reader has been used before and its counts add up, so only the song of this second load is
  // compared.
  const auto [again, againCounts, againError] =
      reader.LoadFile(path, Factory(), 0, 0, false, nullptr);
  ASSERT_FALSE(againError);
  EXPECT_EQ(NoteRows(*again), NoteRows(*song));
  // The fixed number rules out that both songs lost the same notes.
  EXPECT_EQ(NoteRows(*again).size(), 5u);
}

// The clef types of the song's staves, in the order of its key-signature list.
std::vector<int> ClefTypes(const ISong& song) {
  // Clefs share the list with the key signatures, hence the cast; with two staves and no clef
  // change the result has one entry for each stave.
  std::vector<int> types;
  for (const auto& [key, object] : song.GetKeySigList()) {
    if (const auto clef = std::dynamic_pointer_cast<Clef>(object)) {
      types.push_back(clef->GetClefType());
    }
  }
  return types;
}

// A left hand below middle C is read into a bass clef unless the setting says otherwise; the
// clef is how the notes are shown, so the song exports the same bytes either way.
TEST_F(MidiFileWriterTest, ALowStaveTakesTheBassClefAndExportsAsBefore) {
  // Two equal notes of 96 ticks (0x60), so the average pitch of the stave is the key itself.
  auto twoNotes = [](std::uint8_t key) {
    return Bytes{0x00, 0x90, key, 64, 0x60, 0x80, key, 0, 0x00, 0x90, key, 64, 0x60, 0x80, key, 0};
  };
  const Bytes file = MidiFileOf(1, {twoNotes(72), twoNotes(43)});
  // With no setting given the low stave is changed, so this load shows the default.
  LoadConfig("");
  const auto [bass, bassCounts, bassError] = Load(file);
  ASSERT_FALSE(bassError);
  LoadConfig("[MidiFile]\nChangeClefIfMoreLowNotesThanHigh = false\n");
  const auto [treble, trebleCounts, trebleError] = Load(file);
  ASSERT_FALSE(trebleError);
  // Key 72 keeps the treble clef, type 0, and 43 gets the bass clef, type 1.
  EXPECT_EQ(ClefTypes(*bass), (std::vector<int>{0, 1}));
  EXPECT_EQ(ClefTypes(*treble), (std::vector<int>{0, 0}));

  ASSERT_TRUE(writer.SaveFile(bass, folder / "bass.mid", 0, 0, true, nullptr));
  ASSERT_TRUE(writer.SaveFile(treble, folder / "treble.mid", 0, 0, true, nullptr));
  EXPECT_EQ(ReadWrittenBytes(folder / "bass.mid"), ReadWrittenBytes(folder / "treble.mid"));
  EXPECT_EQ(NoteRows(*bass), NoteRows(*treble));
}

// The notes a file sounds, read with the test's own scanner: start, key, channel, velocity and
// length, in ticks of 240 a crotchet.
std::vector<std::tuple<long, int, int, int, long>> SoundingNotes(const Bytes& bytes) {
  std::vector<std::tuple<long, int, int, int, long>> notes;
  MidiFileBlock file;
  // Bytes that don't open as MIDI give an empty list, not a failure, so a caller has to compare
  // with something that isn't empty.
  if (!file.OpenBytes(bytes)) return notes;
  // A division of 480 gives 0.5, so files with different divisions can be compared tick by tick.
  const double scale = 240.0 / file.GetDivision();
  for (std::size_t index = 0; index < file.GetChunks().size(); ++index) {
    MidiTrackBlock track;
    if (!track.Select(file, static_cast<std::uint16_t>(index))) continue;
    // Start and velocity of the sounding notes, kept for channel and key together, oldest first.
    std::map<int, std::vector<std::pair<long, int>>> open;
    long time = 0;
    while (true) {
      auto event = track.ReadEvent();
      // Two ways out: the read failed, or there is no further event in the chunk.
      if (!event || !*event) break;
      // Added before the kind is looked at, because the events passed over below move the time on
      // as well.
      time += (*event)->delta;
      const auto kind = (*event)->status & 0xF0;
      if ((*event)->kind != MidiEvent::kChannel || (kind != 0x80 && kind != 0x90)) continue;
      const int key = ((*event)->status & 0x0F) * 128 + (*event)->data[0];
      if (kind == 0x90 && (*event)->data[1] > 0) {
        open[key].emplace_back(time, (*event)->data[1]);
      } else if (!open[key].empty()) {
        // When a key is struck again before its end, the first end closes the oldest note.
        const auto [start, velocity] = open[key].front();
        open[key].erase(open[key].begin());
        // The length is taken between the rounded ends, not rounded by itself: at division 480 a
        // note from 3 to 483 runs from 2 to 242 and lasts 240.
        notes.emplace_back(std::lround(start * scale), key % 128, key / 128, velocity,
                           std::lround(time * scale) - std::lround(start * scale));
      }
    }
  }
  std::sort(notes.begin(), notes.end());
  return notes;
}

TEST_F(MidiFileWriterTest, RealFilesRoundTrip) {
  const fs::path data = qv::test::TestDataDir() / "midi";
  LoadConfig("[Limits]\nLowestPitch = 0\nHighestPitch = 180\n");
  for (const char* name :
       {"music21/test13.mid", "note-seq/melody.mid", "tonejs-midi/bach/bwv-846.mid",
        "pretty-midi/example.mid", "note-seq/english3.mid"}) {
    SCOPED_TRACE(name);
    // A file that isn't in the test data is passed over without a failure.
    if (!fs::exists(data / name)) continue;
    const auto [song, counts, error] =
        reader.LoadFile(data / name, Factory(), 0, 0, false, nullptr);
    ASSERT_FALSE(error);
    const auto path = folder / "real.mid";
    ASSERT_TRUE(writer.SaveFile(song, path, 0, 0, true, nullptr));
    // The original is scanned directly, so a note lost in either the import or the export shows up
    // as a difference.
    const auto before = SoundingNotes(ReadWrittenBytes(data / name));
    const auto after = SoundingNotes(ReadWrittenBytes(path));
    // Must stop the test on a difference, as the mismatch below walks the second list as far as
    // the first one goes.
    ASSERT_EQ(after.size(), before.size());
    const auto differs = std::mismatch(after.begin(), after.end(), before.begin());
    // The message is put together only when the check fails, so the end position is never
    // dereferenced.
    EXPECT_TRUE(differs.first == after.end())
        << "first difference at note " << (differs.first - after.begin()) << ": key "
        << std::get<1>(*differs.first) << " for " << std::get<1>(*differs.second) << " at "
        << std::get<0>(*differs.second);
  }
}

// A tie chain sounds as one note while the gaps stay within the tolerance (2 ticks); past it the
// chain stops and the next note sounds by itself instead of vanishing. The gap itself is not
// added: the chain lasts the sum of its notes.
TEST_F(MidiFileWriterTest, TiedNotesSoundAsOneUnlessTheGapIsTooWide) {
  const struct {
    std::uint8_t gap;
    std::vector<std::tuple<long, int, int, int, long>> sounding;
  } rows[] = {{1, {{0, 60, 0, 100, 480}}}, {3, {{0, 60, 0, 100, 240}, {243, 60, 0, 100, 240}}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.gap));
    // The delta 81 70 is 240, so the second note starts at 240 plus the gap: at 241 in the first
    // row and at 243 in the second.
    const Bytes events = {0x00,    0x90, 60, 100, 0x81, 0x70, 0x80, 60, 0,
                          row.gap, 0x90, 60, 100, 0x81, 0x70, 0x80, 60, 0};
    auto [song, counts, error] = Load(MidiFileOf(1, {events}));
    ASSERT_FALSE(error);
    std::vector<std::shared_ptr<Note>> notes;
    for (const auto& [key, object] : song->GetNoteList()) {
      if (auto note = std::dynamic_pointer_cast<Note>(object)) notes.push_back(note);
    }
    ASSERT_EQ(notes.size(), 2u);
    ASSERT_TRUE(ConnectorAttacher(*notes[0]).AddTie(notes[1], [](int) { return true; }));
    // The tie is made from the first note, but the second must know of it too.
    ASSERT_TRUE(notes[1]->GetTieLeft());
    ASSERT_TRUE(writer.SaveFile(song, folder / "tied.mid", 0, 0, true, nullptr));
    EXPECT_EQ(SoundingNotes(ReadWrittenBytes(folder / "tied.mid")), row.sounding);
  }
}

TEST_F(MidiFileWriterTest, ConductorTrackAndEventsAsBytes) {
  // Format 1: a conductor with a key signature and a time signature at tick 0 and tempo 120, then
  // a track with a system-exclusive event and one note.
  const Bytes conductor = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x58, 0x04,
                           3,    2,    24,   8,    0x00, 0xFF, 0x59, 0x02, 0x01, 0x00};
  // The system-exclusive event has three data bytes and no closing F7. The note is on channel 3,
  // lasts 240 ticks and is released with velocity 64.
  const Bytes music = {0x00, 0xF0, 0x03, 0x43, 0x10, 0x4C, 0x00, 0x93,
                       60,   100,  0x81, 0x70, 0x83, 60,   64};
  auto [song, counts, error] = Load(MidiFileOf(1, {conductor, music}));
  ASSERT_FALSE(error);
  // Title and composer are set on the context after the load, and the writer takes them from
  // there.
  context.SetSongTitle("T");
  context.SetComposer("C");
  const auto path = folder / "bytes.mid";
  ASSERT_TRUE(writer.SaveFile(song, path, 0, 0, true, nullptr));
  // The title text counts its closing zero, 5 + 1 = 6, while the track name is written without
  // one, 9 for "track_1_0". The added F7 raises the system-exclusive length from 3 to 4. The
  // note-off carries the note's own velocity 100, not the 64 that was read.
  const Bytes expected = MidiFileOf(
      1,
      {{0x00, 0xFF, 0x02, 0x01, 0x00,                                // empty copyright: a zero byte
        0x00, 0xFF, 0x03, 0x06, 'T',  ' ',  ';',  ' ',  'C',  0x00,  // title ; composer
        0x00, 0xFF, 0x59, 0x02, 0x01, 0x00,                          // key before time and tempo
        0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x58,
        0x04, 3,    2,    24,   8,    0x00, 0xFF, 0x2F, 0x00},
       {0x00, 0xFF, 0x03, 0x09, 't',  'r',  'a',  'c', 'k', '_', '1', '_', '0',  // the track's name
        0x00, 0xFF, 0x04, 0x00,                                                  // instrument
        0x00, 0xC3, 0x00, 0x00, 0xB3, 7,    100,             // program, the General MIDI volume
        0x00, 0xF0, 0x04, 0x43, 0x10, 0x4C, 0xF7,            // F7 appended
        0x00, 0x93, 60,   100,  0x81, 0x70, 0x83, 60,  100,  // the channel has its program
        0x00, 0xFF, 0x2F, 0x00}},
      240);
  const Bytes written = ReadWrittenBytes(path);
  // Given both ends, the comparison stops at the shorter file; if one file is merely cut short,
  // the offset shown is its length.
  const auto differs =
      std::mismatch(written.begin(), written.end(), expected.begin(), expected.end());
  EXPECT_EQ(written, expected) << "first difference at offset "
                               << (differs.first - written.begin());
}

TEST_F(MidiFileWriterTest, HiddenTracksAreLeftOutAndExportsRepeat) {
  const Bytes note = {0x00, 0x90, 60, 1, 0x01, 0x80, 60, 0, 0x00, 0x90, 60, 1,
                      0x00, 0x90, 64, 1, 0x01, 0x80, 64, 0, 0x00, 0x80, 60, 0};
  auto [song, counts, error] = Load(MidiFileOf(1, {note, note, note}));
  ASSERT_FALSE(error);
  ASSERT_EQ(song->GetTracks().size(), 3u);
  // The middle track is hidden, so the ones kept don't follow each other in the song.
  song->GetTracks()[1]->SetHidden(true);
  ASSERT_TRUE(writer.SaveFile(song, folder / "a.mid", 0, 0, true, nullptr));
  // The same writer runs twice, so anything it kept from the first export would show as a
  // difference.
  ASSERT_TRUE(writer.SaveFile(song, folder / "b.mid", 0, 0, true, nullptr));
  const Bytes first = ReadWrittenBytes(folder / "a.mid");
  EXPECT_EQ(first, ReadWrittenBytes(folder / "b.mid"));
  MidiFileBlock block;
  ASSERT_TRUE(block.OpenBytes(first));
  // Three tracks are the conductor and the two visible parts; with the hidden one there would be
  // four.
  EXPECT_EQ(block.GetTrackCount(), 3u);
  // The number in the header has to agree with the chunks that are really there.
  EXPECT_EQ(block.GetChunks().size(), 3u);
}

TEST_F(MidiFileWriterTest, FailedExportReportsFailureAndLeavesTheOldFile) {
  auto [song, counts, error] = Load(MidiFileOf(1, {{0x00, 0x90, 60, 1, 0x01, 0x80, 60, 0}}));
  ASSERT_FALSE(error);
  // The writer doesn't create a missing folder; it returns false.
  EXPECT_FALSE(writer.SaveFile(song, folder / "missing" / "x.mid", 0, 0, true, nullptr));
  EXPECT_FALSE(fs::exists(folder / "missing"));
  // A null song is answered with false as well, not with a crash.
  EXPECT_FALSE(writer.SaveFile(nullptr, folder / "none.mid", 0, 0, true, nullptr));
  // Comes last because it changes the context for the rest of the test. A crotchet of zero ticks
  // must be refused without leaving a file behind.
  context.crotchetDuration = 0;
  EXPECT_FALSE(writer.SaveFile(song, folder / "zero.mid", 0, 0, true, nullptr));
  EXPECT_FALSE(fs::exists(folder / "zero.mid"));
}

TEST_F(MidiFileWriterTest, LyricsAreWrittenAsLyricEventsWithATerminatingZero) {
  // "la" falls on the start of the note at 0 and "loo" on 120 (0x78), in the middle of it.
  const Bytes events = {0x00, 0x90, 60,   100, 0x00, 0xFF, 0x05, 0x02, 'l', 'a', 0x78,
                        0xFF, 0x05, 0x03, 'l', 'o',  'o',  0x78, 0x80, 60,  0};
  const auto [song, counts, error] = Load(MidiFileOf(0, {events}));
  ASSERT_FALSE(error);
  const auto path = folder / "lyrics.mid";
  ASSERT_TRUE(writer.SaveFile(song, path, 0, 0, true, nullptr));
  const Bytes written = ReadWrittenBytes(path);
  // The length counts the zero at the end, so the two letters are written as 3.
  const Bytes la{0xFF, 0x05, 0x03, 'l', 'a', 0};
  const Bytes loo{0xFF, 0x05, 0x04, 'l', 'o', 'o', 0};
  // Searches the whole file, so only the event itself is checked here; the position follows from
  // the second import below.
  EXPECT_NE(std::search(written.begin(), written.end(), la.begin(), la.end()), written.end());
  EXPECT_NE(std::search(written.begin(), written.end(), loo.begin(), loo.end()), written.end());
  const auto [again, againCounts, againError] =
      reader.LoadFile(path, Factory(), 0, 0, false, nullptr);
  ASSERT_FALSE(againError);
  std::vector<std::pair<Tick, std::string>> texts;
  for (const auto& [key, object] : again->GetNoteList()) {
    if (const auto lyric = std::dynamic_pointer_cast<Lyric>(object))
      texts.emplace_back(lyric->GetTick(), lyric->GetText());
  }
  // The closing zero is dropped again on import, so a second round trip starts from the same
  // texts.
  EXPECT_EQ(texts, (std::vector<std::pair<Tick, std::string>>{{0, "la"}, {120, "loo"}}));

  Filter noLyrics;
  noLyrics.flags.reset(static_cast<std::size_t>(FilterBit::Lyrics));
  // The filter works on export too: the song still holds its lyrics, but the file gets none of the
  // first one's bytes.
  ASSERT_TRUE(writer.SaveFile(song, folder / "none.mid", 0, 0, true, &noLyrics));
  const Bytes without = ReadWrittenBytes(folder / "none.mid");
  EXPECT_EQ(std::search(without.begin(), without.end(), la.begin(), la.end()), without.end());
}

}  // namespace
}  // namespace qv::test
