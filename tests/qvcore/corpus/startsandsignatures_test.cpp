// Every file of the shared MIDI test data that the import accepts, one test case each: the
// import plays and exports each channel at the volume the file starts it with, a channel the
// file gives none at the General MIDI default (no controller, or 100), and the export, read
// back by the tests' own chunk reader, holds at most one tempo and one time signature a tick.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "datamidifiles.h"
#include "paths/testpaths.h"
#include "qvcore/io/midi/chunkheard.h"
#include "qvcore/io/midi/midiheard.h"
#include "qvcore/io/midi/midireaderfixture.h"
#include "qvcore/io/midifilewriter.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

constexpr int kGeneralMidiVolume = 100;

// The channel volume in force at each channel's first note (-1: none).
using StartVolumes = std::map<int, int>;

StartVolumes VolumesOf(const std::map<int, ChannelStart>& starts) {
  StartVolumes volumes;
  for (const auto& [channel, start] : starts) volumes[channel] = start.volume;
  return volumes;
}

// The channels whose heard start differs from the file's, as "channel: file -> heard".
std::string ChangedVolumes(const StartVolumes& file, const StartVolumes& heard) {
  std::string changed;
  for (const auto& [channel, volume] : heard) {
    const auto given = file.find(channel);
    const int want = given == file.end() ? -1 : given->second;
    const bool kept = want >= 0 ? volume == want : volume == -1 || volume == kGeneralMidiVolume;
    if (!kept) changed += fmt::format(" channel {}: {} -> {};", channel, want, volume);
  }
  return changed;
}

class StartsAndSignatures : public MidiReaderFixture,
                            public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override { LoadConfig("[Limits]\nLowestPitch = 0\nHighestPitch = 180\n"); }
};

TEST_P(StartsAndSignatures, VolumesStartAsInTheFileAndATickHoldsOneTempoAndMetre) {
  const fs::path original = MidiDataDir() / GetParam();
  const Reading file = MiniReader(ReadMidiFileBytes(original)).Read();
  const auto song = MidiFileReader(&context, "Quavermint Solo")
                        .LoadFile(original, Factory(), 0, 0, false, nullptr)
                        .song;
  if (!song) GTEST_SKIP() << "the import refuses the file";
  const fs::path out =
      fs::path(::testing::TempDir()) / fmt::format("startsandsignatures-{}.mid", ::getpid());
  ASSERT_TRUE(MidiFileWriter(&context, "Quavermint Solo").SaveFile(song, out, 0, 0, true, nullptr));
  const auto exported = ReadMidiFileBytes(out);
  fs::remove(out);

  const StartVolumes given = VolumesOf(file.starts);
  EXPECT_EQ(ChangedVolumes(given, PlayedStartVolumes(context, song)), "") << "playback";
  EXPECT_EQ(ChangedVolumes(given, VolumesOf(MiniReader(exported).Read().starts)), "") << "export";
  const HeardFile heard = ChunkReader(exported).Read();
  EXPECT_EQ(TicksWithSeveral(heard, 0x51), std::vector<long>{}) << "ticks with two tempi";
  EXPECT_EQ(TicksWithSeveral(heard, 0x58), std::vector<long>{}) << "ticks with two metres";
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StartsAndSignatures);
INSTANTIATE_TEST_SUITE_P(Files, StartsAndSignatures, ::testing::ValuesIn(DataMidiFiles()),
                         [](const auto& info) { return DataFileCaseName(info.param); });

}  // namespace
}  // namespace qv::test
