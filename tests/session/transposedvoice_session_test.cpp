// Session: a song for voice and piano, one track on its three staves, opened, transposed down a
// tone as a whole (Edit > Select All, Tools > Transpose), then laid out (Tools > Auto Layout);
// saved and exported after each. The voice's sharps become naturals early in bars 7 and 15,
// where the right hand's chords then fall on the same steps: the right hand plays what its own
// stave shows, B flat and E flat, every exported note plays what its stave reads in the saved
// score, and Auto Layout changes none of it.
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
#include "support/session/songnotes.h"
#include "support/voiceandpiano.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// A note as heard: channel, onset and key.
using Heard = std::tuple<int, long, int>;

class TransposedVoiceSession : public SessionTest {
 protected:
  // The song with sharps in the voice, C in bar 7 and F in bar 15, saved as a score.
  static void WriteScore(const fs::path& path) {
    constexpr int kF4 = 38;
    constexpr int kC5 = 42;
    PrintedScore score;
    WrittenSong song(score.Context(), score.NewSong());
    (void)WriteVoiceAndPiano(
        song, {NotePitch{kC5, accidental::kSharp}, NotePitch{kF4, accidental::kSharp}});
    ASSERT_TRUE(QV2FileWriter(&score.Context(), "Quavermint Solo")
                    .SaveFile(song.Song().get(), path, 0, io::qvw::kSave, true, nullptr));
  }

  // The notes the score's staves read, on the channels of their tracks.
  static std::multiset<Heard> ReadInScore(const fs::path& score) {
    const std::map<std::string, int> channels{{"Song", 0}, {"Descant", 1}};
    std::multiset<Heard> heard;
    for (const NoteOnTrack& note : SongNotesByTrack(score)) {
      heard.emplace(channels.at(note.track), note.tick, note.key);
    }
    return heard;
  }

  static std::multiset<Heard> Exported(const fs::path& midi) {
    std::multiset<Heard> heard;
    for (const ExportedNote& note : ReadExportedNotes(midi).notes) {
      heard.emplace(note.channel, note.onset, note.key);
    }
    return heard;
  }

  // The keys the export strikes on the song's channel at the tick.
  static std::vector<int> KeysAt(const std::multiset<Heard>& heard, Tick tick) {
    std::vector<int> keys;
    for (const auto& [channel, onset, key] : heard) {
      if (channel == 0 && onset == tick) keys.push_back(key);
    }
    return keys;
  }

  void SaveAndExport(const fs::path& score, const fs::path& midi) {
    SaveAs(score);
    SaveAs(midi);
  }
};

TEST_F(TransposedVoiceSession, EveryNotePlaysWhatItsStaveShowsAfterTransposeAndAutoLayout) {
  const fs::path written = session.Home() / "song.qvw";
  WriteScore(written);
  ASSERT_TRUE(StartUntilPainted({written.string()})) << session.Where();

  session.Step("Edit > Select All, Tools > Transpose down two semitones with the keys");
  ASSERT_TRUE(session.Menu("e", "a")) << session.Where();
  ASSERT_TRUE(session.Menu("t", "t")) << session.Where();
  ASSERT_TRUE(session.WaitForDialogTakingKeys()) << session.Where();
  session.Display().Keys("Tab");
  session.Display().Type("-2");
  ASSERT_TRUE(session.AnswerDialog("Return")) << session.Where();
  ASSERT_TRUE(session.WaitForTitle("edited")) << "Transpose changed nothing\n" << session.Where();
  const fs::path transposed = session.Home() / "transposed.qvw";
  const fs::path transposedMidi = session.Home() / "transposed.mid";
  SaveAndExport(transposed, transposedMidi);

  ASSERT_NO_FATAL_FAILURE(AutoLayoutAll());
  const fs::path laidOut = session.Home() / "laidout.qvw";
  const fs::path laidOutMidi = session.Home() / "laidout.mid";
  SaveAndExport(laidOut, laidOutMidi);
  ASSERT_TRUE(QuitByMenu()) << session.Where();

  session.Step("compare what the exports play with what the saved staves read");
  const std::multiset<Heard> played = Exported(transposedMidi);
  // The voice's B and E natural stand a quaver into bars 7 and 15 (E flat major, then A flat
  // major); the right hand's chords (G and B, then E and G) under the voice's next notes (G,
  // then F) keep their key's flats.
  const struct {
    int bar;
    int quaver;
    std::vector<int> keys;
  } chords[] = {
      {7, 3, {67, 67, 70}}, {7, 5, {65, 67, 70}}, {15, 3, {63, 67, 67}}, {15, 5, {63, 65, 67}}};
  for (const auto& chord : chords) {
    EXPECT_EQ(KeysAt(played, VoiceAndPianoBar(chord.bar) + chord.quaver * 120), chord.keys)
        << "bar " << chord.bar << ", quaver " << chord.quaver + 1;
  }
  EXPECT_EQ(played, ReadInScore(transposed)) << "the export after Transpose";
  EXPECT_EQ(Exported(laidOutMidi), played) << "Auto Layout changed what is played";
}

}  // namespace
}  // namespace qv::test
