/*
 * Imports small MIDI files built byte by byte and checks the song, the counts by kind and the
 * error that come back together. Meta and Join assemble a track's events, MidiFileOf puts them
 * into a file, and Load passes it to the fixture's reader. All then picks the objects of one class
 * out of the song's mixed lists. Options go in through LoadConfig before the load they are meant
 * for. The tests check the error first, since a refused file has no song to look into.
 */
#include "qvcore/io/midifilereader.h"

#include <gtest/gtest.h>

#include "midireaderfixture.h"
#include "qvcore/foundation/filter.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/io/midifileblock.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/note.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/lyric.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timesig.h"
#include "support/generatedmidi.h"

namespace qv::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds one meta event, for example 00 FF 05 02 6C 61 for a lyric "la". Delta and length are
// written as single bytes, so both must stay at 127 or below to be valid variable-length numbers.
Bytes Meta(std::uint8_t type, const std::string& text, std::uint8_t delta = 0) {
  Bytes out{delta, 0xFF, type, static_cast<std::uint8_t>(text.size())};
  for (const char c : text) out.push_back(static_cast<std::uint8_t>(c));
  return out;
}

// The parts are put end to end unchanged, so each must begin with its own delta.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Keeps the order of the list and passes over objects of other classes. It is needed because the
// lists are mixed: clefs, for one, are found in the key-signature list.
template <typename T>
std::vector<std::shared_ptr<T>> All(const OrderedObjectList& list) {
  std::vector<std::shared_ptr<T>> found;
  for (const auto& [key, object] : list) {
    if (auto typed = std::dynamic_pointer_cast<T>(object)) found.push_back(typed);
  }
  return found;
}

class MidiFileReaderTest : public MidiReaderFixture {};

TEST_F(MidiFileReaderTest, FormatZeroSplitsChannelsIntoTracksAndKeepsTheUsedOnes) {
  // Both options are off so that the slots of silent channels can be looked at as well.
  LoadConfig("[MidiFile]\nDeleteEmptyTracks = false\nDeleteEmptyStaves = false\n");
  // Two notes start at tick 0 on channels 0 and 9 and end at 120 (0x78). The two program changes
  // on channel 9 come only after that.
  const Bytes events = Join({Meta(0x03, "Song ; Writer"),
                             Bytes{0x00, 0x90, 60,   100, 0x00, 0x99, 36,   90, 0x78, 0x80, 60,
                                   0,    0x00, 0x89, 36,  0,    0x00, 0xC9, 5,  0x00, 0xC9, 7},
                             Meta(0x2F, "")});
  const auto [song, counts, error] = Load(MidiFileOf(0, {events}));
  ASSERT_FALSE(error);
  ASSERT_EQ(song->GetTracks().size(), 16u);
  // The sequence name is split at the semicolon into title and composer; the title with the slot
  // number names the tracks and staves.
  EXPECT_EQ(song->GetTracks()[0]->GetName(), "Song_0");
  EXPECT_EQ(song->GetStaves()[15]->GetName(), "Song_15");
  EXPECT_EQ(song->GetDocument().title, "Song");
  EXPECT_EQ(song->GetDocument().composer, "Writer");
  EXPECT_EQ(context.GetSongTitle(), "Untitled Composition") << "taken only with the song";
  EXPECT_EQ(song->GetTracks()[9]->GetChannel(), 9);
  EXPECT_EQ(song->GetTracks()[3]->GetChannel(), 3);  // unused slots take their own channel
  EXPECT_EQ(song->GetTracks()[9]->GetColour(), 9u);  // two slots sound: one colour each
  EXPECT_EQ(song->GetTracks()[9]->GetPatch(),
            0);  // its notes' program: the changes come after them
  EXPECT_EQ(counts.at("Note"), 2u);
  EXPECT_EQ(counts.at("Track"), 16u);
  EXPECT_EQ(counts.at("Stave"), 16u);
}

