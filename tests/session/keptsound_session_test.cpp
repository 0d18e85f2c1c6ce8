// Session: a four-part song in F major where the soprano writes an F sharp and then a plain F
// that reads it, while the alto writes the same step plain in the same bar, and the bass a plain
// B (B flat). Tools > Compress/Expand of the whole song, first its time, then its pitch, and
// File > Merge of a song whose plain B lands after the soprano's B natural: every note plays
// afterwards what it played before (scaled from what it played, for the pitch), and the merged
// B plays what it played in its own song, each compared by export.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "qvcore/io/qv2filewriter.h"
#include "qvcore/io/qvwformat.h"
#include "session/sessiontest.h"
#include "support/printedscore.h"
#include "support/session/exportednotes.h"
#include "support/writtensong.h"

namespace qv::test::keptsound {
namespace {

namespace fs = std::filesystem;

constexpr Tick kQuaver = 120;
constexpr std::int32_t kFMajor = 7;
// Steps: 35 is middle C.
constexpr int kB2 = 27;
constexpr int kC4 = 35;
constexpr int kB4 = 41;
constexpr int kF5 = 45;

// The keys each channel plays, in time order.
using Played = std::map<int, std::vector<int>>;
// A note as heard: channel, onset, key.
using Heard = std::tuple<int, long, int>;

Played PlayedBy(const fs::path& midi) {
  Played played;
  for (const ExportedNote& note : ReadExportedNotes(midi).notes) {
    played[note.channel].push_back(note.key);
  }
  return played;
}

std::multiset<Heard> HeardIn(const fs::path& midi) {
  std::multiset<Heard> heard;
  for (const ExportedNote& note : ReadExportedNotes(midi).notes) {
    heard.emplace(note.channel, note.onset, note.key);
  }
  return heard;
}

class KeptSoundSession : public SessionTest {
 protected:
  struct Part {
    std::shared_ptr<Track> track;
    std::shared_ptr<Stave> stave;
  };

  // Soprano, alto, tenor and bass, each on a track of its own (channels 0 to 3), in F major.
  static std::vector<Part> WriteParts(WrittenSong& song) {
    song.AddTimeSig(0, 4, 4);
    std::vector<Part> parts;
    const char* names[] = {"Soprano", "Alto", "Tenor", "Bass"};
    for (int channel = 0; channel < 4; ++channel) {
      const auto clef = channel == 3 ? WrittenSong::kBassClef : WrittenSong::kTrebleClef;
      Part part{song.AddTrack(names[channel], channel), song.AddStave(names[channel], clef)};
      song.AddKeySig(part.stave, 0, kFMajor);
      parts.push_back(std::move(part));
    }
    return parts;
  }

  static void Save(WrittenSong& song, PrintedScore& score, const fs::path& path) {
    ASSERT_TRUE(QV2FileWriter(&score.Context(), "Quavermint Solo")
                    .SaveFile(song.Song().get(), path, 0, io::qvw::kSave, true, nullptr));
  }

  // The tenor's C alone starts the song; the soprano's F sharp, then its plain F; the alto's
  // plain F with the sharp; the bass's plain B; the soprano's B natural at the end of bar 1.
  static void WriteSong(const fs::path& path) {
    PrintedScore score;
    WrittenSong song(score.Context(), score.NewSong());
    const auto parts = WriteParts(song);
    const auto& [soprano, alto, tenor, bass] = std::tie(parts[0], parts[1], parts[2], parts[3]);
    (void)song.AddNote(tenor.track, tenor.stave, 0, kC4, 2 * kQuaver);
    (void)song.AddNote(soprano.track, soprano.stave, 2 * kQuaver, kF5, kQuaver, accidental::kSharp);
    (void)song.AddNote(alto.track, alto.stave, 2 * kQuaver, kF5, 2 * kQuaver);
    (void)song.AddNote(soprano.track, soprano.stave, 3 * kQuaver, kF5, kQuaver);
    (void)song.AddNote(bass.track, bass.stave, 4 * kQuaver, kB2, 2 * kQuaver);
    (void)song.AddNote(soprano.track, soprano.stave, 6 * kQuaver, kB4, kQuaver,
                       accidental::kNatural);
    Save(song, score, path);
  }

