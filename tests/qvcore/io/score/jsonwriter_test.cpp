/*
 * Checks the JSON writer by comparing its output with fixed text. The fixture builds a small song
 * and a folder of its own, and the tests save the song there with SaveFile or build the text in
 * memory with BuildDocument. The ids of the four added objects are kept at construction, because
 * the expected text has to be put together around them. The failure test goes through a null song,
 * a missing folder and a name that is not UTF-8, and checks what is left on disk.
 */
#include "qvcore/io/jsonwriter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/symbols/stavecreation.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timesig.h"
#include "qvwfixture.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// A new song: 4/4 and tempo 120 at the start, one stave and one empty track.
class JsonWriterTest : public QvwFixture {
 protected:
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  JsonWriterTest() : folder(fs::temp_directory_path() / ("qv_json_" + std::to_string(::getpid()))) {
    // Files left by an earlier run under the same process id would spoil the count of files in the
    // failure test.
    fs::remove_all(folder);
    fs::create_directories(folder);
    song = NewSong();
    auto timeSig =
        std::make_shared<TimeSig>(&context, song, &notifier, &undoManager, 0, 4, 4, false);
    auto tempo = std::make_shared<Tempo>(&context, song, &notifier, &undoManager, 0, 120);
    song->AddToList(timeSig);
    song->AddToList(tempo);
    // Only the stave goes into the song; the clef and key made with it are left out, so the
    // expected text has no entry for them.
    auto [stave, clef, key] = MakeStave(&context, song, &notifier, &undoManager, 0, 3, 4, "Piano",
                                        false, false, 0, 0, true, true, false, false);
    song->AddToList(stave);
    track = MakeTrack(&context, song, &notifier, &undoManager, "Track 1", 0, 0, "", 0, 0, 100,
                      ObjectAttributes{}, 0);
    song->AddToList(track);
    // Same order as the objects are added, which is also their order in the "music" array.
    ids = {timeSig->GetId(), tempo->GetId(), stave->GetId(), track->GetId()};
  }
  ~JsonWriterTest() override { fs::remove_all(folder); }

  // Binary mode keeps line ends untranslated, so the comparison is byte for byte. A file that
  // cannot be opened reads as an empty string.
  static std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path folder;
  std::shared_ptr<Song> song;
  // Kept so that tests can rename the track after it has joined the song.
  std::shared_ptr<Track> track;
  // Ids come from a counter shared by every test of the process.
  std::array<std::uint64_t, 4> ids{};
  JsonWriter json{&context, "Quavermint Solo"};
};

