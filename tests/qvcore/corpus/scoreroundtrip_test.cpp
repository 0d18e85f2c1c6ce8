// Every file of the shared MIDI test data that the import accepts, one test case each: the
// import exported as MIDI, and the import saved as a score, reopened and exported as MIDI, give
// the same track chunks (names as far as a score file holds them, program changes, and every
// note's key, channel, onset, length and the program it sounds with), tempo changes and key
// signatures; the reopened song has the tracks and staves of the import, each with its notes.
// Both exports are read by the tests' own small reader, not the import.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "datamidifiles.h"
#include "paths/testpaths.h"
#include "qvcore/foundation/narrowtext.h"
#include "qvcore/io/midi/chunkheard.h"
#include "qvcore/io/midi/midiexportfixture.h"
#include "qvcore/io/midi/midiheard.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/note.h"

namespace qv::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A score file holds at most this many bytes of a track or stave name.
constexpr std::size_t kLongestName = 79;

std::string HeldName(const std::string& name) {
  return io::NarrowToUtf8(io::Utf8ToNarrow(name).substr(0, kLongestName));
}

// The tracks and staves of a song, each with the notes it holds.
std::vector<std::string> TracksAndStaves(const ISong& song) {
  std::map<const Track*, int> trackNotes;
  std::map<const Stave*, int> staveNotes;
  for (const auto& [key, object] : song.GetNoteList()) {
    if (const auto* note = dynamic_cast<const Note*>(object.get())) {
      ++trackNotes[note->GetTrack().get()];
      ++staveNotes[note->GetStave().get()];
    }
  }
  std::vector<std::string> lines;
  for (const auto& track : song.GetTracks()) {
    lines.push_back(fmt::format("track \"{}\" channel {} patch {} visible {}: {} notes",
                                HeldName(track->GetName()), track->GetChannel(), track->GetPatch(),
                                track->IsVisible(), trackNotes[track.get()]));
  }
  for (const auto& stave : song.GetStaves()) {
    lines.push_back(fmt::format("stave \"{}\" number {}: {} notes", HeldName(stave->GetName()),
                                stave->GetStaveNumber(), staveNotes[stave.get()]));
  }
  return lines;
}

class ScoreRoundTrip : public MidiExportFixture,
                       public ::testing::WithParamInterface<std::string> {};

void ExpectSameChunks(const HeardFile& plain, const HeardFile& reopened) {
  ASSERT_EQ(reopened.chunks.size(), plain.chunks.size()) << "track chunks";
  for (std::size_t index = 0; index < plain.chunks.size(); ++index) {
    const HeardChunk& want = plain.chunks[index];
    const HeardChunk& got = reopened.chunks[index];
    SCOPED_TRACE(fmt::format("chunk {} \"{}\"", index, want.name));
    EXPECT_EQ(got.name, want.name.substr(0, kLongestName));
    EXPECT_EQ(got.programs, want.programs);
    ASSERT_EQ(got.notes.size(), want.notes.size());
    const auto differs = std::mismatch(got.notes.begin(), got.notes.end(), want.notes.begin());
    if (differs.first == got.notes.end()) continue;
    ADD_FAILURE() << "first difference at note " << (differs.first - got.notes.begin()) << ": "
                  << ::testing::PrintToString(*differs.first) << ", in the plain export "
                  << ::testing::PrintToString(*differs.second);
  }
}

TEST_P(ScoreRoundTrip, ReopenedScoreExportsAsTheImportDoes) {
  const auto imported =
      reader.LoadFile(MidiDataDir() / GetParam(), Factory(), 0, 0, false, nullptr).song;
  if (!imported) GTEST_SKIP() << "the import refuses the file";
  const HeardFile plain = Exported(imported, "plain.mid");
  const auto before = TracksAndStaves(*imported);
  const auto reopened = SavedAndReopened(*imported);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(TracksAndStaves(*reopened), before);
  const HeardFile again = Exported(reopened, "reopened.mid");
  ExpectSameChunks(plain, again);
  EXPECT_EQ(again.tempos, plain.tempos);
  EXPECT_EQ(again.keySignatures, plain.keySignatures);
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ScoreRoundTrip);
INSTANTIATE_TEST_SUITE_P(Files, ScoreRoundTrip, ::testing::ValuesIn(DataMidiFiles()),
                         [](const auto& info) { return DataFileCaseName(info.param); });

}  // namespace
}  // namespace qv::test
