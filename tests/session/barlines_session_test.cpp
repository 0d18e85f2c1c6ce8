// Session: a 6/8 song in F major whose stave writes an F sharp at the start of bar 2 and a
// plain F three quavers later, which reads it (both play 78). A 3/8 time signature typed into
// the Time Signatures palette's own entry at bar 2 puts the plain F in a bar of its own: the
// export plays 66 for it still, and after Edit > Undo the song plays as it was written.
#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "qvcore/io/qv2filewriter.h"
#include "qvcore/io/qvwformat.h"
#include "qvcore/palettes/propertybuttons.h"
#include "session/sessiontest.h"
#include "session/writingsession.h"
#include "support/printedscore.h"
#include "support/session/exportednotes.h"
#include "support/writtensong.h"

namespace qv::test::barlines {
namespace {

namespace fs = std::filesystem;

constexpr Tick kQuaver = 120;
constexpr Tick kBar = 6 * kQuaver;
constexpr std::int32_t kFMajor = 7;
// F5 (key 78 with its sharp) on the treble stave; 35 is middle C.
constexpr int kF5 = 45;

class MovedBarLinesSession : public PaletteEntrySession {
 protected:
  // The song, saved at `file_`.
  void WriteSong() {
    PrintedScore score;
    WrittenSong song(score.Context(), score.NewSong());
    song.AddTimeSig(0, 6, 8);
    const auto track = song.AddTrack("Piano", 0);
    const auto stave = song.AddStave("Right", WrittenSong::kTrebleClef);
    song.AddKeySig(stave, 0, kFMajor);
    (void)song.AddNote(track, stave, kBar, kF5, kQuaver, accidental::kSharp);
    (void)song.AddNote(track, stave, kBar + 3 * kQuaver, kF5, kQuaver);
    ASSERT_TRUE(QV2FileWriter(&score.Context(), "Quavermint Solo")
                    .SaveFile(song.Song().get(), file_, 0, io::qvw::kSave, true, nullptr));
  }

  // Started with the song until its first page is painted and the page's resolution is logged.
  bool StartWithSong() {
    const auto page = StartUntilPainted({file_.string()});
    if (!page) return false;
    page_ = *page;
    const auto dpi = session.WaitForLog(std::regex(R"(page window at (\d+) dpi)"), 5s);
    if (!dpi) return false;
    dpi_ = std::stoi((*dpi)[1]);
    return true;
  }

  // The keys the song plays, exported by File > Save As.
  std::vector<int> Exported(const std::string& name) {
    const fs::path midi = session.Home() / (name + ".mid");
    SaveAs(midi);
    std::vector<int> keys;
    for (const ExportedNote& note : ReadExportedNotes(midi).notes) keys.push_back(note.key);
    return keys;
  }
};

TEST_F(MovedBarLinesSession, ANoteATimeSignaturePutsInANewBarPlaysWhatItPlayed) {
  file_ = session.Home() / "sharps.qvw";
  ASSERT_NO_FATAL_FAILURE(WriteSong());
  ASSERT_TRUE(StartWithSong()) << session.Where();
  ASSERT_EQ(Exported("before"), (std::vector<int>{78, 78})) << "the song as written";

  const auto signatures = TimeSigButtons();
  const auto typed = std::ranges::find(signatures, 0, &TimeSigButton::numerator);
  ASSERT_NE(typed, signatures.end());
  ASSERT_NO_FATAL_FAILURE(TypeTimeSignature("3/8 typed into the Time Signatures palette's entry",
                                            typed->button, 3, 8, 2));
  EXPECT_EQ(Exported("threeeight"), (std::vector<int>{78, 78}))
      << "the plain F, now in a 3/8 bar of its own, plays its F sharp still";

  session.Step("Edit > Undo (Ctrl+Z)");
  session.Keys("ctrl+z");
  ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
  EXPECT_EQ(Exported("undone"), (std::vector<int>{78, 78})) << "the song as written";
}

}  // namespace
}  // namespace qv::test::barlines
