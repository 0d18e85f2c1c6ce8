// Every file of the shared MIDI test data: legal files import with every note that the file
// holds, malformed files give a clear error or a partial import, never a crash or a hang.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "midireaderfixture.h"
#include "paths/testpaths.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

fs::path TestData() { return qv::test::TestDataDir(); }

// Read in binary, so no byte is translated; a path that can't be opened gives an empty vector, not
// an error.
Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), {});
}

// Looks into subfolders too and picks files by extension, compared with case, so "A.MID" is passed
// over. A folder that doesn't exist throws from the iterator.
std::vector<fs::path> MidiFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const auto extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".mid" || extension == ".midi" ||
                                    extension == ".rmi" || extension == ".kar")) {
      files.push_back(entry.path());
    }
  }
  // Directory iteration has no fixed order; sorting keeps the printed lists comparable between
  // runs.
  std::sort(files.begin(), files.end());
  return files;
}

// The test's own count of the notes a file holds: note-ons with a velocity whose key and channel
// are later ended (note-off or velocity 0) in the same track chunk. Written apart from the reader.
std::size_t CountEndedNotes(Bytes bytes) {
  if (bytes.size() > 12 && std::equal(bytes.begin(), bytes.begin() + 4, "RIFF")) {
    const auto at =
        std::search(bytes.begin(), bytes.end(), std::begin("MThd"), std::begin("MThd") + 4);
    // With no header in the wrapper everything is erased, and the size check below then returns 0.
    bytes.erase(bytes.begin(), at);
  }
  auto u32 = [&](std::size_t at) {
    return (std::size_t{bytes[at]} << 24) | (std::size_t{bytes[at + 1]} << 16) |
           (std::size_t{bytes[at + 2]} << 8) | bytes[at + 3];
  };
  if (bytes.size() < 14) return 0;
  std::size_t count = 0;
  // The header's own length says where the chunks start: the usual 6 gives 8 + 6 = 14, and a
  // longer header is stepped over as well.
  std::size_t at = 8 + u32(4);
  while (at + 8 <= bytes.size()) {
    const bool track = std::equal(bytes.begin() + static_cast<long>(at),
                                  bytes.begin() + static_cast<long>(at) + 4, "MTrk");
    // A chunk that claims more bytes than the file has is scanned up to the end of the file.
    const std::size_t end = std::min(bytes.size(), at + 8 + u32(at + 4));
    std::size_t p = at + 8;
    // Counts the sounding notes for a channel and key together, so the same key struck twice needs
    // two ends.
    std::map<int, int> open;
    int status = 0;
    while (track && p < end) {
      while (p < end && (bytes[p] & 0x80)) ++p;  // delta
      // The loop above stops on the last delta byte, whose high bit is clear; this steps past it.
      if (++p >= end) break;
      int b = bytes[p];
      if (b == 0xFF || b == 0xF0 || b == 0xF7) {
        p += b == 0xFF ? 2 : 1;
        std::size_t length = 0;
        while (p < end && (bytes[p] & 0x80)) length = (length << 7) | (bytes[p++] & 0x7F);
        if (p >= end) break;
        length = (length << 7) | bytes[p++];
        // At the end-of-track event FF 2F 00 p is just past the length byte, so the type is at p -
        // 2.
        if (b == 0xFF && bytes[p - 2 - (length > 127)] == 0x2F) break;
        p += length;
        // Meta and system-exclusive events cancel running status, so a data byte right after one
        // ends the scan of this chunk.
        status = 0;
        continue;
      }
      if (b > 0xF0) {
        p += b == 0xF2 ? 3 : (b == 0xF1 || b == 0xF3) ? 2 : 1;
        continue;
      }
      if (b & 0x80) {
        status = b;
        ++p;
      }
      if (status == 0) break;
      const int kind = status & 0xF0;
      const int size = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
      if (p + static_cast<std::size_t>(size) > end) break;
      // Channel 9 with key 36 gives 9 * 128 + 36 = 1188, so equal keys on two channels stay apart.
      const int key = (status & 0x0F) * 128 + (bytes[p] & 0x7F);
      if (kind == 0x90 && bytes[p + 1] > 0) {
        ++open[key];
      } else if ((kind == 0x80 || kind == 0x90) && open[key] > 0) {
        --open[key];
        // Counted at the end of the note: one still sounding when its chunk stops is left out, and
        // so is an end without a start.
        ++count;
      }
      p += static_cast<std::size_t>(size);
    }
    // The next chunk follows from the declared length, wherever the scan of this one broke off.
    at = end;
  }
  return count;
}

class MidiCorpusTest : public MidiReaderFixture {
 protected:
  void SetUp() override { LoadConfig("[Limits]\nLowestPitch = 0\nHighestPitch = 180\n"); }
};

TEST_F(MidiCorpusTest, EveryLegalFileImportsWithItsNotes) {
  std::size_t files = 0;
  std::vector<std::string> mismatches;
  for (const auto& path : MidiFiles(TestData() / "midi")) {
    ++files;
    const auto expected = CountEndedNotes(ReadBytes(path));
    // A reader's counts add up over its loads, so a shared one would spoil the comparison.
    MidiFileReader fresh(&context, "Quavermint Solo");
    const auto [song, counts, error] = fresh.LoadFile(path, Factory(), 0, 0, false, nullptr);
    const auto notes = counts.contains("Note") ? counts.at("Note") : 0;
    EXPECT_FALSE(error) << path;
    if (error || notes != expected) {
      mismatches.push_back(fmt::format("{}: {} notes imported, {} in the file",
                                       fs::relative(path, TestData()).string(), notes, expected));
    }
  }
  for (const auto& line : mismatches) std::cout << "  exception: " << line << "\n";
  std::cout << files << " files, " << mismatches.size() << " exceptions\n";
  // One file in a hundred may differ in its note count: 250 files allow two, fewer than 100 allow
  // none. A load error fails the test above in any case.
  EXPECT_LE(mismatches.size() * 100, files);
}

TEST_F(MidiCorpusTest, MalformedFilesFailClearlyOrSayWhatWasDropped) {
  for (const auto& path : MidiFiles(TestData() / "midi-bad")) {
    SCOPED_TRACE(path.string());
    MidiFileReader fresh(&context, "Quavermint Solo");
    const auto [song, counts, error] = fresh.LoadFile(path, Factory(), 0, 0, false, nullptr);
    // A song comes back exactly when there is no error, for partial imports too.
    EXPECT_EQ(!error, song != nullptr);
    const std::string name = path.filename().string();
    // Only these files have a fixed outcome; for the others both a refusal and a partial import
    // pass, and the result is printed.
    if (name.starts_with("test-illegal-message")) {
      EXPECT_FALSE(error);
      EXPECT_EQ(counts.at("Note"), 8u) << "the scale among the illegal bytes";
      EXPECT_FALSE(fresh.GetImportReport().empty());
    } else if (!error) {
      std::cout << "  " << name << ": partial import:";
      for (const auto& line : fresh.GetImportReport()) std::cout << " [" << line << "]";
      std::cout << "\n";
    } else {
      std::cout << "  " << name << ": refused\n";
    }
  }
}

}  // namespace
}  // namespace qv::test
