// What each channel starts with (program and volume) survives import and export: a channel set
// up in a track chunk of its own keeps its program whichever chunk comes first, and over every
// file of the MIDI test data no channel's start changes.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "paths/testpaths.h"
#include "qvcore/io/midi/midiheard.h"
#include "qvcore/io/midi/midireaderfixture.h"
#include "qvcore/io/midifilewriter.h"
#include "qvcore/model/track.h"
#include "support/generatedmidi.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const Bytes kTempoChunk{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00};
const Bytes kEmptyChunk{0x00, 0xFF, 0x2F, 0x00};
// Two equal program changes at tick 0, channel 0.
const Bytes kProgramChunk{0x00, 0xC0, 30, 0x00, 0xC0, 30, 0x00, 0xFF, 0x2F, 0x00};
// Two crotchets on channel 0.
const Bytes kNoteChunk{0x00, 0x90, 60,   80,   0x81, 0x70, 0x80, 60,   0,    0x00, 0x90,
                       62,   80,   0x81, 0x70, 0x80, 62,   0,    0x00, 0xFF, 0x2F, 0x00};

class ChannelStartExport : public MidiReaderFixture {
 protected:
  void SetUp() override { LoadConfig("[Limits]\nLowestPitch = 0\nHighestPitch = 180\n"); }

  // The song exported as a MIDI file; empty when the export fails.
  Bytes Export(const std::shared_ptr<ISong>& song) {
    const fs::path out =
        fs::path(::testing::TempDir()) / fmt::format("channelstart-{}.mid", ::getpid());
    MidiFileWriter writer(&context, "Quavermint Solo");
    const bool saved = writer.SaveFile(song, out, 0, 0, true, nullptr).has_value();
    EXPECT_TRUE(saved);
    Bytes bytes = saved ? ReadMidiFileBytes(out) : Bytes{};
    fs::remove(out);
    return bytes;
  }

  std::shared_ptr<ISong> Import(const fs::path& path) {
    MidiFileReader fresh(&context, "Quavermint Solo");
    return fresh.LoadFile(path, Factory(), 0, 0, false, nullptr).song;
  }
};

// The programs given to channel 0 anywhere in a file, in chunk order.
std::vector<int> ChannelZeroPrograms(const Bytes& file) {
  std::vector<int> programs;
  for (std::size_t at = 0; at + 2 < file.size(); ++at) {
    if (file[at] == 0x00 && file[at + 1] == 0xC0) programs.push_back(file[at + 2]);
  }
  return programs;
}

TEST_F(ChannelStartExport, AProgramSetUpInAChunkOfItsOwnIsKeptWhereverTheChunkStands) {
  const struct {
    const char* name;
    std::vector<Bytes> chunks;
  } layouts[] = {
      {"programs after the notes", {kTempoChunk, kEmptyChunk, kNoteChunk, kProgramChunk}},
      {"programs before the notes", {kTempoChunk, kEmptyChunk, kProgramChunk, kNoteChunk}},
      {"programs last of several set-up chunks",
       {kTempoChunk, kEmptyChunk, kNoteChunk, kEmptyChunk, kProgramChunk}},
  };
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.name);
    const auto [song, counts, error] = Load(MidiFileOf(1, layout.chunks));
    ASSERT_FALSE(error);
    for (const auto& track : song->GetTracks()) {
      if (track->GetChannel() == 0) {
        EXPECT_EQ(track->GetPatch(), 30) << track->GetName();
      }
    }
    const Bytes exported = Export(song);
    const Reading read = MiniReader(exported).Read();
    ASSERT_TRUE(read.starts.contains(0));
    EXPECT_EQ(read.starts.at(0).program, 30);
    const std::vector<int> programs = ChannelZeroPrograms(exported);
    EXPECT_FALSE(programs.empty());
    EXPECT_TRUE(std::all_of(programs.begin(), programs.end(), [](int p) { return p == 30; }))
        << "the export gives channel 0 a program the file never gave it";
  }
}

std::vector<fs::path> MidiDataFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(MidiDataDir())) {
    const auto extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".mid" || extension == ".midi" ||
                                    extension == ".rmi" || extension == ".kar")) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Over every file: the channels whose program or volume (where the file gives one) at their
// first note differs between the file and its export.
TEST_F(ChannelStartExport, NoChannelOfTheTestDataChangesItsProgramOrVolume) {
  if (!fs::exists(MidiDataDir())) GTEST_SKIP() << "no MIDI test data at " << MidiDataDir();
  std::size_t files = 0;
  std::size_t channels = 0;
  std::vector<std::string> changed;
  for (const fs::path& path : MidiDataFiles()) {
    const Reading file = MiniReader(ReadMidiFileBytes(path)).Read();
    if (file.notes.empty()) continue;
    const auto song = Import(path);
    if (!song) continue;
    ++files;
    const Reading exported = MiniReader(Export(song)).Read();
    for (const auto& [channel, start] : file.starts) {
      ++channels;
      const auto found = exported.starts.find(channel);
      const bool same = found != exported.starts.end() && found->second.program == start.program &&
                        (start.volume < 0 || found->second.volume == start.volume);
      if (!same)
        changed.push_back(
            fmt::format("{} channel {}", path.lexically_relative(MidiDataDir()).string(), channel));
    }
  }
  for (const std::string& line : changed) std::cout << "  changed: " << line << "\n";
  std::cout << files << " files, " << channels << " channels, " << changed.size()
            << " whose program or volume the export changes\n";
  EXPECT_TRUE(changed.empty());
}

}  // namespace
}  // namespace qv::test
