// An imported file sounds as the file does: every note at the file's key and channel, each
// channel with the program and volume the file gave it, the file's exact tempo, in playback and
// in a MIDI export; what the import leaves out is named in its report.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "midiheard.h"
#include "midireaderfixture.h"
#include "qvcore/io/midifileblock.h"
#include "qvcore/io/midifilewriter.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/playback/eventproxyfactory.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timebeatconverter.h"
#include "support/generatedmidi.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// One event of a track chunk at an absolute tick.
struct At {
  std::uint32_t tick;
  Bytes bytes;
};

Bytes Chunk(const std::vector<At>& events) {
  Bytes out;
  std::uint32_t last = 0;
  for (const auto& event : events) {
    AppendVarLen(out, event.tick - last);
    last = event.tick;
    out.insert(out.end(), event.bytes.begin(), event.bytes.end());
  }
  out.insert(out.end(), {0x00, 0xFF, 0x2F, 0x00});
  return out;
}

// A note of a key and channel from one tick to another (ended by a note-on of velocity 0).
std::vector<At> Sound(std::uint32_t from, std::uint32_t to, std::uint8_t key,
                      std::uint8_t channel = 0) {
  return {{from, {static_cast<std::uint8_t>(0x90 | channel), key, 100}},
          {to, {static_cast<std::uint8_t>(0x90 | channel), key, 0}}};
}

std::vector<At> Merge(std::initializer_list<std::vector<At>> parts) {
  std::vector<At> events;
  for (const auto& part : parts) events.insert(events.end(), part.begin(), part.end());
  std::stable_sort(events.begin(), events.end(),
                   [](const At& a, const At& b) { return a.tick < b.tick; });
  return events;
}

// A note-on as heard: time (ms in playback, ticks in a file), key and channel.
using Struck = std::tuple<long, int, int>;

struct Heard {
  std::vector<Struck> notes;  // in time order, keys rising at one time
  std::map<int, ChannelStart> starts;
};

// Sends the messages in order, noting what each channel starts with.
void Listen(Heard& heard, std::map<int, ChannelStart>& now, long time, const Bytes& bytes) {
  const int channel = bytes[0] & 0x0F;
  switch (bytes[0] & 0xF0) {
    case 0xC0:
      now[channel].program = bytes[1];
      break;
    case 0xB0:
      if (bytes[1] == 7) now[channel].volume = bytes[2];
      break;
    case 0x90:
      if (bytes[2] == 0) break;
      heard.notes.emplace_back(time, bytes[1], channel);
      heard.starts.try_emplace(channel, now[channel]);
      break;
    default:
      break;
  }
}

