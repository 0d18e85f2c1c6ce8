/*
 * Saves songs with QV2FileWriter and compares the bytes with those of ScoreBytes, or reads them
 * back to see what survived. Songs that a file cannot hold must be refused with an exact message.
 * Where a file already exists, a refused or failed save must leave its contents alone. One test
 * changes the process's file-size limit and signal handling, and puts both back before it checks
 * anything else.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "qvcore/foundation/fileutils.h"
#include "qvcore/foundation/narrowtext.h"
#include "qvcore/io/bytewriter.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/stavecreation.h"
#include "scorebytes.h"
#include "scoresong.h"

namespace qv::test {
namespace {

class WriterTest : public QvwFixture {};

// The first differing offset, for a readable failure.
std::size_t FirstDifference(const Bytes& a, const Bytes& b) {
  // The comparison stops at the end of the shorter sequence. If one is a prefix of the other, the
  // result is the shorter length, and for equal sequences it is their size.
  const auto [left, right] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<std::size_t>(left - a.begin());
}

TEST_F(WriterTest, SavesTheScoreAsTheLayoutTablesSay) {
  auto song = NewSong();
  BuildScoreSong(&context, song);
  // Both revisions are saved from the same song object, so the first save must not change anything
  // the second one writes.
  for (const int revision : {77, 74}) {
    const Bytes written = writer.SaveBytes(song.get(), 0, revision, true, nullptr).value();
    const Bytes expected = ScoreBytes(revision);
    EXPECT_EQ(written.size(), expected.size()) << "revision " << revision;
    EXPECT_EQ(written, expected) << "revision " << revision << ", first difference at "
                                 << FirstDifference(written, expected);
  }
}

TEST_F(WriterTest, ExportDiffersOnlyInTheRevisionAndTheTupletHiddenWord) {
  auto song = NewSong();
  BuildScoreSong(&context, song);
  const Bytes save = writer.SaveBytes(song.get(), 0, 77, true, nullptr).value();
  const Bytes exported = writer.SaveBytes(song.get(), 0, 74, true, nullptr).value();
  ASSERT_EQ(save.size(), exported.size());
  std::vector<std::size_t> differences;
  for (std::size_t at = 0; at < save.size(); ++at) {
    if (save[at] != exported[at]) differences.push_back(at);
  }
  ASSERT_EQ(differences.size(), 2u);
  // Offset 20 is the revision byte, straight after the 20-byte name field.
  EXPECT_EQ(differences[0], 20u);
  // The other difference is in the tuplet's hidden word, which is 1 in the save. The two bytes of
  // that word differ in one place, so the total stays at two.
  EXPECT_EQ(save[differences[1]], 1);
}

TEST_F(WriterTest, TextsFitTheirFieldsWholeCharacterByWholeCharacter) {
  const std::string kanji = "\xE6\x97\xA5";  // one character with no Windows-1252 byte
  // In the last row 254 letters and a three-byte character make 257 bytes. The field has one byte
  // left, which cannot hold the character, so it is dropped whole and 254 bytes remain.
  const struct {
    std::string text;
    std::string bytes;
  } cases[] = {
      {"\xC3\x89tude", "\xC9tude"},                            // Windows-1252 when it can
      {"\xE2\x82\xAC", "\x80"},                                // the euro sign too
      {"a" + kanji, "a" + kanji},                              // else UTF-8
      {std::string(300, 'x'), std::string(255, 'x')},          // cut to the field
      {std::string(254, 'x') + kanji, std::string(254, 'x')},  // never inside a character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(io::FieldText(c.text, 255), c.bytes);
    // Texts that were cut cannot come back as they were, so the way back is checked just for those
    // within 255 bytes.
    if (c.text.size() <= 255) {
      EXPECT_EQ(io::NarrowToUtf8(c.bytes), c.text);
    }
  }
}

TEST_F(WriterTest, TheDebugMarkerIsByte14AndReadersIgnoreIt) {
  std::istringstream settings("[Debug]\nVelka = true\nWriteFileVersion = 8\n");
  config->Load(settings);
  auto song = NewSong();
  BuildScoreSong(&context, song);
  Bytes bytes = writer.SaveBytes(song.get(), 0, 77, true, nullptr).value();
  EXPECT_EQ(bytes[14], 1);
  // Byte 14 lies in the padding after the eleven letters of the name. Once it is cleared the rest
  // must match the normal file, so the settings may change nothing else.
  bytes[14] = 0;
  EXPECT_EQ(bytes, ScoreBytes(77));
  // The marker is put back first, since the point is that the reader accepts a file carrying it.
  bytes[14] = 1;
  EXPECT_TRUE(reader.LoadBytes(bytes, Factory(), 0, 0, false, nullptr).Succeeded());
}

TEST_F(WriterTest, LinkNumbersSkip255) {
  std::uint16_t number = 1;
  std::vector<std::uint16_t> given;
  for (int connector = 0; connector < 256; ++connector) {
    given.push_back(number);
    number = QV2FileWriter::NextLinkNumber(number);
  }
  // Numbers start at 1, so index 253 holds 254. The next one steps over 255 and index 254 holds
  // 256.
  EXPECT_EQ(given[253], 254);
  EXPECT_EQ(given[254], 256);
  EXPECT_EQ(std::count(given.begin(), given.end(), 255), 0);
}

TEST_F(WriterTest, RefusesOldRevisionsAndLeavesTheFileAlone) {
  auto song = NewSong();
  const auto path = std::filesystem::temp_directory_path() / "qvw_writer_revision.qvw";
  { std::ofstream(path) << "previous"; }
  EXPECT_FALSE(writer.SaveFile(song.get(), path, 0, 23, true, nullptr));
  std::ifstream in(path);
  std::string text;
  in >> text;
  // The refusal must come before the file is opened for writing, or the old word would be lost.
  EXPECT_EQ(text, "previous");
  std::filesystem::remove(path);
}

// A write that fails part way (the file-size limit stands in for a full disk) leaves the
// previous file as it was and no temporary file beside it.
TEST_F(WriterTest, AFailedWriteKeepsThePreviousFile) {
  auto song = NewSong();
  BuildScoreSong(&context, song);
  const auto folder = std::filesystem::temp_directory_path() / "qvw_writer_failure";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto path = folder / "song.qvw";
  { std::ofstream(path) << "previous"; }
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going past the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with an error that the writer can return.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // The name, the revision and the 6 * 256 bytes after them already make 1557 bytes, so 1000 stops
  // the write part way. Just the soft limit is lowered, so the process may raise it again.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = writer.SaveFile(song.get(), path, 0, 77, true, nullptr).has_value();
  // The limit and the handler are restored before any check on the result, so an early exit cannot
  // leave them in force for later tests.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(written);
  std::ifstream in(path);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "previous");
  // One entry means that song.qvw stands alone; a temporary file left behind would make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1);
  // The same writer must succeed once the limit is lifted, so the failure leaves it usable.
  EXPECT_TRUE(writer.SaveFile(song.get(), path, 0, 77, true, nullptr));
  EXPECT_EQ(std::filesystem::file_size(path), ScoreBytes(77).size());
  std::filesystem::remove_all(folder);
}

// The reader drops a note outside Limits.LowestPitch..HighestPitch, so a song holding one is
// not saved, with the reason and the bar and stave of the earliest such note; at the limits it
// is saved and reads back whole.
TEST_F(WriterTest, NotesTheReaderWouldDropAreRefused) {
  struct Case {
    const char* name;
    std::function<void(const ScoreSong&)> edit;
    const char* refusal;  // empty: saved
  };
  // Pitches count scale steps, seven to an octave, and the limits are inclusive: 10 and 75 are
  // saved, 9 and 76 refused. From F0 at 10, 65 steps are nine octaves and two steps, which gives
  // A9.
  const Case cases[] = {
      {"the highest step", [](const ScoreSong& score) { score.notes[4]->SetPitch(75); }, ""},
      {"the lowest step", [](const ScoreSong& score) { score.notes[4]->SetPitch(10); }, ""},
      {"above", [](const ScoreSong& score) { score.notes[4]->SetPitch(76); },
       "1 note lies outside the pitches a score file keeps (F0 to A9), in bar 1 of stave "
       "\"Left\""},
      {"below, in the third bar",
       [](const ScoreSong& score) {
         // Moving the note to tick 1920 puts it in the third bar, and the message has to name that
         // bar.
         score.notes[4]->SetTick(1920);
         score.notes[4]->SetPitch(9);
       },
       "1 note lies outside the pitches a score file keeps (F0 to A9), in bar 3 of stave "
       "\"Left\""},
      {"two, the earlier named though its track is saved later",
       [](const ScoreSong& score) {
         // Both notes are out of range. The message must name the one on stave Left because it
         // comes first in time, not the one met first in the order of the tracks.
         score.notes[3]->SetPitch(80);
         score.notes[4]->SetPitch(2);
       },
       "2 notes lie outside the pitches a score file keeps (F0 to A9), the first in bar 1 of "
       "stave \"Left\""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    auto song = NewSong();
    const ScoreSong score = BuildScoreSong(&context, song);
    row.edit(score);
    const auto bytes = writer.SaveBytes(song.get(), 0, 77, true, nullptr);
    if (*row.refusal != '\0') {
      ASSERT_FALSE(bytes);
      EXPECT_EQ(bytes.error().description, row.refusal);
      continue;
    }
    ASSERT_TRUE(bytes);
    const auto [read, counts, error] = Load(*bytes);
    ASSERT_FALSE(error);
    // All five notes come back, so a pitch at the very limit is not dropped on reading.
    EXPECT_EQ(counts.at("Note"), 5U);
  }
  // The song is unedited now. Lowering the limit to 39 alone makes the save fail, and 39 is 29
  // steps above F0, four octaves and one step, hence G4 in the message.
  config->SetInt32("Limits.HighestPitch", 39);
  auto song = NewSong();
  BuildScoreSong(&context, song);
  const auto bytes = writer.SaveBytes(song.get(), 0, 77, true, nullptr);
  ASSERT_FALSE(bytes) << "the configured limits hold";
  EXPECT_NE(bytes.error().description.find("(F0 to G4)"), std::string::npos);
}

// A record keeps a stave's number in one byte: a song with more staves than that numbers is
// refused with the reason, and the previous file stays as it was.
TEST_F(WriterTest, MoreStavesThanTheFileCanNumberAreRefused) {
  const auto folder = std::filesystem::temp_directory_path() / FileUtils::RandomTempName();
  std::filesystem::create_directories(folder);
  const auto path = folder / "many.qvw";
  { std::ofstream(path) << "previous"; }
  // MakeStave returns a key signature as well, but just the stave and its clef go into the song.
  const auto addStave = [this](const std::shared_ptr<Song>& song, int number) {
    auto [stave, clef, key] =
        MakeStave(&context, song, &notifier, &undoManager, 0, 2, 3, "S" + std::to_string(number),
                  false, false, 0, number, true, true, false, false);
    song->AddToList(stave);
    song->AddToList(clef, 2);
  };
  auto many = NewSong();
  // Numbers run from 0 to 256, and 256 is the first that does not fit in one byte.
  for (int number = 0; number < 257; ++number) addStave(many, number);
  const auto refused = writer.SaveFile(many.get(), path, 0, 77, true, nullptr);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().description,
            "the song has 257 staves and a score file holds at most 256");
  std::ifstream in(path);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "previous");

  auto song = NewSong();
  // The largest count that fits: the last stave has number 255.
  for (int number = 0; number < 256; ++number) addStave(song, number);
  ASSERT_TRUE(writer.SaveFile(song.get(), path, 0, 77, true, nullptr));
  const auto [read, counts, error] = reader.LoadFile(path, Factory(), 0, 0, false, nullptr);
  ASSERT_TRUE(!error && read);
  EXPECT_EQ(read->GetStaves().size(), 256u);
  std::filesystem::remove_all(folder);
}

// A copy stores only the staves of its selection, numbered afresh: more than a file numbers are
// refused, as a save of as many is, where they used to read back as 256.
class StaveCopyLimitTest : public QvwFixture {
 protected:
  std::shared_ptr<Song> SongOfStaves(int count) {
    auto song = NewSong();
    for (int number = 0; number < count; ++number) {
      auto [stave, clef, key] =
          MakeStave(&context, song, &notifier, &undoManager, 0, 2, 3, "S" + std::to_string(number),
                    false, false, 0, number, true, true, false, false);
      song->AddToList(stave);
      song->AddToList(clef, 2);
    }
    return song;
  }
  // Selects the first staves in song order. The count must not exceed the number of staves, as the
  // index is not checked.
  static void SelectStaves(ISong& song, std::size_t count) {
    for (std::size_t index = 0; index < count; ++index) {
      song.GetSelectList().Add(song.GetStaves()[index]);
    }
  }
};

TEST_F(StaveCopyLimitTest, ACopyAcrossMoreStavesThanAFileNumbersIsRefused) {
  struct Case {
    const char* name;
    std::size_t selected;
    bool wholeSong;
    const char* refusal;  // empty: stored
  };
  // The first two rows copy a selection and the last saves the whole song with nothing selected.
  // The two cases word their refusal differently: the copy spans staves, the song has them.
  const Case cases[] = {
      {"257 of 300 selected", 257, false,
       "the copy spans 257 staves and a score file holds at most 256"},
      {"256 of 300 selected", 256, false, ""},
      {"the whole song", 0, true, "the song has 300 staves and a score file holds at most 256"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // The song has 300 staves in each row, so the row with 256 selected passes just because the
    // selection is counted and not the song.
    auto song = SongOfStaves(300);
    SelectStaves(*song, row.selected);
    const auto bytes = writer.SaveBytes(song.get(), 0, 77, row.wholeSong, nullptr);
    if (*row.refusal != 0) {
      ASSERT_FALSE(bytes);
      EXPECT_EQ(bytes.error().description, row.refusal);
      continue;
    }
    ASSERT_TRUE(bytes);
    const auto [read, counts, error] = Load(*bytes);
    ASSERT_TRUE(!error && read);
    // Reading back exactly the selected number shows that the unselected staves were left out.
    EXPECT_EQ(read->GetStaves().size(), row.selected);
  }
}

}  // namespace
}  // namespace qv::test
