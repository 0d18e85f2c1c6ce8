// What a musician reads of a MIDI file survives its import, its export, and a save as a score
// reopened: the keys its instrument tracks set, the lyrics of a track without notes, and the
// names its track-name events give. Exports are read by the tests' own chunk reader.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chunkheard.h"
#include "midiexportfixture.h"
#include "midiheard.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/lyric.h"
#include "support/generatedmidi.h"

namespace qv::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes TextEvent(std::uint8_t type, const std::string& text, std::uint8_t delta = 0) {
  Bytes out{delta, 0xFF, type, static_cast<std::uint8_t>(text.size())};
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

Bytes Joined(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

const Bytes kTempo{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
const Bytes kFourFour{0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8};
const Bytes kFMajor{0x00, 0xFF, 0x59, 0x02, 0xFF, 0x00};
const Bytes kEnd{0x00, 0xFF, 0x2F, 0x00};

// Four crotchets on the channel from the key up, by the steps given (240 ticks a crotchet).
Bytes Crotchets(std::uint8_t channel, std::initializer_list<std::uint8_t> keys) {
  Bytes out;
  for (const std::uint8_t key : keys) {
    out.insert(out.end(), {0x00, static_cast<std::uint8_t>(0x90 | channel), key, 80, 0x81, 0x70,
                           static_cast<std::uint8_t>(0x80 | channel), key, 0});
  }
  return out;
}

// (tick, sharps, minor) of a key.
using StaveKey = std::tuple<long, int, int>;

class MidiImportKeeps : public MidiExportFixture {};

std::vector<StaveKey> KeysOn(const ISong& song, const std::shared_ptr<Stave>& stave) {
  std::vector<StaveKey> keys;
  for (const auto& [key, object] : song.GetKeySigList()) {
    const auto* keySig = dynamic_cast<const KeySig*>(object.get());
    if (keySig && keySig->GetObjectType() == static_cast<int>(ObjectType::KeySig) &&
        keySig->GetStave() == stave) {
      const auto& details = keySig->GetKeySigDetails();
      keys.emplace_back(keySig->GetTick(), bl::KeySigUtils::KeyIndexToSharps(details.keySigType),
                        details.keySigMode);
    }
  }
  return keys;
}

std::vector<StaveKey> KeysOf(const HeardFile& file) {
  std::vector<StaveKey> keys;
  for (const auto& key : file.keys) keys.emplace_back(file.Scaled(key.tick), key.sharps, key.minor);
  return keys;
}

std::vector<std::pair<long, std::string>> LyricsOf(const ISong& song) {
  std::vector<std::pair<long, std::string>> lyrics;
  for (const auto& [key, object] : song.GetNoteList()) {
    if (const auto* lyric = dynamic_cast<const Lyric*>(object.get()))
      lyrics.emplace_back(lyric->GetTick(), lyric->GetText());
  }
  return lyrics;
}

std::vector<std::pair<long, std::string>> LyricsOf(const HeardFile& file) {
  std::vector<std::pair<long, std::string>> lyrics;
  for (const auto& lyric : file.lyrics) lyrics.emplace_back(file.Scaled(lyric.tick), lyric.bytes);
  return lyrics;
}

// Keys set in every instrument track and none in the conductor's: each stave keeps its own,
// a B flat in F major carries no accidental of its own, and the export names F major, with the
// conductor track left out as empty or kept for its lyrics.
TEST_F(MidiImportKeeps, KeysOfTheInstrumentTracksStandAndExport) {
  // The soprano changes to D major in bar 2.
  const Bytes soprano =
      Joined({TextEvent(0x03, "Soprano"), kFMajor, Crotchets(0, {65, 67, 69, 70}),
              Bytes{0x00, 0xFF, 0x59, 0x02, 0x02, 0x00}, Crotchets(0, {74}), kEnd});
  const Bytes alto =
      Joined({TextEvent(0x03, "Alto"), kFMajor, Crotchets(1, {60, 65, 58, 60}), kEnd});
  const std::vector<StaveKey> sopranoKeys{{0, -1, 0}, {960, 2, 0}};
  const std::vector<StaveKey> altoKeys{{0, -1, 0}};
  const struct {
    const char* name;
    Bytes conductor;
    std::size_t staves;
  } rows[] = {
      {"conductor without notes or texts",
       Joined({TextEvent(0x03, "Fugue"), kTempo, kFourFour, kEnd}), 2},
      {"conductor with lyrics",
       Joined({TextEvent(0x03, "Fugue"), kTempo, kFourFour, TextEvent(0x05, "Ky"),
               TextEvent(0x05, "ri", 0x78), kEnd}),
       3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto song = Load(MidiFileOf(1, {row.conductor, soprano, alto})).song;
    ASSERT_TRUE(song);
    const auto& staves = song->GetStaves();
    ASSERT_EQ(staves.size(), row.staves);
    EXPECT_EQ(KeysOn(*song, staves[row.staves - 2]), sopranoKeys);
    EXPECT_EQ(KeysOn(*song, staves[row.staves - 1]), altoKeys);
    for (const auto& [key, object] : song->GetNoteList()) {
      const auto* note = dynamic_cast<const Note*>(object.get());
      if (note && note->GetTick() < 960) {
        EXPECT_EQ(note->GetAccidental(), 1) << "a note of F major at " << note->GetTick();
      }
    }
    EXPECT_EQ(KeysOf(Exported(song)), sopranoKeys);
  }
}

// Lyrics in a track without notes: the conductor track of a format-1 file, the first channel
// of a format-0 file whose notes are all on another. Not one syllable is lost on open, export,
// or save as a score reopened and exported.
TEST_F(MidiImportKeeps, LyricsOfATrackWithoutNotesStay) {
  const Bytes lyrics = Joined({TextEvent(0x05, "Hap"), TextEvent(0x05, "py", 0x78),
                               TextEvent(0x05, "birth", 0x78), TextEvent(0x05, "day", 0x78)});
  const Bytes melody = Crotchets(1, {60, 60, 62, 60});
  const std::vector<std::pair<long, std::string>> syllables{
      {0, "Hap"}, {120, "py"}, {240, "birth"}, {360, "day"}};
  const struct {
    const char* name;
    Bytes file;
  } rows[] = {
      {"format 1, lyrics in the conductor track",
       MidiFileOf(
           1, {Joined({kTempo, lyrics, kEnd}), Joined({TextEvent(0x03, "Voice"), melody, kEnd})})},
      {"format 0, lyrics beside notes of another channel",
       MidiFileOf(0, {Joined({kTempo, lyrics, melody, kEnd})})},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto song = Load(row.file).song;
    ASSERT_TRUE(song);
    EXPECT_EQ(LyricsOf(*song), syllables) << "opened";
    EXPECT_EQ(LyricsOf(Exported(song)), syllables) << "exported";
    const auto reopened = SavedAndReopened(*song);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(LyricsOf(*reopened), syllables) << "saved and reopened";
    EXPECT_EQ(LyricsOf(Exported(reopened)), syllables) << "reopened and exported";
  }
}

// A track-name event names its track, whatever text came before it, and the first chunk's first
// one the song; later track-name events (alternative titles) are dropped, and an early text
// event names only a track that neither a track-name event nor an earlier text has named.
TEST_F(MidiImportKeeps, TrackNameEventsNameTracksTextEventsDoNot) {
  const struct {
    const char* name;
    Bytes conductor;
    Bytes tune;
    std::string title;
    std::string track;
  } rows[] = {
      {"a text line after the track's name", Joined({TextEvent(0x03, "Reels"), kTempo}),
       Joined({TextEvent(0x03, "The Sligo Maid"), TextEvent(0x01, "B:O'Neill's 210")}), "Reels",
       "The Sligo Maid"},
      {"a tempo line after the track's name", Joined({TextEvent(0x03, "Jigs")}),
       Joined({TextEvent(0x03, "Drums"), TextEvent(0x01, "Q: 3/8=60"),
               TextEvent(0x01, "Z:transcribed")}),
       "Jigs", "Drums"},
      {"alternative titles",
       Joined({TextEvent(0x03, "Dusty Miller, The"), TextEvent(0x01, " title"),
               TextEvent(0x03, "Binny's Jig"), TextEvent(0x01, " an alternative title")}),
       Joined({TextEvent(0x01, "note track"), TextEvent(0x03, "Melody")}), "Dusty Miller, The",
       "Melody"},
      {"a text line names a track without a name", Joined({TextEvent(0x03, "Song")}),
       Joined({TextEvent(0x01, "Fiddle")}), "Song", "Fiddle"},
      {"the first of the early text lines names it", Joined({TextEvent(0x03, "Slows")}),
       Joined({TextEvent(0x01, "gchord track"), TextEvent(0x01, "O:England; Gloucs"),
               TextEvent(0x01, " place of origin")}),
       "Slows", "gchord track"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto song =
        Load(MidiFileOf(1, {Joined({row.conductor, kEnd}),
                            Joined({row.tune, Crotchets(0, {67, 69, 71, 72}), kEnd})}))
            .song;
    ASSERT_TRUE(song);
    EXPECT_EQ(song->GetDocument().title, row.title);
    ASSERT_EQ(song->GetTracks().size(), 1u);
    EXPECT_EQ(song->GetTracks()[0]->GetName(), row.track);
    const HeardFile exported = Exported(song);
    ASSERT_EQ(exported.chunks.size(), 2u);
    EXPECT_EQ(exported.chunks[1].name, row.track);
  }
}

}  // namespace
}  // namespace qv::test