TEST_F(MidiFileReaderTest, EmptyTracksAndStavesGoAndNotesStay) {
  // Tempo bytes 07 A1 20 are 500000 microseconds a crotchet, which makes 120 a minute. In the key
  // signature FE is -2, two flats, and 01 means minor.
  const Bytes conductor =
      Join({Meta(0x03, "Conductor"), Bytes{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},
            Bytes{0x00, 0xFF, 0x59, 0x02, 0xFE, 0x01}});
  const Bytes three = {0x00, 0x90, 60, 100, 0x10, 0x80, 60, 0,   0x00, 0x90, 62, 100,
                       0x10, 0x80, 62, 0,   0x00, 0x90, 64, 100, 0x10, 0x80, 64, 0};
  const auto [song, counts, error] =
      Load(MidiFileOf(1, {conductor, Join({Meta(0x03, "Bass line"), three})}));
  ASSERT_FALSE(error);
  ASSERT_EQ(song->GetTracks().size(), 1u)
      << "a track of three notes is kept, the silent conductor goes";
  ASSERT_EQ(song->GetStaves().size(), 1u);
  // The bass line came from the second chunk, but once the conductor's stave is gone the remaining
  // one is numbered 0.
  EXPECT_EQ(song->GetStaves()[0]->GetStaveNumber(), 0);
  EXPECT_EQ(song->GetTracks()[0]->GetName(), "Bass line");
  EXPECT_EQ(counts.at("Note"), 3u);
  EXPECT_EQ(All<Note>(song->GetNoteList()).size(), 3u);
  const auto keys = All<KeySig>(song->GetKeySigList());
  // Keys are picked by stave, so exactly one may belong to the stave that stayed.
  std::vector<std::shared_ptr<KeySig>> onStave;
  for (const auto& key : keys) {
    if (key->GetStave() == song->GetStaves()[0]) onStave.push_back(key);
  }
  ASSERT_EQ(onStave.size(), 1u) << "the conductor's key replaced the opening C major";
  // Two flats give index -2 + 8 = 6, and the 1 is the minor flag from the file.
  EXPECT_EQ(onStave[0]->GetKeySigDetails(), (KeySigDetails{6, 1}));
  ASSERT_EQ(All<Tempo>(song->GetGlobalsList()).size(), 1u);
  EXPECT_EQ(All<Tempo>(song->GetGlobalsList())[0]->GetTempo(), 120);
}

// Chunks with nothing before their end are counted like any other; whether their tracks and
// staves stay is the options' choice, and the first chunk's keys still reach every stave.
TEST_F(MidiFileReaderTest, EmptyChunksAreCountedAndGoWhenEmptyTracksAndStavesGo) {
  // The delta 83 60 is 3 * 128 + 96 = 480, so the second key change falls at tick 480.
  const Bytes conductor = {0x00, 0xFF, 0x59, 0x02, 0x02, 0x00,         // D major
                           0x83, 0x60, 0xFF, 0x59, 0x02, 0xFD, 0x00};  // E flat at 480
  const Bytes melody =
      Join({Meta(0x03, "Melody"), Bytes{0x00, 0x90, 60, 100, 0x10, 0x80, 60, 0}, Meta(0x2F, "")});
  const Bytes endOnly = Meta(0x2F, "", 0x40);
  const auto file = MidiFileOf(1, {conductor, endOnly, melody, Bytes{}, endOnly});
  struct Row {
    const char* settings;
    std::vector<std::string> tracks;
  };
  // Keeping only the empty staves leaves the same track list as the defaults; the unnamed tracks
  // show up once both options are off, named after their chunk number.
  const std::vector<Row> rows{
      {"", {"Melody"}},
      {"[MidiFile]\nDeleteEmptyStaves = false\n", {"Melody"}},
      {"[MidiFile]\nDeleteEmptyTracks = false\nDeleteEmptyStaves = false\n",
       {"track_0_0", "track_1_0", "Melody", "track_3_0", "track_4_0"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.settings);
    LoadConfig(row.settings);
    MidiFileReader fresh(&context, "Quavermint Solo");  // a reader's counts add up
    const auto [song, counts, error] = fresh.LoadBytes(file, "test.mid", Factory(), 0, nullptr);
    ASSERT_FALSE(error);
    // The counts cover the five chunks as read, also in the rows where a single track is left.
    EXPECT_EQ(counts.at("Track"), 5u);
    EXPECT_EQ(counts.at("Stave"), 5u);
    std::vector<std::string> tracks;
    for (const auto& track : song->GetTracks()) tracks.push_back(track->GetName());
    EXPECT_EQ(tracks, row.tracks);
    const auto& staves = song->GetStaves();
    // Without this check an empty stave list would skip the loop below and pass.
    ASSERT_FALSE(staves.empty());
    for (std::size_t n = 0; n < staves.size(); ++n) {
      EXPECT_EQ(staves[n]->GetStaveNumber(), static_cast<int>(n));
      std::vector<std::pair<Tick, int>> keys;
      for (const auto& key : All<KeySig>(song->GetKeySigList())) {
        if (key->GetStave() == staves[n]) {
          keys.emplace_back(key->GetTick(), key->GetKeySigDetails().keySigType);
        }
      }
      // D major has two sharps, 2 + 8 = 10, and E flat three flats, -3 + 8 = 5. A stave that
      // doesn't belong to the conductor must carry both changes too.
      EXPECT_EQ(keys, (std::vector<std::pair<Tick, int>>{{0, 10}, {480, 5}}))
          << staves[n]->GetName();
    }
  }
}

TEST_F(MidiFileReaderTest, KeyIndexFromSharpsAndFlats) {
  // The index is the number of sharps plus 8, flats counting as negative: -7 gives 1, 0 gives 8
  // and 7 gives 15. A value below the range, -8, is held at 1.
  const struct {
    int sf;
    int keyIndex;
  } rows[] = {{-7, 1}, {0, 8}, {7, 15}, {-8, 1}, {-2, 6}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.sf);
    EXPECT_EQ(MidiFileReader::KeySigFromMeta(static_cast<std::int8_t>(row.sf), 0).first,
              row.keyIndex);
  }
  EXPECT_TRUE(MidiFileReader::KeySigFromMeta(0, 1).second);
}

