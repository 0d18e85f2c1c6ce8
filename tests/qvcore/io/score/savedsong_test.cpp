// A song saved as a score file and reopened keeps what it had: tracks and staves that share a
// name stay apart with their own notes, channels and programs; a minor key stays minor, a
// tempo keeps its exact microseconds per crotchet and the page its ticks per division, in words
// that older readers pass over, while what older files hold in those words still reads as
// before.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "qvcore/io/qvwformat.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/tempo.h"
#include "scorebytes.h"
#include "scoresong.h"

namespace qv::test {
namespace {

class SavedSongKeeps : public QvwFixture {
 protected:
  Bytes Saved(ISong& song) {
    return writer.SaveBytes(&song, 0, io::qvw::kSave, true, nullptr).value();
  }

  // Every key signature: stave, tick, key index, mode.
  static std::vector<std::tuple<std::string, Tick, int, int>> Keys(const ISong& song) {
    std::vector<std::tuple<std::string, Tick, int, int>> keys;
    for (const auto& [key, object] : song.GetKeySigList()) {
      if (const auto* keySig = dynamic_cast<const KeySig*>(object.get())) {
        const auto details = keySig->GetKeySigDetails();
        keys.emplace_back(keySig->GetStave()->GetName(), keySig->GetTick(), details.keySigType,
                          details.keySigMode);
      }
    }
    return keys;
  }

