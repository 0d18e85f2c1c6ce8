// Jumps: where their bar lines stand across the staves of a system, how they are drawn, how
// a move and the end-of-song dialog are undone, and that showing a page never changes them.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "qvcore/display/displayobjectfactory.h"
#include "qvcore/events/doublebar.h"
#include "qvcore/events/endofsong.h"
#include "qvcore/events/repeatend.h"
#include "qvcore/events/repeatstart.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/services/idisplayable.h"
#include "qvcore/services/iobjecteditors.h"
#include "support/handmadepage.h"
#include "support/recordingrenderer.h"

namespace qv::test {
namespace {

using Device = graphics::OutputDeviceType;
using Kind = DisplayObjectType;
using Rect = geom::Rect<int>;
using Call = RecordingRenderer::Call;

// Answers the end-of-song dialog with preset arguments.
class DialogEditors final : public IObjectEditors {
 public:
  bool EditStave(const std::shared_ptr<Stave>&) override { return false; }
  bool EditStaveTitles(const std::shared_ptr<Stave>&) override { return false; }
  std::optional<bool> EditObject(const std::shared_ptr<MusicObjectImpl>&) override { return {}; }
  int EditKeySig(const std::shared_ptr<KeySig>&) override { return 0; }
  bool EditClef(const std::shared_ptr<Clef>&) override { return false; }
  void EditOrnament(const std::shared_ptr<Ornament>&) override {}
  int RunEndOfSongDlg(records::EndOfSongArgs& args) override {
    shown = args;
    args = answer;
    return ok ? 1 : 0;
  }
  records::EndOfSongArgs shown;
  records::EndOfSongArgs answer;
  bool ok = true;
};

class JumpTest : public PageTest {
 protected:
  JumpTest() {
    ruler = AddFirstSystem();  // bars at x 90 (tick 0), 620 (960) and 1100 (1920)
    context.objectEditors = &frame;
  }
  template <typename Jump>
  std::shared_ptr<Jump> Add(Tick tick) {
    auto jump = std::make_shared<Jump>(&context, song, &notifier, &undoManager, tick);
    song->AddToList(jump);
    return jump;
  }
  struct Made {
    Kind kind;
    geom::Point<int> at;
    Rect rect;
  };
  static std::vector<Made> Shown(MusicObjectImpl& jump, Device device = Device::Display) {
    std::vector<Made> made;
    for (const auto& display : jump.CreateDisplayObjects(device)) {
      made.push_back({display->GetDisplayType(), display->GetPosition(), display->GetRect()});
    }
    return made;
  }
  CursorPos At(Tick tick) const { return {{}, {}, {0, 0}, CursorLocation(tick, ruler, upper, 35)}; }

