// Every file of the shared MIDI test data that the import accepts, one test case each: what a
// musician reads of the file survives its import, its export, and a save as a score reopened
// and exported. The file and the exports are read by the tests' own chunk reader; each row of
// the check table compares what it covers at every stage.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "datamidifiles.h"
#include "paths/testpaths.h"
#include "qvcore/foundation/narrowtext.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/io/midi/chunkheard.h"
#include "qvcore/io/midi/midiexportfixture.h"
#include "qvcore/io/midi/midiheard.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/lyric.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// What one file gives at each stage.
struct Stages {
  const HeardFile& file;
  const ISong& imported;
  const HeardFile& exported;
  const ISong& reopened;
  const HeardFile& reopenedExport;
};

// A key signature at a tick (240 a crotchet): sharps (flats below 0), minor.
using TickedKey = std::tuple<long, int, int>;
// The opening key every stave has, set by an event or not.
constexpr TickedKey kOpeningKey{0, 0, 0};

// The keys a file sets: of several in one chunk at one tick the last holds.
std::set<TickedKey> FileKeys(const HeardFile& file) {
  std::map<std::pair<std::size_t, long>, TickedKey> last;
  for (const auto& key : file.keys) {
    if (key.sharps < -7 || key.sharps > 7) continue;
    const long tick = file.Scaled(key.tick);
    last[{key.chunk, tick}] = {tick, key.sharps, key.minor == 1 ? 1 : 0};
  }
  std::set<TickedKey> keys;
  for (const auto& [where, key] : last) keys.insert(key);
  return keys;
}

std::set<TickedKey> SongKeys(const ISong& song) {
  std::set<TickedKey> keys;
  for (const auto& [key, object] : song.GetKeySigList()) {
    const auto* keySig = dynamic_cast<const KeySig*>(object.get());
    if (!keySig || keySig->GetObjectType() != static_cast<int>(ObjectType::KeySig)) continue;
    const auto& details = keySig->GetKeySigDetails();
    keys.emplace(keySig->GetTick(), bl::KeySigUtils::KeyIndexToSharps(details.keySigType),
                 details.keySigMode == 1 ? 1 : 0);
  }
  return keys;
}

template <typename Item>
std::string Listed(const std::vector<Item>& items) {
  std::string out;
  for (std::size_t n = 0; n < items.size() && n < 5; ++n)
    out += ::testing::PrintToString(items[n]) + "; ";
  if (items.size() > 5) out += fmt::format("and {} more", items.size() - 5);
  return out;
}

// The items of `want` that `got` lacks, counted with their repeats.
template <typename Item>
std::vector<Item> Lacking(std::vector<Item> want, std::vector<Item> got) {
  std::sort(want.begin(), want.end());
  std::sort(got.begin(), got.end());
  std::vector<Item> lacking;
  std::set_difference(want.begin(), want.end(), got.begin(), got.end(),
                      std::back_inserter(lacking));
  return lacking;
}

// The song shows every key the file sets, and none that no event set beyond a stave's opening
// C major.
void ExpectSongKeys(const std::set<TickedKey>& file, const ISong& song, const char* stage) {
  const std::set<TickedKey> shown = SongKeys(song);
  const std::vector<TickedKey> want(file.begin(), file.end());
  const std::vector<TickedKey> got(shown.begin(), shown.end());
  const auto lost = Lacking(want, got);
  EXPECT_TRUE(lost.empty()) << stage << ": keys lost " << Listed(lost);
  auto invented = Lacking(got, want);
  std::erase(invented, kOpeningKey);
  EXPECT_TRUE(invented.empty()) << stage << ": keys invented " << Listed(invented);
}