TEST_F(MidiFileReaderTest, TicksScaleByTheDivisionAndRoundHalvesAway) {
  // Division 480 against a crotchet of 240: total 3 lands at 1.5, rounded to 2; a start tick of
  // 960 moves every event by 960.
  const Bytes events = {0x03, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0};
  const auto [song, counts, error] = Load(MidiFileOf(1, {events}, 480), 960);
  ASSERT_FALSE(error);
  const auto notes = All<Note>(song->GetNoteList());
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0]->GetTick(), 962);
  // The note ends at total 483, which is 241.5 and rounds to 242; less the start at 2 this leaves
  // 240, the same as half of 480.
  EXPECT_EQ(notes[0]->GetDuration(), 240);
}

TEST_F(MidiFileReaderTest, VolumeAtTheStartSetsTheTrackAndLaterMakesAnEvent) {
  // Controller 7 is the channel volume: 100 at tick 0, then 90 at tick 1, before the note starts.
  const Bytes events = {0x00, 0xB0, 7,  100, 0x01, 0xB0, 7,  90,
                        0x00, 0x90, 60, 1,   0x01, 0x80, 60, 0};
  const auto [song, counts, error] = Load(MidiFileOf(1, {events}));
  ASSERT_FALSE(error);
  EXPECT_EQ(song->GetTracks()[0]->GetVelocity(), 100);
  // Both changes are counted, although the first one only sets the track and puts no event in the
  // note list.
  EXPECT_EQ(counts.at("ControlChange"), 2u);
  std::size_t events7 = 0;
  for (const auto& [key, object] : song->GetNoteList()) {
    if (object->GetObjectType() == static_cast<int>(ObjectType::Event)) ++events7;
  }
  EXPECT_EQ(events7, 1u);
}

TEST_F(MidiFileReaderTest, MalformedMetaEventsAreSkippedAndReported) {
  // The declared lengths match the bytes that follow, so the reader can step over a bad event and
  // find the next one.
  const Bytes events = Join({Bytes{0x00, 0xFF, 0x51, 0x03, 0, 0, 0},      // tempo 0
                             Bytes{0x00, 0xFF, 0x51, 0x01, 0x07},         // too short
                             Bytes{0x00, 0xFF, 0x58, 0x01, 6},            // too short
                             Bytes{0x00, 0xFF, 0x59, 0x00},               // too short
                             Bytes{0x00, 0xFF, 0x58, 0x04, 6, 3, 24, 8},  // 6/8
                             Bytes{0x00, 0x90, 60, 1, 0x01, 0x80, 60, 0}});
  const auto [song, counts, error] = Load(MidiFileOf(1, {events}));
  ASSERT_FALSE(error);
  EXPECT_FALSE(counts.contains("Tempo"));
  EXPECT_EQ(counts.at("Time"), 1u);
  const auto times = All<TimeSig>(song->GetGlobalsList());
  ASSERT_EQ(times.size(), 1u);
  // The file stores the denominator as a power of two: 3 stands for 8.
  EXPECT_EQ(times[0]->GetDenominator(), 8);
  // One line for each of the four events left out; the valid 6/8 adds none.
  EXPECT_EQ(reader.GetImportReport().size(), 4u);
}