  std::shared_ptr<Ruler> ruler;
  DialogEditors frame;
};

// Upper middle line 160, lower 280 (gap 10).
TEST_F(JumpTest, BarLinesStandAcrossTheShownStaves) {
  auto doubleBar = Add<DoubleBar>(960);
  auto made = Shown(*doubleBar);
  ASSERT_EQ(made.size(), 2U);
  EXPECT_EQ(made[0].kind, Kind::DoubleBar);
  EXPECT_EQ(made[0].rect, (Rect{605, 140, 635, 180}));
  EXPECT_EQ(made[1].kind, Kind::DoubleBarExtra);
  EXPECT_EQ(made[1].rect, (Rect{605, 260, 635, 300}));
  // A joined stave's bar reaches up to the bottom line of the stave above.
  lower->SetJoinToLast(true);
  EXPECT_EQ(Shown(*doubleBar)[1].rect.top, 180);
  // Hidden on the printer: the next shown stave takes the main kind.
  upper->SetPrintable(false);
  made = Shown(*doubleBar, Device::Printer);
  ASSERT_EQ(made.size(), 1U);
  EXPECT_EQ(made[0].kind, Kind::DoubleBar);

  // At a system's start: 3 gaps left of the rightmost mark there (the division at 200).
  EXPECT_EQ(Shown(*Add<RepeatStart>(0))[0].at, (geom::Point<int>{170, 160}));
  // Off the page: nothing.
  EXPECT_TRUE(Shown(*Add<RepeatEnd>(5000)).empty());
}

TEST_F(JumpTest, EndOfSongStandsOnTheClosingBarWithoutBeingMoved) {
  auto marker = Add<EndOfSong>(1919);
  const auto before = notifier.objectEvents.size();
  const auto made = Shown(*marker);
  ASSERT_EQ(made.size(), 2U);
  EXPECT_EQ(made[0].kind, Kind::EndOfSong);
  EXPECT_EQ(made[0].rect, (Rect{1090, 140, 1110, 180}));
  EXPECT_EQ(made[1].kind, Kind::EndOfSongExtra);
  EXPECT_EQ(marker->GetTick(), 1919);
  EXPECT_EQ(notifier.objectEvents.size(), before);

  marker->SetTickRaw(1920);
  EXPECT_EQ(Shown(*marker)[0].at.x, 1100);
  // No system holds the tick before a marker at 0.
  marker->SetTickRaw(0);
  EXPECT_TRUE(Shown(*marker).empty());
}

TEST_F(JumpTest, EachShapeDrawsTheSameOnBothPaths) {
  context.lineGap = 8;
  struct Case {
    Kind kind;
    std::vector<Rect> fills;  // bars, then dots
  } cases[] = {
      {Kind::DoubleBar, {{100, 0, 100, 40}, {98, 0, 98, 40}}},
      // The closing shapes end at x.
      {Kind::EndOfSong, {{96, 0, 100, 40}, {94, 0, 94, 40}}},
      {Kind::RepeatEnd, {{96, 0, 100, 40}, {94, 0, 94, 40}, {88, 14, 92, 18}, {88, 22, 92, 26}}},
      {Kind::RepeatStart,
       {{98, 0, 102, 40}, {104, 0, 104, 40}, {106, 14, 110, 18}, {106, 22, 110, 26}}},
  };
  auto jump = Add<DoubleBar>(960);
  for (const auto& c : cases) {
    auto display = MakeDisplayObject({100, 20}, {88, 0, 112, 40}, jump, c.kind, ruler, kNoTick);
    RecordingRenderer renderer;
    display->DrawObject(renderer);
    std::vector<Rect> fills;
    for (const auto& record : renderer.Of(Call::FillRectangle)) {
      fills.push_back(record.rect);
      EXPECT_EQ(record.colour, graphics::Colour(0xff000000));
    }
    EXPECT_EQ(fills, c.fills) << static_cast<int>(c.kind);
    EXPECT_EQ(renderer.Of(Call::Line).size(), 2U);  // the centre lines
  }
}

TEST_F(JumpTest, AMoveIsOneUndoStepAndNothingWhilePlaying) {
  auto repeat = Add<RepeatEnd>(960);
  repeat->Start();
  repeat->Finish(At(1440));
  EXPECT_EQ(repeat->GetTick(), 1440);
  song->Undo();
  EXPECT_EQ(repeat->GetTick(), 960);

  context.playerStatus = 0;  // playing
  repeat->Start();
  repeat->Finish(At(1440));
  EXPECT_EQ(repeat->GetTick(), 960);
}

TEST_F(JumpTest, TheEndOfSongDialogEditsTheFlagsInOneStep) {
  auto marker = Add<EndOfSong>(1920);
  EXPECT_EQ(marker->GetProperties().at("treatAsEnd"), "1");
  frame.answer = {1, false};
  marker->LButtonDblClk();
  EXPECT_EQ(frame.shown, (records::EndOfSongArgs{2, true}));
  EXPECT_TRUE(marker->IsTreatAsPart());
  EXPECT_FALSE(marker->IsTreatAsEnd());
  EXPECT_FALSE(marker->IsJustify());
  song->Undo();
  EXPECT_FALSE(marker->IsTreatAsPart());
  EXPECT_TRUE(marker->IsTreatAsEnd());
  EXPECT_TRUE(marker->IsJustify());

  // A marker read with no flag set offers "Ignore"; cancelling changes nothing.
  marker->SetTreatAsEnd(false);
  frame.ok = false;
  marker->LButtonDblClk();
  EXPECT_EQ(frame.shown.choice, 0);
  EXPECT_FALSE(marker->IsIgnore());
}

}  // namespace
}  // namespace qv::test