// An export names a key at every tick where the file sets one, each a key the file sets there;
// C major at the start only where the file sets no key at the start.
void ExpectExportedKeys(const std::set<TickedKey>& file, const HeardFile& exported,
                        const char* stage) {
  const std::set<TickedKey> named = FileKeys(exported);
  std::set<long> fileTicks;
  for (const auto& key : file) fileTicks.insert(std::get<0>(key));
  std::set<long> namedTicks;
  std::vector<TickedKey> invented;
  for (const auto& key : named) {
    namedTicks.insert(std::get<0>(key));
    if (!file.contains(key) && !(key == kOpeningKey && !fileTicks.contains(0)))
      invented.push_back(key);
  }
  std::vector<long> lost;
  std::set_difference(fileTicks.begin(), fileTicks.end(), namedTicks.begin(), namedTicks.end(),
                      std::back_inserter(lost));
  EXPECT_TRUE(lost.empty()) << stage << ": no key at ticks " << Listed(lost);
  EXPECT_TRUE(invented.empty()) << stage << ": keys the file does not set " << Listed(invented);
}

void ExpectKeysKept(const Stages& stages) {
  // C major at the start is what a song without any stave, and a file without keys, stand in.
  std::set<TickedKey> file = FileKeys(stages.file);
  file.erase(kOpeningKey);
  ExpectSongKeys(file, stages.imported, "import");
  ExpectExportedKeys(file, stages.exported, "export");
  ExpectSongKeys(file, stages.reopened, "score reopened");
  ExpectExportedKeys(file, stages.reopenedExport, "export of the reopened score");
}

// A syllable at a tick (240 a crotchet), as UTF-8.
using Syllable = std::pair<long, std::string>;

std::vector<Syllable> FileLyrics(const HeardFile& file) {
  std::vector<Syllable> lyrics;
  for (const auto& lyric : file.lyrics)
    lyrics.emplace_back(file.Scaled(lyric.tick), io::NarrowToUtf8(lyric.bytes));
  return lyrics;
}

// Lyrics, markers and cue points alike become the song's lyric objects.
std::vector<Syllable> SongLyrics(const ISong& song) {
  std::vector<Syllable> lyrics;
  for (const auto& [key, object] : song.GetNoteList()) {
    if (const auto* lyric = dynamic_cast<const Lyric*>(object.get()))
      lyrics.emplace_back(lyric->GetTick(), lyric->GetText());
  }
  return lyrics;
}

void ExpectLyricsKept(const Stages& stages) {
  const auto file = FileLyrics(stages.file);
  const struct {
    const char* stage;
    std::vector<Syllable> lyrics;
  } seen[] = {{"import", SongLyrics(stages.imported)},
              {"export", FileLyrics(stages.exported)},
              {"score reopened", SongLyrics(stages.reopened)},
              {"export of the reopened score", FileLyrics(stages.reopenedExport)}};
  for (const auto& [stage, lyrics] : seen) {
    const auto lost = Lacking(file, lyrics);
    EXPECT_TRUE(lost.empty()) << stage << ": " << lost.size() << " lyrics lost " << Listed(lost);
  }
}

struct FidelityCheck {
  const char* name;
  void (*expect)(const Stages&);
};

constexpr FidelityCheck kChecks[] = {
    {"no key invented or lost", ExpectKeysKept},
    {"no lyric lost", ExpectLyricsKept},
};

class MidiCorpusFidelity : public MidiExportFixture,
                           public ::testing::WithParamInterface<std::string> {};

TEST_P(MidiCorpusFidelity, ImportExportAndScoreKeepWhatIsRead) {
  const fs::path path = MidiDataDir() / GetParam();
  const HeardFile file = ChunkReader(ReadMidiFileBytes(path)).Read();
  const auto imported = reader.LoadFile(path, Factory(), 0, 0, false, nullptr).song;
  if (!imported) GTEST_SKIP() << "the import refuses the file";
  const HeardFile exported = Exported(imported, "exported.mid");
  const auto reopened = SavedAndReopened(*imported);
  ASSERT_TRUE(reopened);
  const HeardFile reopenedExport = Exported(reopened, "reopened.mid");
  const Stages stages{file, *imported, exported, *reopened, reopenedExport};
  for (const FidelityCheck& check : kChecks) {
    SCOPED_TRACE(check.name);
    check.expect(stages);
  }
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(MidiCorpusFidelity);
INSTANTIATE_TEST_SUITE_P(Files, MidiCorpusFidelity, ::testing::ValuesIn(DataMidiFiles()),
                         [](const auto& info) { return DataFileCaseName(info.param); });

}  // namespace
}  // namespace qv::test
