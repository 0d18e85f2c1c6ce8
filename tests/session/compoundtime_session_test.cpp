// Session: a 6/8 tune written from nothing with Go To, the arrow keys and Space as the user
// guide teaches: a dotted crotchet on the second beat entered with the divisions kept at
// quavers (key I), and one entered with snapping off (key L) while the divisions are
// crotchets; a tie from the second beat across the bar line; dotted-crotchet and crotchet
// rests placed on the beats from the Rests palette. Then Edit > Select All and Tools > Auto
// Layout with its default options, an export as MIDI and a save: every note stands where the
// marker stood, the tie sounds as one note, each placed rest keeps its place and length, and
// the rest Auto Layout writes on a beat of 6/8 is a dotted crotchet rest.
#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "qvcore/palettes/propertybuttons.h"
#include "session/sessiontest.h"
#include "session/writingsession.h"
#include "support/session/exportednotes.h"
#include "support/session/screenpage.h"
#include "support/session/songnotes.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

constexpr int kQuaverValue = 3;
constexpr int kCrotchetValue = 4;
constexpr int kTuneC5 = 36;
// As the score stores them: the treble stave's middle line B4, and a crotchet rest's place.
constexpr int kStoredB4 = 41;
constexpr int kRestPlace = 31;
constexpr int kCrotchetRestSymbol = 116;
constexpr int kDottedCrotchetRestSymbol = 121;

class CompoundTimeSession : public PaletteEntrySession {
 protected:
  // Right as many times: one division each.
  void Right(int steps) {
    for (int step = 0; step < steps; ++step) Press({"Right"});
  }

  // A button of the Rests palette shown at `palette`: the dot button for noteType 8.
  void ClickRestButton(const ScreenRect& palette, int noteType) {
    const auto buttons = RestButtons();
    const auto button = std::ranges::find(buttons, noteType, &RestButton::noteType);
    ASSERT_NE(button, buttons.end());
    const ScreenPoint at = PaletteButtonCentre(palette, button->button);
    session.Display().Click(at.x, at.y);
    ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
  }
};

TEST_F(CompoundTimeSession, NotesAndRestsOnTheBeatsOfSixEightStayWhereTheyWerePut) {
  file_ = session.Home() / "tune.qvw";
  const fs::path exported = session.Home() / "tune.mid";
  const fs::path laidOut = session.Home() / "laidout.qvw";
  ASSERT_TRUE(Start()) << session.Where();
  SaveAs(file_);

  const auto signatures = TimeSigButtons();
  const auto typed = std::ranges::find(signatures, 0, &TimeSigButton::numerator);
  ASSERT_NE(typed, signatures.end());
  ASSERT_NO_FATAL_FAILURE(TypeTimeSignature(
      "6/8 typed into the Time Signatures palette's own entry", typed->button, 6, 8, 1));
  ClickTool(kPointerTool);
  ClickTool(kNoteTool);

  session.Step("bar 1: dotted crotchets B4 and, with the divisions kept at quavers, C5 on beat 2");
  GotoBar(1);
  Press({"3", "period", "space"});
  Press({"4", "i", "3"});
  Right(3);
  Press({"Up", "space"});
  session.Step("bar 2: dotted crotchet C5");
  GotoBar(2);
  Press({"Up", "space"});
  session.Step("bar 3: quaver D5 on the sixth quaver");
  GotoBar(3);
  Right(5);
  Press({"4", "period", "period", "Up", "Up", "space"});
  session.Step("bar 4: dotted crotchet A4 on beat 2 with crotchet divisions and snapping off");
  Press({"i"});
  GotoBar(4);
  Right(3);
  Press({"3", "period", "l", "Down", "space", "l"});

  session.Step("a tie from C5 on beat 2 of bar 1 to C5 of bar 2");
  const auto from = Place(360, kTuneC5);
  const auto to = Place(720, kTuneC5);
  ASSERT_TRUE(from && to) << session.Where();
  ClickTool(kTieTool);
  session.Display().Drag(from->x, from->y, to->x, to->y);
  ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
  ASSERT_FALSE(session.WaitForDialog(0s)) << "the tie was questioned\n" << session.Where();
  ClickTool(kPointerTool);

  session.Step("rests from the Rests palette with the divisions kept at quavers");
  {
    const auto palette = ShowPalette("r");
    ASSERT_TRUE(palette) << "the Rests palette did not show\n" << session.Where();
    ClickRestButton(*palette, kQuaverValue);
    Press({"i"});
    ClickRestButton(*palette, kCrotchetValue);
    ClickRestButton(*palette, 8);
    GotoBar(2);
    Right(3);
    Press({"space"});
    GotoBar(3);
    Press({"space"});
    ClickRestButton(*palette, kCrotchetValue);
    GotoBar(3);
    Right(3);
    Press({"space", "i"});
    ASSERT_TRUE(session.Menu("p", "r")) << session.Where();
  }
  ASSERT_TRUE(SaveByCtrlS(file_));
  if (HasFailure()) return;

  session.Step("what was written is in the saved score");
  const std::vector<NoteAt> notes{{0, kStoredB4},        {360, kStoredB4 + 1}, {720, kStoredB4 + 1},
                                  {1080, kRestPlace},    {1440, kRestPlace},   {1800, kRestPlace},
                                  {2040, kStoredB4 + 2}, {2520, kStoredB4 - 1}};
  EXPECT_EQ(SongNotes(file_), notes);
  const std::vector<RestAt> placed{{1080, kDottedCrotchetRestSymbol},
                                   {1440, kDottedCrotchetRestSymbol},
                                   {1800, kCrotchetRestSymbol}};
  EXPECT_EQ(SongRests(file_), placed);
  EXPECT_EQ(SongObjectCounts(file_)["Tie"], 1);
  if (HasFailure()) return;

  ASSERT_NO_FATAL_FAILURE(AutoLayoutAll());
  ASSERT_TRUE(session.Menu("e", "d")) << session.Where();
  session.Step("export as MIDI and save the laid-out score");
  session.Menu("f", "a");
  ASSERT_TRUE(session.AnswerFileDialog(exported)) << session.Where();
  ASSERT_TRUE(session.WaitForTitle(exported.filename().string())) << session.Where();
  SaveAs(laidOut);
  ASSERT_TRUE(QuitByMenu()) << session.Where();

  session.Step("the placed rests stay and beat 1 of bar 4 is a dotted crotchet rest");
  std::vector<RestAt> laidOutRests = placed;
  laidOutRests.push_back({2160, kDottedCrotchetRestSymbol});
  EXPECT_EQ(SongRests(laidOut), laidOutRests);
  session.Step("the export sounds every note where it was put, the tie as one note");
  ExpectExportedAsWritten(
      ReadExportedNotes(exported),
      {{0, kMidiB4, 360}, {360, kMidiC5, 720}, {2040, kMidiD5, 120}, {2520, kMidiA4, 360}}, "tune");
}

}  // namespace
}  // namespace qv::test