  // Every tempo: tick, whole crotchets per minute, and the exact microseconds when it has them.
  static std::vector<std::tuple<Tick, int, int>> Tempi(const ISong& song) {
    std::vector<std::tuple<Tick, int, int>> tempi;
    for (const auto& [key, object] : song.GetGlobalsList()) {
      if (const auto* tempo = dynamic_cast<const Tempo*>(object.get())) {
        tempi.emplace_back(tempo->GetTick(), tempo->GetTempo(),
                           tempo->HasExactMicros() ? tempo->GetMicrosPerCrotchet() : 0);
      }
    }
    return tempi;
  }
};

TEST_F(SavedSongKeeps, TracksAndStavesOfOneNameStayApart) {
  const auto song = NewSong();
  const ScoreSong score = BuildScoreSong(&context, song);
  for (const auto& track : {score.melody, score.bass}) track->SetName("Piano");
  for (const auto& stave : {score.right, score.left}) stave->SetName("Piano");
  const Bytes saved = Saved(*song);

  const auto reopened = Load(saved).song;
  ASSERT_TRUE(reopened);
  const auto& tracks = reopened->GetTracks();
  const auto& staves = reopened->GetStaves();
  ASSERT_EQ(tracks.size(), 2u);
  ASSERT_EQ(staves.size(), 2u);
  EXPECT_EQ(std::tuple(tracks[0]->GetName(), tracks[0]->GetChannel(), tracks[0]->GetPatch()),
            std::tuple("Piano", 0, 0));
  EXPECT_EQ(std::tuple(tracks[1]->GetName(), tracks[1]->GetChannel(), tracks[1]->GetPatch()),
            std::tuple("Piano", 1, 32));
  std::vector<std::pair<int, int>> placed;  // track and stave of each note, by index
  for (const auto& [key, object] : reopened->GetNoteList()) {
    if (const auto* note = dynamic_cast<const Note*>(object.get())) {
      placed.emplace_back(note->GetTrack() == tracks[1], note->GetStave() == staves[1]);
    }
  }
  std::sort(placed.begin(), placed.end());
  const std::vector<std::pair<int, int>> own{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 1}};
  EXPECT_EQ(placed, own);
  EXPECT_EQ(Saved(*reopened), saved);
}

TEST_F(SavedSongKeeps, MinorKeysAndExactTempiComeBack) {
  const auto song = NewSong();
  const ScoreSong score = BuildScoreSong(&context, song);
  Tick tick = 960;
  for (int sharps = -7; sharps <= 7; ++sharps) {
    for (const int mode : {0, 1}) {
      song->AddToList(std::make_shared<KeySig>(
                          &context, song, &notifier, &undoManager, score.right, tick += 960,
                          KeySigDetails{bl::KeySigUtils::SharpsToKeyIndex(sharps), mode}, 0),
                      2);
    }
  }
  // A 10-minute song at 499,999 microseconds a crotchet, and a slow ramp.
  for (const std::int32_t micros : {499'999, 1'071'428, 1'538'461, 4'000'000}) {
    song->AddToList(
        Tempo::FromMicrosPerCrotchet(&context, song, &notifier, &undoManager, tick += 480, micros));
  }
  const auto keys = Keys(*song);
  const auto tempi = Tempi(*song);

  const auto reopened = Load(Saved(*song)).song;
  ASSERT_TRUE(reopened);
  EXPECT_EQ(Keys(*reopened), keys);
  EXPECT_EQ(Tempi(*reopened), tempi);
}

// The page is laid out by the ticks per division, which the divisions-per-crotchet word gives
// back only when they divide the crotchet: a dotted crotchet or a minim, chosen for entry, must
// reopen as it was saved, counted in the crotchet of the program that reads it.
TEST_F(SavedSongKeeps, TicksPerDivisionComeBackExactly) {
  const auto song = NewSong();
  BuildScoreSong(&context, song);
  const ScoreLandmarks at;
  const std::size_t divisionsWord = at.propertyLength + 2 + 4;
  for (const Tick ticks : {30, 60, 80, 120, 160, 180, 240, 360, 480, 720, 1920}) {
    SCOPED_TRACE(ticks);
    context.ticksPerDivision = ticks;
    const Bytes saved = Saved(*song);
    EXPECT_EQ(saved[divisionsWord] | saved[divisionsWord + 1] << 8, 240 / ticks)
        << "the word older readers take";
    context.ticksPerDivision = 0;
    ASSERT_TRUE(Load(saved).song);
    EXPECT_EQ(context.ticksPerDivision, ticks);
    context.crotchetDuration = 480;
    ASSERT_TRUE(Load(saved).song);
    EXPECT_EQ(context.ticksPerDivision, 2 * ticks) << "read at 480 ticks to the crotchet";
    context.crotchetDuration = 240;
  }

  // Reserved words that are not the divisions word's own exact value are passed over.
  const std::size_t exactAt = at.propertyLength + 2 + io::qvw::kExactDivisionAt;
  for (const auto& [exact, crotchet] :
       std::vector<std::pair<int, int>>{{0, 0}, {1000, 240}, {60, 0}, {0, 240}}) {
    Bytes file = ScoreBytes(io::qvw::kSave);
    file[exactAt] = static_cast<std::uint8_t>(exact & 0xFF);
    file[exactAt + 1] = static_cast<std::uint8_t>(exact >> 8);
    file[exactAt + 2] = static_cast<std::uint8_t>(crotchet & 0xFF);
    file[exactAt + 3] = static_cast<std::uint8_t>(crotchet >> 8);
    context.ticksPerDivision = 0;
    ASSERT_TRUE(Load(file).song);
    EXPECT_EQ(context.ticksPerDivision, 60) << exact << " in " << crotchet;
  }
}

// Older readers take the signed count from the low byte of the count word; older writers
// repeat a tempo's display flags word in its reserved words. Neither changes meaning here.
TEST_F(SavedSongKeeps, WordsOlderFilesAndReadersKnowKeepTheirMeaning) {
  for (int sharps = -7; sharps <= 7; ++sharps) {
    for (const bool minor : {false, true}) {
      EXPECT_EQ(QV2FileReader::KeyCountFromWords(sharps >= 0 ? 1 : -1,
                                                 io::qvw::KeyCountWord(sharps, minor)),
                sharps)
          << sharps << (minor ? " minor" : " major");
    }
  }

  // An accidental packs as 0x0010: two such words read as microseconds are 57 a minute.
  const auto song = NewSong();
  BuildScoreSong(&context, song);
  auto tempo = std::make_shared<Tempo>(&context, song, &notifier, &undoManager, 480, 57);
  tempo->SetStoredFlags(ObjectAttributes{3, true, true, true});
  song->AddToList(tempo);
  const auto reopened = Load(Saved(*song)).song;
  ASSERT_TRUE(reopened);
  const std::vector<std::tuple<Tick, int, int>> whole{{0, 120, 0}, {480, 57, 0}};
  EXPECT_EQ(Tempi(*reopened), whole);

  const auto older = Load(ScoreBytes(io::qvw::kSave)).song;
  ASSERT_TRUE(older);
  for (const auto& [stave, tick, type, mode] : Keys(*older)) EXPECT_EQ(mode, 0) << stave;
  EXPECT_EQ(Tempi(*older), (std::vector<std::tuple<Tick, int, int>>{{0, 120, 0}}));
}

}  // namespace
}  // namespace qv::test