  // A song of its own whose soprano writes a plain B (B flat) on the last quaver of bar 1.
  static void WriteMerged(const fs::path& path) {
    PrintedScore score;
    WrittenSong song(score.Context(), score.NewSong());
    const auto parts = WriteParts(song);
    (void)song.AddNote(parts[0].track, parts[0].stave, 7 * kQuaver, kB4, kQuaver);
    Save(song, score, path);
  }

  // Tools > Compress/Expand with the two percentages typed into its first two fields.
  void CompressAll(const std::string& beat, const std::string& pitch) {
    session.Step("Edit > Select All, Tools > Compress/Expand, beat " + beat + " %, pitch " + pitch +
                 " %");
    ASSERT_TRUE(session.Menu("e", "a")) << session.Where();
    ASSERT_TRUE(session.Menu("t", "c")) << session.Where();
    ASSERT_TRUE(session.WaitForDialogTakingKeys()) << session.Where();
    session.Display().Keys("ctrl+a");
    session.Display().Type(beat);
    session.Display().Keys("Tab");
    session.Display().Keys("ctrl+a");
    session.Display().Type(pitch);
    ASSERT_TRUE(session.AnswerDialog("Return")) << session.Where();
    ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
  }

  void Undo() {
    session.Step("Edit > Undo (Ctrl+Z)");
    session.Keys("ctrl+z");
    ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
  }

  fs::path Export(const std::string& name) {
    const fs::path midi = session.Home() / (name + ".mid");
    SaveAs(midi);
    return midi;
  }
};

TEST_F(KeptSoundSession, EveryNotePlaysWhatItPlayedAfterCompressExpandAndMerge) {
  const fs::path written = session.Home() / "chorale.qvw";
  const fs::path merged = session.Home() / "merged.qvw";
  WriteSong(written);
  WriteMerged(merged);
  ASSERT_TRUE(StartUntilPainted({written.string()})) << session.Where();
  const fs::path before = Export("before");
  const Played played = PlayedBy(before);
  ASSERT_EQ(played, (Played{{0, {78, 78, 71}}, {1, {77}}, {2, {60}}, {3, {46}}}))
      << "the song as written";

  ASSERT_NO_FATAL_FAILURE(CompressAll("800", "100"));
  EXPECT_EQ(PlayedBy(Export("slower")), played)
      << "time 800 %: the soprano's plain F moved into bar 2 plays its F sharp still";
  ASSERT_NO_FATAL_FAILURE(Undo());
  EXPECT_EQ(HeardIn(Export("undone")), HeardIn(before)) << "undo gives the song back";

  ASSERT_NO_FATAL_FAILURE(CompressAll("100", "200"));
  // Each interval from the tenor's C (60, the first note) doubled, from the key each plays.
  Played scaled;
  for (const auto& [channel, keys] : played) {
    for (const int key : keys) scaled[channel].push_back(60 + 2 * (key - 60));
  }
  EXPECT_EQ(PlayedBy(Export("wider")), scaled) << "pitch 200 % from what each note plays";
  ASSERT_NO_FATAL_FAILURE(Undo());

  session.Step("File > Merge of a song whose plain B lands after the soprano's B natural");
  ASSERT_TRUE(session.Menu("f", "m")) << session.Where();
  ASSERT_TRUE(session.AnswerFileDialog(merged)) << session.Where();
  ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
  std::multiset<Heard> withMerged = HeardIn(before);
  withMerged.emplace(0, 7 * kQuaver, 70);
  EXPECT_EQ(HeardIn(Export("merged")), withMerged) << "the merged B plays its B flat";

  // The song was last written as a MIDI file, which keeps no notation: Exit asks first.
  const auto code = QuitAnsweringNo();
  ASSERT_TRUE(code) << session.Where();
  EXPECT_EQ(*code, 0);
}

}  // namespace
}  // namespace qv::test::keptsound
