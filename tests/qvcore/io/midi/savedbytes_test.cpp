// Real MIDI files imported, then saved as a score file and exported as MIDI: the saved bytes
// are pinned by their hashes, and so are those of the saved score read back and saved again:
// a change to how songs are held in memory that alters a byte of what users save shows here.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "midireaderfixture.h"
#include "paths/testpaths.h"
#include "qvcore/io/midifilewriter.h"
#include "qvcore/io/qv2filereader.h"
#include "qvcore/io/qv2filewriter.h"
#include "qvcore/model/pagesize.h"
#include "support/tempfolder.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Every score is written with this revision, whichever one its source file has, so the hashes of
// all rows rest on the same format.
constexpr int kSavedRevision = 77;

// FNV-1a over the bytes, as 16 hexadecimal digits.
std::string SavedHash(const Bytes& bytes) {
  // With no bytes the loop never runs and this start value comes back, so a hash of
  // cbf29ce484222325 in a failure means that nothing was read or written.
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  for (const std::uint8_t byte : bytes) {
    // The XOR comes before the multiplication, which is what sets FNV-1a apart from FNV-1; the
    // unsigned product wraps modulo 2^64, as the algorithm needs.
    hash = (hash ^ byte) * 0x100000001B3ULL;
  }
  // Sixteen digits and the terminating null. The zero padding matters, since the table holds
  // hashes such as 017223b7b1f900fc whose leading zero would otherwise be lost.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Binary mode and stream buffer iterators keep each byte as it is, with no newline translation or
// skipped whitespace. A file that can't be opened gives an empty vector, not an error.
Bytes ReadSavedBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), {});
}

class SavedBytesTest : public MidiReaderFixture {
 protected:
  SavedBytesTest() : pageSize(PageSize::Create()) { context.pageSize = pageSize.get(); }

  // A save that yields no bytes makes value() throw, which fails the test here instead of hashing
  // an empty result.
  Bytes SavedScore(ISong& song) {
    return QV2FileWriter(&context, "Quavermint Solo")
        .SaveBytes(&song, 0, kSavedRevision, true, nullptr)
        .value();
  }
  // The writer is given a path here, so the export goes through the disk; each row writes to the
  // same name and reads it back before the next one starts.
  Bytes ExportedMidi(const std::shared_ptr<ISong>& song) {
    const fs::path path = folder.path / "exported.mid";
    EXPECT_TRUE(
        MidiFileWriter(&context, "Quavermint Solo").SaveFile(song, path, 0, 0, true, nullptr));
    return ReadSavedBytes(path);
  }
  // The extension alone picks the reader: .qvw is read as a score, anything else as MIDI. Neither
  // path passes on the reader's error, so callers must check the song for null.
  std::shared_ptr<ISong> Opened(const fs::path& path) {
    if (path.extension() == ".qvw") return Reopened(ReadSavedBytes(path));
    return reader.LoadFile(path, Factory(), 0, 0, false, nullptr).song;
  }
  std::shared_ptr<ISong> Reopened(const Bytes& score) {
    auto read = QV2FileReader(&context, "Quavermint Solo")
                    .LoadBytes(score, Factory(), 0, 0, false, nullptr);
    return read.song;
  }

  // The context holds only a bare pointer to this object; the member keeps it alive while the test
  // body runs.
  std::shared_ptr<PageSize> pageSize;
  // A folder of this run's own: runs of the suite side by side share the temporary folder.
  TempFolder folder;
};

TEST_F(SavedBytesTest, RealFilesSaveTheSameBytes) {
  struct Case {
    const char* file;  // from the source folder
    const char* score;
    // Rows may share this hash: score77, tabs77 and regions77 differ as scores but export the same
    // MIDI bytes.
    const char* midi;
    // Equal to the score hash where saving, reading and saving again changes nothing; only the
    // last row, with its connectors out of order, settles on other bytes the second time.
    const char* reopened;
  };
  const Case cases[] = {
      {"tests/data/midi/tonejs-midi/bartok/concerto_for_orchestra_1.mid", "a2e5f51f1e1a7d6a",
       "f166c1e0bf14c17e", "a2e5f51f1e1a7d6a"},
      {"tests/data/midi/tonejs-midi/bach/bach_846.mid", "d8f78564980041f9", "384d676656a31c42",
       "d8f78564980041f9"},
      {"tests/data/midi/music21/test13.mid", "017223b7b1f900fc", "d90a390112813aee",
       "017223b7b1f900fc"},
      {"tests/data/midi/music21/test15.mid", "c8f91de23b1a1fc9", "f3706adb68dbe4ac",
       "c8f91de23b1a1fc9"},
      {"tests/data/midi/note-seq/english3.mid", "c32d7c405c925b67", "dcc29ffbb9ad57c9",
       "c32d7c405c925b67"},
      {"tests/data/midi/note-seq/example_complex.mid", "12481a2fd68d0506", "7b71f1cb3c879760",
       "12481a2fd68d0506"},
      {"tests/data/midi/pretty-midi/example.mid", "70b8481e3423492f", "dae3e05821d539a3",
       "70b8481e3423492f"},
      {"tests/data/midi/midicvt/example1.mid", "d6a13f6e1fbf9cb0", "b6d9284901433127",
       "d6a13f6e1fbf9cb0"},
      {"tests/data/midi/midicvt/choo2xg.mid", "bed2607c626f8036", "2a88b38cc9b046c0",
       "bed2607c626f8036"},
      {"tests/data/midi/midly/Clementi.mid", "d70eb0c9a9a057ce", "202cd7f1abfb27e5",
       "d70eb0c9a9a057ce"},
      {"tests/data/midi/midly/SysExTest.mid", "decc34fcc7ee537e", "068742fafd4b6e69",
       "decc34fcc7ee537e"},
      {"fuzz/corpus/qvwload/score77.qvw", "656a8c31785b9f4f", "6daeb82c897763ee",
       "656a8c31785b9f4f"},
      {"fuzz/corpus/qvwload/revision74-events.qvw", "5bbd3e7e47379baa", "ce4cb2af33128bee",
       "5bbd3e7e47379baa"},
      {"fuzz/corpus/qvwload/tabs77.qvw", "993f207fc71a0581", "6daeb82c897763ee",
       "993f207fc71a0581"},
      {"fuzz/corpus/qvwload/texts70.qvw", "9a5bd8e578386639", "29fd2aac95d84984",
       "9a5bd8e578386639"},
      {"fuzz/corpus/qvwload/regions77.qvw", "ca199535695d6189", "6daeb82c897763ee",
       "ca199535695d6189"},
      {"fuzz/corpus/qvwload/connectors-out-of-order.qvw", "515726a0b658f460", "40bc70bc369e7410",
       "117664dad223d034"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.file);
    const fs::path path = SourceDir() / row.file;
    ASSERT_TRUE(fs::exists(path));
    const auto song = Opened(path);
    ASSERT_TRUE(song);
    const Bytes score = SavedScore(*song);
    EXPECT_EQ(SavedHash(score), row.score);
    // The export runs before the score is reopened because the factory then points context.song at
    // the new song; here it is still the one being exported.
    EXPECT_EQ(SavedHash(ExportedMidi(song)), row.midi);
    // Reads the bytes just saved, not the source file, so the third hash covers what this writer's
    // own output becomes after a round trip.
    const auto reopened = Reopened(score);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(SavedHash(SavedScore(*reopened)), row.reopened);
  }
}

}  // namespace
}  // namespace qv::test
