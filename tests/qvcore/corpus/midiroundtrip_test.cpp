// Every file of the shared MIDI test data that the import accepts, one test case (and time
// limit) each: imported, exported, imported again and exported again, it keeps every note's key,
// channel, onset and duration, what each channel starts with and the tempo changes; playback of
// the import strikes the same keys on the same channels and ends every note it starts. The
// reference is the test's own minimal reading of the original file, not the import.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "datamidifiles.h"
#include "paths/testpaths.h"
#include "qvcore/io/midi/midiheard.h"
#include "qvcore/io/midi/midireaderfixture.h"
#include "qvcore/io/midifilewriter.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// What playback of a song strikes: (key, channel) of every note-on, sorted; whether every
// note-off follows a note-on of its key and channel and none is left sounding; and what each
// channel starts with.
struct Playing {
  std::vector<std::pair<int, int>> struck;
  bool balanced = true;
  std::map<int, ChannelStart> starts;
};

class MidiRoundTrip : public MidiReaderFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override { LoadConfig("[Limits]\nLowestPitch = 0\nHighestPitch = 180\n"); }

  std::shared_ptr<ISong> Import(const fs::path& path) {
    MidiFileReader fresh(&context, "Quavermint Solo");
    return fresh.LoadFile(path, Factory(), 0, 0, false, nullptr).song;
  }

  Reading Export(const std::shared_ptr<ISong>& song, const fs::path& path) {
    MidiFileWriter writer(&context, "Quavermint Solo");
    EXPECT_TRUE(writer.SaveFile(song, path, 0, 0, true, nullptr));
    return MiniReader(ReadMidiFileBytes(path)).Read();
  }

  Playing Play(const std::shared_ptr<ISong>& song) {
    const auto block = PlayerBlock(context, song);
    Playing playing;
    std::map<int, ChannelStart> now;
    std::map<std::pair<int, int>, int> sounding;
    for (const auto& proxy : block) {
      const int channel = proxy.bytes[0] & 0x0F;
      const int kind = proxy.bytes[0] & 0xF0;
      if (kind == 0xC0) now[channel].program = proxy.bytes[1];
      if (kind == 0xB0 && proxy.bytes[1] == 7) now[channel].volume = proxy.bytes[2];
      if (kind == 0x90) {
        playing.struck.emplace_back(proxy.bytes[1], channel);
        playing.starts.try_emplace(channel, now[channel]);
        ++sounding[{proxy.bytes[1], channel}];
      }
      if (kind == 0x80 && --sounding[{proxy.bytes[1], channel}] < 0) playing.balanced = false;
    }
    for (const auto& [key, count] : sounding) playing.balanced = playing.balanced && count == 0;
    std::sort(playing.struck.begin(), playing.struck.end());
    return playing;
  }
};

// Channel starts compared where the file gives a volume; without one the import's default stands.
void ExpectSameStarts(const std::map<int, ChannelStart>& file, std::map<int, ChannelStart> heard,
                      const char* where) {
  for (auto& [channel, start] : heard) {
    const auto given = file.find(channel);
    if (given != file.end() && given->second.volume < 0) start.volume = -1;
  }
  EXPECT_EQ(heard, file) << where;
}

void ExpectSameNotes(const std::vector<FileNote>& file, const std::vector<FileNote>& heard,
                     const char* where) {
  ASSERT_EQ(heard.size(), file.size()) << where;
  const auto differs = std::mismatch(heard.begin(), heard.end(), file.begin());
  EXPECT_TRUE(differs.first == heard.end())
      << where << ": first difference at note " << (differs.first - heard.begin()) << ": key "
      << differs.first->key << " channel " << differs.first->channel << " at "
      << differs.first->onset << " for " << differs.first->duration << ", in the file key "
      << differs.second->key << " channel " << differs.second->channel << " at "
      << differs.second->onset << " for " << differs.second->duration;
}

TEST_P(MidiRoundTrip, ExportAndReimportKeepWhatSounds) {
  const fs::path original = MidiDataDir() / GetParam();
  const Reading file = MiniReader(ReadMidiFileBytes(original)).Read();
  if (file.notes.empty()) GTEST_SKIP() << "no notes";
  const auto song = Import(original);
  if (!song) GTEST_SKIP() << "the import refuses the file";
  const fs::path first =
      fs::path(::testing::TempDir()) / fmt::format("roundtrip-{}-1.mid", ::getpid());
  const fs::path second =
      fs::path(::testing::TempDir()) / fmt::format("roundtrip-{}-2.mid", ::getpid());

  const Playing played = Play(song);
  std::vector<std::pair<int, int>> struck;
  for (const auto& note : file.notes) struck.emplace_back(note.key, note.channel);
  std::sort(struck.begin(), struck.end());
  EXPECT_EQ(played.struck, struck) << "playback";
  EXPECT_TRUE(played.balanced) << "playback leaves a note sounding";
  ExpectSameStarts(file.starts, played.starts, "playback");

  const Reading exported = Export(song, first);
  ExpectSameNotes(file.notes, exported.notes, "export");
  ExpectSameStarts(file.starts, exported.starts, "export");
  EXPECT_EQ(exported.tempos, file.tempos) << "export";

  const auto again = Import(first);
  ASSERT_TRUE(again) << "the export is refused";
  const Reading reexported = Export(again, second);
  ExpectSameNotes(file.notes, reexported.notes, "export of the reimport");
  ExpectSameStarts(file.starts, reexported.starts, "export of the reimport");
  EXPECT_EQ(reexported.tempos, file.tempos) << "export of the reimport";
  fs::remove(first);
  fs::remove(second);
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(MidiRoundTrip);
INSTANTIATE_TEST_SUITE_P(Files, MidiRoundTrip, ::testing::ValuesIn(DataMidiFiles()),
                         [](const auto& info) { return DataFileCaseName(info.param); });

}  // namespace
}  // namespace qv::test