TEST_F(MidiFileReaderTest, UnusableFilesAreRefusedWithoutASong) {
  const Bytes note = {0x00, 0x90, 60, 1, 0x01, 0x80, 60, 0};
  Bytes missingChunk = MidiFileOf(1, {note});
  // 14 bytes are the 8 of the chunk's name and length and the 6 of the header's data.
  missingChunk.resize(14);  // header says one track, there is none
  const struct {
    const char* name;
    Bytes bytes;
    ErrorKind kind;
  } rows[] = {{"division 0", MidiFileOf(1, {note}, 0), ErrorKind::Malformed},
              {"declared chunk missing", missingChunk, ErrorKind::Truncated},
              {"not MIDI", Bytes{'R', 'I', 'F', 'F'}, ErrorKind::Unsupported}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto [song, counts, error] = Load(row.bytes);
    EXPECT_FALSE(song);
    // Has to stop the test here, because the next line looks into the error.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, row.kind);
  }
  // A time-code division (25 frames of 40 ticks) is taken at 120 beats per minute: 500 a crotchet.
  const auto [song, counts, error] =
      Load(MidiFileOf(1, {{0x00, 0x90, 60, 1, 0x83, 0x74, 0x80, 60, 0}}, 0xE728));
  ASSERT_FALSE(error);
  // E7 is -25 and 28 is 40, so a second has 25 * 40 = 1000 ticks and a crotchet at 120 has 500.
  // The delta 83 74 is 3 * 128 + 116 = 500, one crotchet, which is 240 in the song.
  EXPECT_EQ(All<Note>(song->GetNoteList())[0]->GetDuration(), 240);
}

TEST_F(MidiFileReaderTest, BassClefsByNameAndByAveragePitch) {
  LoadConfig("[MidiFile]\nChangeClefIfMoreLowNotesThanHigh = true\n");
  auto notes = [](std::uint8_t key) {
    return Bytes{0x00, 0x90, key, 1, 0x01, 0x80, key, 0, 0x00, 0x90, key, 1, 0x01, 0x80, key, 0};
  };
  // Chunk 0 holds no notes, chunk 1 notes just below middle C (average of 34 and 34), chunk 2 at
  // middle C; a format-0 file names the bass slot.
  const auto [song, counts, error] =
      Load(MidiFileOf(1, {Meta(0x01, "info"), notes(59), notes(60)}));
  ASSERT_FALSE(error);
  std::vector<int> clefs;
  for (const auto& clef : All<Clef>(song->GetKeySigList())) clefs.push_back(clef->GetClefType());
  // Only two clefs are left, as the stave without notes is gone. An average of 59 gives the bass
  // clef, type 1; exactly 60 still gives type 0.
  EXPECT_EQ(clefs, (std::vector<int>{1, 0}));

  LoadConfig("");
  const auto [named, namedCounts, namedError] = Load(
      MidiFileOf(0, {Join({Meta(0x03, "Bass"), Bytes{0x00, 0x92, 40, 1, 0x01, 0x82, 40, 0}})}));
  ASSERT_FALSE(namedError);
  // Of the format-0 slots only the one for channel 2 has a note, so its stave alone remains.
  ASSERT_EQ(named->GetStaves().size(), 1u);
  EXPECT_EQ(All<Clef>(named->GetKeySigList())[0]->GetClefType(), 1);
}

