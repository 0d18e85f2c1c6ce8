// What a MIDI file sets at its start comes through import, playback and export as the file
// has it: a channel the file gives no volume keeps the General MIDI default (no controller, or
// 100) beside one that has its own, and a tempo or time signature that two chunks write at one
// tick is one, the later chunk's.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "chunkheard.h"
#include "midiheard.h"
#include "midireaderfixture.h"
#include "qvcore/io/midifilewriter.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timesig.h"
#include "support/generatedmidi.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr int kGeneralMidiVolume = 100;

// A crotchet of the key on the channel, after the events given.
Bytes Crotchet(std::uint8_t channel, std::uint8_t key, Bytes before = {}) {
  before.insert(before.end(),
                {0x00, static_cast<std::uint8_t>(0x90 | channel), key, 90, 0x81, 0x70,
                 static_cast<std::uint8_t>(0x80 | channel), key, 0, 0x00, 0xFF, 0x2F, 0x00});
  return before;
}

class StartValuesTest : public MidiReaderFixture {
 protected:
  // The song's export, written and read back.
  std::vector<std::uint8_t> ExportedBytes(const std::shared_ptr<ISong>& song) {
    const fs::path out =
        fs::path(::testing::TempDir()) / fmt::format("startvalues-{}.mid", ::getpid());
    EXPECT_TRUE(
        MidiFileWriter(&context, "Quavermint Solo").SaveFile(song, out, 0, 0, true, nullptr));
    auto bytes = ReadMidiFileBytes(out);
    fs::remove(out);
    return bytes;
  }
};

using ChannelStartVolume = StartValuesTest;

// A melody at 115 over chords and drums without a volume: the chords and drums stay at the
// default, below the melody, in playback, in the export and in the export of the reimport.
TEST_F(ChannelStartVolume, AChannelWithoutAVolumeKeepsTheGeneralMidiDefault) {
  const Bytes conductor{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00};
  const auto song = Load(MidiFileOf(1, {conductor, Crotchet(0, 72, {0x00, 0xB0, 7, 115}),
                                        Crotchet(1, 60, {0x00, 0xC1, 48}), Crotchet(9, 36)}))
                        .song;
  ASSERT_TRUE(song);
  const auto exported = ExportedBytes(song);
  const auto again = Load(exported).song;
  ASSERT_TRUE(again);
  std::map<int, int> played = PlayedStartVolumes(context, song);
  std::map<int, int> written;
  for (const auto& [channel, start] : MiniReader(exported).Read().starts)
    written[channel] = start.volume;
  std::map<int, int> rewritten;
  for (const auto& [channel, start] : MiniReader(ExportedBytes(again)).Read().starts)
    rewritten[channel] = start.volume;
  for (const auto& [where, volumes] : {std::pair{"playback", played}, std::pair{"export", written},
                                       std::pair{"export of the reimport", rewritten}}) {
    SCOPED_TRACE(where);
    ASSERT_EQ(volumes.size(), 3u);
    EXPECT_EQ(volumes.at(0), 115);
    for (const int channel : {1, 9}) {
      const int volume = volumes.at(channel);
      EXPECT_TRUE(volume == -1 || volume == kGeneralMidiVolume)
          << "channel " << channel << " starts at " << volume;
    }
  }
}

using OneMetreATick = StartValuesTest;

// A file that writes its tempo and time signature in one chunk and again, other values, in
// another at the same tick: the song holds one of each, the later chunk's, and the export
// writes one of each at that tick.
TEST_F(OneMetreATick, TheLaterChunksTempoAndTimeSignatureReplaceTheEarlier) {
  // 120 crotchets a minute and 4/4.
  const Bytes conductor{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x58,
                        0x04, 4,    2,    24,   8,    0x00, 0xFF, 0x2F, 0x00};
  // 88 crotchets a minute and 6/8.
  const Bytes melody = Crotchet(
      0, 67, {0x00, 0xFF, 0x58, 0x04, 6, 3, 24, 8, 0x00, 0xFF, 0x51, 0x03, 0x0A, 0x67, 0x4A});
  const struct {
    const char* name;
    std::vector<Bytes> chunks;
    int numerator;
    int denominatorPower;
    std::vector<std::uint8_t> micros;
  } cases[] = {
      {"conductor first", {conductor, melody}, 6, 3, {0x0A, 0x67, 0x4A}},
      {"melody first", {melody, conductor}, 4, 2, {0x07, 0xA1, 0x20}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const auto song = Load(MidiFileOf(1, row.chunks)).song;
    ASSERT_TRUE(song);
    std::vector<const TimeSig*> timeSigs;
    std::vector<const Tempo*> tempos;
    for (const auto& [key, object] : song->GetGlobalsList()) {
      if (const auto* timeSig = dynamic_cast<const TimeSig*>(object.get()))
        timeSigs.push_back(timeSig);
      if (const auto* tempo = dynamic_cast<const Tempo*>(object.get())) tempos.push_back(tempo);
    }
    ASSERT_EQ(timeSigs.size(), 1u);
    EXPECT_EQ(timeSigs[0]->GetNumerator(), row.numerator);
    EXPECT_EQ(timeSigs[0]->GetDenominator(), 1 << row.denominatorPower);
    ASSERT_EQ(tempos.size(), 1u);

    const HeardFile heard = ChunkReader(ExportedBytes(song)).Read();
    EXPECT_TRUE(TicksWithSeveral(heard, 0x51).empty());
    EXPECT_TRUE(TicksWithSeveral(heard, 0x58).empty());
    std::vector<std::vector<std::uint8_t>> metres;
    std::vector<std::vector<std::uint8_t>> tempoBytes;
    for (const auto& control : heard.controls) {
      const std::vector<std::uint8_t> data(control.bytes.begin() + 2, control.bytes.end());
      if (control.bytes[0] == 0xFF && control.bytes[1] == 0x58) metres.push_back(data);
      if (control.bytes[0] == 0xFF && control.bytes[1] == 0x51) tempoBytes.push_back(data);
    }
    ASSERT_EQ(metres.size(), 1u);
    EXPECT_EQ(metres[0][0], row.numerator);
    EXPECT_EQ(metres[0][1], row.denominatorPower);
    EXPECT_EQ(tempoBytes, std::vector<std::vector<std::uint8_t>>{row.micros});
  }
}

}  // namespace
}  // namespace qv::test