TEST_F(JsonWriterTest, ANewSongIsOneLineOfSortedKeysAndStringValues) {
  const fs::path path = folder / "new.qvjson";
  ASSERT_TRUE(json.SaveFile(song, path, 0, 74, true, nullptr));
  // Adjacent literals join before + applies, so the ids are spliced into one long line. Keys are
  // sorted within each object, while the array keeps the order of adding. The track's lastOpCount,
  // 18446744073709551615, is 2^64 - 1, the unsigned form of -1.
  const std::string expected =
      R"({"context":{"configFileName":""},"data":{"Song":{"music":[)"
      R"({"Time Signature":{"accidental":"None","denominator":"4","graceType":"NormalNote")"
      R"(,"id":")" +
      std::to_string(ids[0]) +
      R"(","isAlternateDisplay":"0","isEditable":"1","isObjectChanged":"0")"
      R"(,"isPrintable":"1","isTailHidden":"0","isVisible":"1")"
      R"(,"links":"tieLeft <unknown> tieRight <unknown> slurLeft <unknown> slurRight <unknown)"
      R"(> tripletLeft <unknown> tripletRight <unknown> beam <unknown>","numerator":"4")"
      R"(,"objectType":"Time Signature","pitch":"-1","playDurationTickOffset":"0")"
      R"(,"playTickOffset":"0","stave":"<unknown>","tick":"0","track":"<unknown>")"
      R"(,"tripletFlag":"0","xAdjust":"0"}},)"
      R"({"Tempo":{"accidental":"None","graceType":"NormalNote","id":")" +
      std::to_string(ids[1]) +
      R"(","isEditable":"1")"
      R"(,"isObjectChanged":"0","isPrintable":"1","isTailHidden":"0","isVisible":"1")"
      R"(,"links":"tieLeft <unknown> tieRight <unknown> slurLeft <unknown> slurRight <unknown)"
      R"(> tripletLeft <unknown> tripletRight <unknown> beam <unknown>","objectType":"Tempo")"
      R"(,"pitch":"-1","playDurationTickOffset":"0","playTickOffset":"0","stave":"<unknown>")"
      R"(,"tempo":"120","tick":"0","track":"<unknown>","tripletFlag":"0","xAdjust":"0"}},)"
      R"({"Stave":{"accidental":"None","braceToLast":"0","braceType":"Curly")"
      R"(,"clefHidden":"0","graceType":"NormalNote","id":")" +
      std::to_string(ids[2]) +
      R"(","isEditable":"1")"
      R"(,"isObjectChanged":"0","isPrintable":"1","isTailHidden":"0","isVisible":"1")"
      R"(,"joinToLast":"0","linesHidden":"0")"
      R"(,"links":"tieLeft <unknown> tieRight <unknown> slurLeft <unknown> slurRight <unknown)"
      R"(> tripletLeft <unknown> tripletRight <unknown> beam <unknown>","name":"Piano")"
      R"(,"objectType":"Stave","pitch":"-1","playDurationTickOffset":"0")"
      R"(,"playTickOffset":"0","saveFlag":"0","screenOffset":"0","spaceAbove":"3")"
      R"(,"spaceBelow":"4","stave":"<unknown>","staveNumber":"0","tick":"-1")"
      R"(,"track":"<unknown>","tripletFlag":"0","visible":"1","xAdjust":"0"}},)"
      R"({"Track":{"accidental":"None","channel":"0","colour":"0","id":")" +
      std::to_string(ids[3]) +
      R"(")"
      R"(,"instrumentName":"","isEditable":"true","isExtendedMidi":"0","isPrintable":"true")"
      R"(,"isVisible":"true","lastOpCount":"18446744073709551615","name":"Track 1")"
      R"(,"patch":"0","pitchOffset":"0","saveFlag":"false","status":"0","useFlag":"0")"
      R"(,"velocity":"100","velocityToPlay":"100"}})"
      R"(],"properties":{"barNumberInterval":"1","barNumberType":"All")"
      R"(,"crotchetDuration":"240","currentTick":"0","customBarNumbers":"")"
      R"(,"graceFontSize":"50","numberFromBar":"1","playFrom":"-1","playTo":"-1")"
      R"(,"recordFrom":"-1","recordTo":"-1","showLeftBarLine":"1","showRightBarLine":"1")"
      R"(,"startBarNumber":"1","startPageNumber":"1","staveFontSize":"199"}}}})";
  EXPECT_EQ(Contents(path), expected);
}

TEST_F(JsonWriterTest, TextOutsideAsciiIsWrittenAsItIs) {
  track->SetName("Fl\xC3\xBBte \xE2\x99\xAF");
  const std::string document = JsonWriter::BuildDocument(context, song.get());
  EXPECT_NE(document.find("\"name\":\"Fl\xC3\xBBte \xE2\x99\xAF\""), std::string::npos) << document;
}

// Nothing is written unless the whole document is: the previous file stays as it was.
TEST_F(JsonWriterTest, FailuresReturnFalseAndLeaveThePreviousFile) {
  const fs::path path = folder / "kept.qvjson";
  { std::ofstream(path) << "previous"; }
  EXPECT_FALSE(json.SaveFile(nullptr, path, 0, 74, true, nullptr));
  EXPECT_EQ(Contents(path), "previous");
  // The parent folder does not exist, and the save must fail without creating it.
  EXPECT_FALSE(json.SaveFile(song, folder / "missing" / "new.qvjson", 0, 74, true, nullptr));
  EXPECT_FALSE(fs::exists(folder / "missing"));
  track->SetName("Fl\xFBte");  // not UTF-8: a bug elsewhere, refused here rather than thrown
  EXPECT_FALSE(json.SaveFile(song, path, 0, 74, true, nullptr));
  EXPECT_EQ(Contents(path), "previous");
  // One entry, kept.qvjson, means that no temporary or half-written file stays behind either.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace qv::test