TEST_F(MidiFileReaderTest, FilterKeepsOutWhatItExcludes) {
  Filter filter;
  // A cleared bit keeps its kind out; the bits left as they are let theirs through.
  filter.flags.reset(static_cast<std::size_t>(FilterBit::NoteOnOff));
  filter.flags.reset(static_cast<std::size_t>(FilterBit::Tempo));
  const Bytes events = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0x90, 60,
                        1,    0x01, 0x80, 60,   0,    0x00, 0xE0, 0,    64};
  const auto [song, counts, error] = Load(MidiFileOf(1, {events}), 0, &filter);
  ASSERT_FALSE(error);
  // A kind that was kept out has no entry at all, not an entry of zero, so at() would throw here.
  EXPECT_FALSE(counts.contains("Note"));
  EXPECT_FALSE(counts.contains("Tempo"));
  EXPECT_EQ(counts.at("PitchWheel"), 1u);
}

TEST_F(MidiFileReaderTest, LyricMarkerAndCuePointTextsBecomeLyricsUnderTheFirstStave) {
  LoadConfig("[MidiFile]\nDefaultLyricPitch = 24\n");
  context.defaultFont.height = -12;
  context.defaultFont.SetFaceName("Serif");
  // "Hel" and "Verse" fall on tick 0, "Cue" on 120 and "lo" on 120 as well. The last text is built
  // with its length, 2 + 1 + 4 = 7, because a plain literal would stop at the zero byte.
  const Bytes events = Join({Bytes{0x00, 0x90, 60, 100}, Meta(0x05, "Hel"), Meta(0x06, "Verse"),
                             Meta(0x07, "Cue", 0x78), Meta(0x05, std::string("lo\0junk", 7)),
                             Bytes{0x00, 0x80, 60, 0}, Meta(0x2F, "")});
  const auto [song, counts, error] = Load(MidiFileOf(0, {events}));
  ASSERT_FALSE(error);
  const auto lyrics = All<Lyric>(song->GetNoteList());
  ASSERT_EQ(lyrics.size(), 4u);
  struct Row {
    const char* text;
    Tick tick;
    int pitch;
  };
  // Lyrics sit at the configured pitch 24, markers 5 lower at 19 and cue points 11 lower at 13, so
  // the kinds don't overlap. The text after a zero byte is dropped.
  const Row rows[] = {{"Hel", 0, 24}, {"Verse", 0, 19}, {"Cue", 120, 13}, {"lo", 120, 24}};
  for (std::size_t index = 0; index < 4; ++index) {
    SCOPED_TRACE(rows[index].text);
    // Looked up by text, since two pairs share a tick and their order in the list isn't part of
    // the test.
    const auto found = std::find_if(lyrics.begin(), lyrics.end(), [&](const auto& lyric) {
      return lyric->GetText() == rows[index].text;
    });
    ASSERT_NE(found, lyrics.end());
    EXPECT_EQ((*found)->GetTick(), rows[index].tick);
    EXPECT_EQ((*found)->GetPitch(), rows[index].pitch);
    EXPECT_EQ((*found)->GetXAdjust(), 0);
    EXPECT_EQ((*found)->GetAlignment(), 0);
    EXPECT_EQ((*found)->GetFont().GetLogFont(), context.defaultFont);
    EXPECT_EQ((*found)->GetStave(), song->GetStaves().front());
    EXPECT_EQ((*found)->GetTrack(), song->GetTracks().front());
  }
  // Lyrics, markers and cue points are counted together under one name.
  EXPECT_EQ(counts.at("Text"), 4u);
}

TEST_F(MidiFileReaderTest, TextKindsTheFilterLeavesOutMakeNoLyric) {
  Filter filter;
  filter.flags.reset(static_cast<std::size_t>(FilterBit::Lyrics));
  filter.flags.reset(20);  // markers
  const Bytes events = Join({Bytes{0x00, 0x90, 60, 100}, Meta(0x05, "la"), Meta(0x06, "Verse"),
                             Meta(0x07, "Cue"), Bytes{0x78, 0x80, 60, 0}, Meta(0x2F, "")});
  const auto [song, counts, error] = Load(MidiFileOf(0, {events}), 0, &filter);
  ASSERT_FALSE(error);
  const auto lyrics = All<Lyric>(song->GetNoteList());
  // The cue point depends on neither of the cleared bits, so it is the one text that stays.
  ASSERT_EQ(lyrics.size(), 1u);
  EXPECT_EQ(lyrics.front()->GetText(), "Cue");
  // Texts that are kept out aren't counted either.
  EXPECT_EQ(counts.at("Text"), 1u);
}

}  // namespace
}  // namespace qv::test
