// Systems taller than a page, printed in page-high parts. Every part takes the room of every
// shown stave, so a bar has one width on all of them, whether each page is walked afresh (the
// screen) or a print job walks the system once for all its parts. Laying out and printing
// such a system costs work in its notes and staves: each note's ink is gathered once, its
// chord found without walking the notes of the other staves, and only objects of one line
// are held against one another.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"
#include "qvcore/display/pagetextmeasure.h"
#include "qvcore/events/endofsong.h"
#include "qvcore/foundation/workcounts.h"
#include "qvcore/layout/layout.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/layout/rulerconstructor.h"
#include "qvcore/model/staveplan.h"
#include "support/printedscore.h"
#include "support/writtensong.h"

namespace qv::test {
namespace {

constexpr Tick kTallCrotchet = 240;
constexpr Tick kTallSemiquaver = kTallCrotchet / 4;
constexpr Tick kTallBar = 4 * kTallCrotchet;
constexpr int kTallG4 = 39;
constexpr int kTallPrintDpi = 20;

// Treble staves under one track, each opened by its clef, and the end of the song.
class TallSong {
 public:
  TallSong(PrintedScore& score, int staves, Tick end)
      : context_(score.Context()), song_(context_.GetSong()), written_(context_, song_) {
    written_.AddTimeSig(0, 4, 4);
    track_ = written_.AddTrack("Tall", 0);
    for (int i = 0; i < staves; ++i) {
      staves_.push_back(
          written_.AddStave("Stave " + std::to_string(i + 1), WrittenSong::kTrebleClef));
    }
    song_->AddToList(std::make_shared<EndOfSong>(&context_, song_, context_.GetNotifier(),
                                                 context_.GetUndoManager(), end));
    context_.SetHeadWidth(static_cast<int>(context_.GetLineGap() * 1.3));
  }

  void Add(int stave, Tick tick, Tick length, AccidentalCode accidental = accidental::kFromKey) {
    written_.AddNote(track_, staves_[static_cast<std::size_t>(stave)], tick, kTallG4, length,
                     accidental, accidental != accidental::kFromKey);
  }

 private:
  IQVContext& context_;
  std::shared_ptr<ISong> song_;
  WrittenSong written_;
  std::shared_ptr<Track> track_;
  std::vector<std::shared_ptr<Stave>> staves_;
};

class TallSystem : public ::testing::Test {
 protected:
  static constexpr int kStaves = 40;

  static void SetUpTestSuite() {
    ASSERT_TRUE(gdi::FontSystem::Instance().AddPrivateFontDir(ShippedFonts()).has_value());
  }

  // A bar of crotchets on every stave; with `crowded`, the last stave's second beat is two
  // semiquavers, the second with a sharp that needs room after the first head.
  void Write(bool crowded) {
    for (int stave = 0; stave < kStaves; ++stave) {
      for (Tick tick = 0; tick < kTallBar; tick += kTallCrotchet) {
        if (crowded && stave == kStaves - 1 && tick == kTallCrotchet) {
          song.Add(stave, tick, kTallSemiquaver, accidental::kSharp);
          song.Add(stave, tick + kTallSemiquaver, kTallSemiquaver, accidental::kSharp);
        } else {
          song.Add(stave, tick, kTallCrotchet);
        }
      }
    }
  }

  [[nodiscard]] int Groups(graphics::OutputDeviceType device) {
    return StavePlan::For(score.Context(), device)->Groups();
  }

  // The marks of the first system of the page, laid out from the song's start.
  std::vector<RuleMark> FirstSystemOf(graphics::OutputDeviceType device, int page) {
    auto& context = score.Context();
    context.GetLayout().Clear();
    rulers.ConstructRulers(&context, context.GetNotifier(), device, page, 0, PageTextMeasure());
    const auto& made = context.GetLayout().GetRulers();
    if (made.empty()) return {};
    return made.front()->GetMarks();
  }

  static int XOf(const std::vector<RuleMark>& marks, Tick tick) {
    for (const RuleMark& mark : marks) {
      if (mark.tick == tick && mark.type == RuleMarkType::Division) return mark.x;
    }
    ADD_FAILURE() << "no division mark at " << tick;
    return 0;
  }

  PrintedScore score;
  TallSong song{score, kStaves, 2 * kTallBar};
  RulerConstructor rulers;
};

TEST_F(TallSystem, EveryPageOfTheSystemTakesTheRoomOfEveryStave) {
  Write(true);
  struct Case {
    const char* name;
    graphics::OutputDeviceType device;
    bool printJob;  // the plan kept, each system walked once for all its parts
  };
  for (const Case& each : {Case{"screen", graphics::OutputDeviceType::Display, false},
                           Case{"print job", graphics::OutputDeviceType::Printer, true}}) {
    SCOPED_TRACE(each.name);
    std::optional<StavePlan::JobScope> job;
    if (each.printJob) job.emplace();
    const int groups = Groups(each.device);
    ASSERT_GE(groups, 3);
    const auto top = FirstSystemOf(each.device, 1);
    ASSERT_FALSE(top.empty());
    // The crowded stave is on the last part alone; the first part widens for it all the same.
    const int widened = XOf(top, kTallCrotchet + kTallSemiquaver) - XOf(top, kTallCrotchet);
    const int plain = XOf(top, 3 * kTallCrotchet) - XOf(top, 2 * kTallCrotchet);
    EXPECT_GT(widened, plain / 4);
    for (int page = 2; page <= groups; ++page) {
      SCOPED_TRACE("page " + std::to_string(page));
      EXPECT_EQ(FirstSystemOf(each.device, page), top);
    }
  }
}

// One note on each of many staves at the song's start, all in one system far taller than a
// page: a print job of every page.
TEST(LayoutCost, ATallSystemIsPrintedWithWorkInItsNotes) {
  ASSERT_TRUE(gdi::FontSystem::Instance().AddPrivateFontDir(ShippedFonts()).has_value());
  constexpr int kStaves = 1000;
  PrintedScore score;
  TallSong song(score, kStaves, kTallBar);
  for (int stave = 0; stave < kStaves; ++stave) song.Add(stave, 0, kTallCrotchet);

  const auto walked = WorkDone(Work::ChordNotesWalked);
  const auto gathered = WorkDone(Work::InkGathered);
  const auto compared = WorkDone(Work::InkPairsCompared);
  const auto reached = WorkDone(Work::ReachesRead);
  const int pages = score.CountPages();
  ASSERT_GE(pages, 20);
  score.PrintOnImages(kTallPrintDpi);
  EXPECT_EQ(score.GetFigures().notesPrinted, static_cast<std::uint64_t>(kStaves));

  // Each note's ink is gathered once for the system, not once for each page it is printed in
  // parts on; its chord is found among the notes of its own stave, at most a walk of a crowd's
  // size, a few times for each look at the note; no note is held against another stave's; how
  // far the staves reach is read once for all the parts.
  EXPECT_LE(WorkDone(Work::InkGathered) - gathered, 2u * kStaves);
  EXPECT_LE(WorkDone(Work::ReachesRead) - reached, 2u * kStaves);
  EXPECT_LE(WorkDone(Work::ChordNotesWalked) - walked, 400u * kStaves);
  EXPECT_LE(WorkDone(Work::InkPairsCompared) - compared, 2u * kStaves);
}

}  // namespace
}  // namespace qv::test
