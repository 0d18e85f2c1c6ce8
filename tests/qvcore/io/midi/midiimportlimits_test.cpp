// Import at the edges of size: files of tens of thousands of tracks import in time, and a file
// larger than the memory there is gives a clear error and leaves the open song's texts alone.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "midireaderfixture.h"
#include "qvcore/model/songdocument.h"
#include "support/generatedmidi.h"
#include "support/sanitizers.h"

namespace qv::test {
namespace {

class MidiImportLimitsTest : public MidiReaderFixture {
 protected:
  // Imports the file with 48 MB of address space to spare; 0 when the import refused it and
  // left the song title as it was.
  int ImportInLittleMemory(const std::vector<std::uint8_t>& bytes);
};

TEST_F(MidiImportLimitsTest, SixtyFiveThousandOneNoteTracksImportInSeconds) {
  constexpr int kTracks = 65535;
  const auto started = std::chrono::steady_clock::now();
  const auto [song, counts, error] = Load(ManyTrackFile(kTracks));
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  std::cout << kTracks << " one-note tracks imported in " << took.count() << " s\n";
  ASSERT_FALSE(error);
  EXPECT_EQ(counts.at("Note"), static_cast<std::uint64_t>(kTracks));
  EXPECT_EQ(song->GetTracks().size(), static_cast<std::size_t>(kTracks));
  // No time is asserted: work growing with tracks squared runs into the case's time limit.
}

// The bytes of the address space in use now, from the kernel's own count.
std::size_t AddressSpaceInUse() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmSize:")) return std::stoul(line.substr(7)) * 1024;
  }
  return 0;
}

// The file with a sequence name ("Imported") at the start of its first track chunk.
std::vector<std::uint8_t> Named(std::vector<std::uint8_t> bytes) {
  constexpr std::size_t kFirstTrack = 14;
  const std::vector<std::uint8_t> name{0x00, 0xFF, 0x03, 8, 'I', 'm', 'p', 'o', 'r', 't', 'e', 'd'};
  bytes.insert(bytes.begin() + kFirstTrack + 8, name.begin(), name.end());
  std::uint32_t length = 0;
  for (std::size_t i = 0; i < 4; ++i) length = (length << 8) | bytes[kFirstTrack + 4 + i];
  length += static_cast<std::uint32_t>(name.size());
  for (std::size_t i = 0; i < 4; ++i)
    bytes[kFirstTrack + 4 + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
  return bytes;
}

TEST_F(MidiImportLimitsTest, AFileLargerThanTheMemoryThereIsFailsClearlyAndKeepsTheSongTexts) {
  if (kAddressSanitizer) {
    GTEST_SKIP()
        << "AddressSanitizer keeps its shadow memory in the address space this test limits";
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  context.songTitle = "The open song";
  const auto small = Named(QuaverFile(8));
  const auto [read, readCounts, readError] = Load(small);
  ASSERT_FALSE(readError);
  ASSERT_EQ(read->GetDocument().title, "Imported") << "the name sets the title";
  const auto bytes = Named(QuaverFile(400000));
  EXPECT_EXIT(std::exit(ImportInLittleMemory(bytes)), ::testing::ExitedWithCode(0),
              "refused, title kept");
}

int MidiImportLimitsTest::ImportInLittleMemory(const std::vector<std::uint8_t>& bytes) {
  constexpr std::size_t kRoom = 48u << 20;
  const rlimit limit{AddressSpaceInUse() + kRoom, RLIM_INFINITY};
  setrlimit(RLIMIT_AS, &limit);
  const auto [song, counts, error] = Load(bytes);
  const bool kept = context.GetSongTitle() == "The open song";
  std::cerr << (error ? "refused" : "loaded") << (kept ? ", title kept" : ", title lost");
  return error && song == nullptr && kept ? 0 : 1;
}

// Without an address-space limit the system gives memory until it swaps: an import stops at
// the room the machine has, where it used to run on for minutes past 4 GB.
class MidiImportMemoryTest : public MidiReaderFixture {};

TEST_F(MidiImportMemoryTest, AnImportPastItsRoomStopsWithTheMessageAndKeepsTheOpenSong) {
  context.songTitle = "The open song";
  // About 70 MB of notes: well past the room even where earlier tests left freed memory.
  const auto bytes = Named(QuaverFile(300000));
  reader.LimitMemoryTo(std::size_t{16} << 20);
  const auto [song, counts, error] = Load(bytes);
  ASSERT_TRUE(error);
  EXPECT_EQ(song, nullptr);
  EXPECT_EQ(error->description, "there is not enough memory to load it");
  EXPECT_EQ(context.GetSongTitle(), "The open song");

  reader.LimitMemoryTo(std::size_t{4} << 30);
  const auto [loaded, loadedCounts, loadedError] = Load(bytes);
  EXPECT_TRUE(!loadedError && loaded) << "the same file within its room";
}

}  // namespace
}  // namespace qv::test