class MidiSoundingTest : public MidiReaderFixture {
 protected:
  MidiSoundingTest() {
    folder = fs::path(::testing::TempDir()) /
             ("qv_midi_sounding-" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(folder);
  }
  ~MidiSoundingTest() override { fs::remove_all(folder); }

  // The player's block of the whole song.
  Heard Played(const std::shared_ptr<ISong>& song) {
    Heard heard;
    std::map<int, ChannelStart> now;
    for (const auto& proxy : PlayerBlock(context, song))
      Listen(heard, now, proxy.timeMs, proxy.bytes);
    std::sort(heard.notes.begin(), heard.notes.end());
    return heard;
  }

  // The song exported as a MIDI file, heard with the chunks merged by tick.
  Heard Exported(const std::shared_ptr<ISong>& song) {
    const auto path = folder / "export.mid";
    MidiFileWriter writer(&context, "Quavermint Solo");
    EXPECT_TRUE(writer.SaveFile(song, path, 0, 0, true, nullptr));
    const Bytes bytes = ReadMidiFileBytes(path);
    EXPECT_TRUE(MidiFileBlock().OpenBytes(bytes));
    const Reading reading = MiniReader(bytes).Read();
    Heard heard{{}, reading.starts};
    for (const auto& note : reading.notes)
      heard.notes.emplace_back(note.onset, note.key, note.channel);
    std::sort(heard.notes.begin(), heard.notes.end());
    return heard;
  }

  static std::vector<int> Keys(const Heard& heard) {
    std::vector<int> keys;
    for (const auto& [time, key, channel] : heard.notes) keys.push_back(key);
    return keys;
  }
  static std::vector<int> Channels(const Heard& heard) {
    std::vector<int> channels;
    for (const auto& [time, key, channel] : heard.notes) channels.push_back(channel);
    return channels;
  }

  fs::path folder;
};

// Keys a note could lose to an accidental of another note of its step in the bar (a bar is 960
// ticks): each row's file keys, listed by time and then key, must be heard in playback and in
// the export.
TEST_F(MidiSoundingTest, EveryNoteSoundsAtTheKeyOfTheFile) {
  const Bytes gMajor{0xFF, 0x59, 0x02, 0x01, 0x00};
  const struct {
    const char* name;
    std::vector<Bytes> chunks;
    std::vector<int> keys;
  } rows[] = {
      {"a sharp note ended by a note-on in the next bar, then struck there again",
       {Chunk(Merge({Sound(0, 1200, 66), Sound(1300, 1400, 66)}))},
       {66, 66}},
      {"the same ended by a note-off",
       {Chunk({{0, {0x90, 66, 100}},
               {1200, {0x80, 66, 0}},
               {1300, {0x90, 66, 100}},
               {1400, {0x80, 66, 0}}})},
       {66, 66}},
      {"a floor tom and a hi-hat struck together, the tom first",
       {Chunk(Merge({Sound(0, 60, 41, 9), Sound(0, 60, 42, 9), Sound(240, 300, 42, 9),
                     Sound(480, 540, 41, 9)}))},
       {41, 42, 42, 41}},
      {"the hi-hat first",
       {Chunk(Merge({Sound(0, 60, 42, 9), Sound(0, 60, 41, 9), Sound(240, 300, 42, 9),
                     Sound(480, 540, 41, 9)}))},
       {41, 42, 42, 41}},
      {"sharp, natural and sharp again in one bar, then the natural in the next",
       {Chunk(Merge(
           {Sound(0, 200, 66), Sound(240, 440, 65), Sound(480, 680, 66), Sound(960, 1160, 65)}))},
       {66, 65, 66, 65}},
      {"a track's own key signature, replaced by the conductor's C major",
       {Chunk({{0, {0xFF, 0x59, 0x02, 0x00, 0x00}}}),
        Chunk(Merge({{{0, gMajor}}, Sound(0, 200, 66), Sound(240, 440, 65), Sound(480, 680, 66)}))},
       {66, 65, 66}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto [song, counts, error] = Load(MidiFileOf(1, row.chunks));
    ASSERT_FALSE(error);
    EXPECT_EQ(Keys(Played(song)), row.keys);
    EXPECT_EQ(Keys(Exported(song)), row.keys);
  }
}

TEST_F(MidiSoundingTest, NotesKeepTheirOwnChannelWhereTheTrackHasAnother) {
  // One track of piano and drums, ended by a drum controller.
  const Bytes track = Chunk(Merge({Sound(0, 120, 60, 0),
                                   Sound(0, 120, 36, 9),
                                   Sound(240, 360, 62, 0),
                                   Sound(240, 360, 38, 9),
                                   {{480, {0xB9, 64, 0}}}}));
  const auto [song, counts, error] = Load(MidiFileOf(1, {track}));
  ASSERT_FALSE(error);
  const std::vector<int> channels{9, 0, 9, 0};
  EXPECT_EQ(Channels(Played(song)), channels);
  EXPECT_EQ(Channels(Exported(song)), channels);
  const auto again = reader.LoadFile(folder / "export.mid", Factory(), 0, 0, false, nullptr);
  ASSERT_TRUE(again.Succeeded());
  EXPECT_EQ(Channels(Played(again.song)), channels);
}

TEST_F(MidiSoundingTest, EachChannelStartsWithTheProgramAndVolumeOfTheFile) {
  // A track without notes sets up two channels; the next track plays on both, with a program
  // change of its own later on.
  const Bytes setup =
      Chunk({{0, {0xC0, 5}}, {0, {0xC1, 33}}, {0, {0xB0, 7, 90}}, {0, {0xB1, 7, 70}}});
  const Bytes both = Chunk(Merge(
      {Sound(0, 240, 60, 0), Sound(120, 360, 40, 1), {{480, {0xC0, 6}}}, Sound(480, 600, 62, 0)}));
  const auto [song, counts, error] = Load(MidiFileOf(1, {setup, both}));
  ASSERT_FALSE(error);
  const std::map<int, ChannelStart> starts{{0, {5, 90}}, {1, {33, 70}}};
  const auto played = Played(song);
  EXPECT_EQ(played.starts, starts);
  EXPECT_EQ(Exported(song).starts, starts);
  const auto again = reader.LoadFile(folder / "export.mid", Factory(), 0, 0, false, nullptr);
  ASSERT_TRUE(again.Succeeded());
  EXPECT_EQ(Played(again.song).starts, starts);
  // The later program change sounds too.
  TimeBeatConverter converter(&context, &song->GetGlobalsList(), 0);
  EventProxyFactory factory(&context, song, 0, 0);
  int lastProgram = -1;
  for (const auto& [key, object] : song->GetNoteList()) {
    const auto* music = dynamic_cast<const MusicObjectImpl*>(object.get());
    if (!music) continue;
    for (const auto& proxy : factory.ConvertObject(converter, 0, *music)) {
      if (proxy.bytes[0] == 0xC0) lastProgram = proxy.bytes[1];
    }
  }
  EXPECT_EQ(lastProgram, 6);
}

TEST_F(MidiSoundingTest, TheFileTempoIsKeptToTheMicrosecond) {
  // 465,172 microseconds a crotchet: 128.98 crotchets a minute.
  const Bytes conductor = Chunk({{0, {0xFF, 0x51, 0x03, 0x07, 0x19, 0x14}}});
  const auto [song, counts, error] = Load(MidiFileOf(1, {conductor, Chunk(Sound(0, 24000, 60))}));
  ASSERT_FALSE(error);
  std::vector<std::shared_ptr<Tempo>> tempos;
  for (const auto& [key, object] : song->GetGlobalsList()) {
    if (auto tempo = std::dynamic_pointer_cast<Tempo>(object)) tempos.push_back(tempo);
  }
  ASSERT_EQ(tempos.size(), 1u);
  EXPECT_EQ(tempos[0]->GetMicrosPerCrotchet(), 465172);
  EXPECT_EQ(tempos[0]->GetTempo(), 129)
      << "shown and saved in a score file as the nearest whole tempo";
  TimeBeatConverter converter(&context, &song->GetGlobalsList(), 0);
  EXPECT_EQ(converter.GetTime(24000, false), 46517) << "100 crotchets";
  const auto path = folder / "tempo.mid";
  MidiFileWriter writer(&context, "Quavermint Solo");
  ASSERT_TRUE(writer.SaveFile(song, path, 0, 0, true, nullptr));
  const Bytes exported = ReadMidiFileBytes(path);
  const Bytes tempoEvent{0xFF, 0x51, 0x03, 0x07, 0x19, 0x14};
  EXPECT_NE(std::search(exported.begin(), exported.end(), tempoEvent.begin(), tempoEvent.end()),
            exported.end());
  // A tempo set by hand is whole again.
  tempos[0]->SetTempo(100);
  EXPECT_EQ(tempos[0]->GetMicrosPerCrotchet(), 600000);
}

// Below the lowest pitch of the default limits: keys 5 and 12; 60 is kept. A note left open
// at the chunk's end is dropped.
TEST_F(MidiSoundingTest, NotesLeftOutAreCountedInTheReport) {
  const struct {
    const char* name;
    Bytes file;
    const char* line;
  } cases[] = {
      {"three outside the limits",
       MidiFileOf(0, {Chunk(Merge({Sound(0, 100, 5), Sound(0, 100, 12), Sound(240, 340, 12),
                                   Sound(0, 100, 60)}))}),
       "3 notes outside the pitch limits left out, keys 5, 12 (2 notes)"},
      {"one outside the limits",
       MidiFileOf(0, {Chunk(Merge({Sound(0, 100, 5), Sound(0, 100, 60)}))}),
       "1 note outside the pitch limits left out, keys 5"},
      {"one without an end",
       MidiFileOf(0, {Chunk(Merge({Sound(0, 100, 60), {{200, {0x90, 64, 100}}}}))}),
       "1 note without an end in track chunk 0"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const auto [song, counts, error] = Load(row.file);
    ASSERT_FALSE(error);
    const auto& report = reader.GetImportReport();
    EXPECT_NE(std::find(report.begin(), report.end(), row.line), report.end())
        << testing::PrintToString(report);
  }
}

}  // namespace
}  // namespace qv::test
