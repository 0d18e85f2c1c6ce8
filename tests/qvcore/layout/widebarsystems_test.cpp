// A bar of semiquavers wider than the line, between two bars that fit, printed headless as
// written and after Auto Layout: the bar before it keeps a system of its own, the wide bar goes
// on in the next system from a tick where the first is full (no bar line ends the first, no
// beam crosses the break), that system opening with its clef, numbering no bar
// there, and closing the bar with its bar line; every note is printed, within the margins, none
// over another, and the sharp written at the bar's start still holds after the break. The pages
// go to the test pictures as PNG.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"
#include "qvcore/display/displaylist.h"
#include "qvcore/events/endofsong.h"
#include "qvcore/layout/layout.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/notes/connectorattacher.h"
#include "qvcore/notes/note.h"
#include "support/noteink.h"
#include "support/picturefolder.h"
#include "support/printedscore.h"
#include "support/writtensong.h"

namespace qv::test {
namespace {

constexpr Tick kWideCrotchet = 240;
constexpr Tick kWideSemiquaver = kWideCrotchet / 4;
constexpr int kWideBeats = 16;
constexpr Tick kWideBar = kWideBeats * kWideCrotchet;
constexpr int kWideDpi = 110;
// Treble steps: middle C is 35, F4 38.
constexpr int kWideC4 = 35;
constexpr int kWideF4 = 38;
// Semiquavers under one beam as written; Auto Layout beams them beat by beat.
constexpr int kWrittenBeam = 8;

class WideBarSystems : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(gdi::FontSystem::Instance().AddPrivateFontDir(ShippedFonts()).has_value());
  }

  WideBarSystems() : song(score.Context().GetSong()), tune(score.Context(), song, "Piano") {
    tune.AddTimeSig(kWideBeats, 4);
    auto& context = score.Context();
    context.SetHeadWidth(static_cast<int>(context.GetLineGap() * 1.3));
  }

  // Four semibreves; after a semiquaver's silence, the bar of semiquavers running up and down
  // an octave by steps, every F a written F sharp, beamed by halves of a minim; four semibreves
  // again.
  void Write() {
    song->StartNewOperation("write", kUndoableOperation);
    for (int i = 0; i < 4; ++i) Add(i * 4 * kWideCrotchet, kWideC4 + 2 * i, 4 * kWideCrotchet);
    std::shared_ptr<Note> beamStart;
    for (int i = 1; i < kWideBeats * 4; ++i) {
      const int turn = i % 14;
      auto note = Add(kWideBar + i * kWideSemiquaver, kWideC4 + (turn < 7 ? turn : 14 - turn),
                      kWideSemiquaver);
      if (i % kWrittenBeam == 0 || !beamStart) {
        beamStart = note;
      } else {
        EXPECT_TRUE(ConnectorAttacher(*beamStart).AddBeam(note, true, {}));
      }
    }
    for (int i = 0; i < 4; ++i) {
      Add(2 * kWideBar + i * 4 * kWideCrotchet, kWideC4 + 2 * i, 4 * kWideCrotchet);
    }
    song->AddToList(std::make_shared<EndOfSong>(&score.Context(), song,
                                                score.Context().GetNotifier(),
                                                score.Context().GetUndoManager(), 3 * kWideBar));
  }

  std::shared_ptr<Note> Add(Tick tick, int step, Tick length) {
    const bool f = step == kWideF4;
    NoteFields fields =
        tune.FieldsOf(tick, step, length, f ? accidental::kSharp : accidental::kFromKey);
    fields.showAccidental = f;
    return tune.Add(std::move(fields));
  }

  // Page 1 counted, printed to the pictures and built.
  std::vector<NoteInk::Part> PrintFirstPage(const std::string& picture) {
    score.Context().GetPageDetails().InvalidateFrom(0);
    EXPECT_EQ(score.CountPages(), 1);
    score.PrintOnImages(kWideDpi);
    const auto image = score.PrintPageImage(1, kWideDpi);
    EXPECT_TRUE(image->WritePng(Pictures() / picture).has_value());
    score.BuildCountedPage(1);
    return ink.PartsOfPage();
  }

  static bool Has(const Ruler& ruler, RuleMarkType type, Tick tick) {
    return std::ranges::any_of(ruler.GetMarks(), [&](const RuleMark& mark) {
      return mark.type == type && mark.tick == tick;
    });
  }

  // The ticks at which the page last built draws objects of the kind.
  std::vector<Tick> DrawnAt(DisplayObjectType kind) {
    std::vector<Tick> ticks;
    const auto* list = dynamic_cast<const DisplayList*>(&score.Context().GetDisplayList());
    if (list == nullptr) return ticks;
    for (const auto& shown : list->GetObjects()) {
      if (shown->GetDisplayType() == kind) ticks.push_back(shown->GetTick());
    }
    return ticks;
  }

  // The first bar alone on the first system, the wide bar over the next ones, each ending
  // inside it without a bar line, between two beams of `beamed` ticks, and the next opening
  // with its clef, the last bar whole.
  void ExpectTheWideBarBroken(const std::string& when, Tick beamed) {
    const auto& rulers = score.Context().GetLayout().GetRulers();
    ASSERT_GE(rulers.size(), 3U) << when;
    EXPECT_EQ(rulers.front()->GetStartTick(), 0) << when;
    EXPECT_EQ(rulers.front()->GetEndTick(), kWideBar) << when;
    EXPECT_EQ(rulers.back()->GetEndTick(), 3 * kWideBar) << when;
    const int margin = PrintedScore::kLetter.width - PrintedScore::kMargin - 1;
    int breaks = 0;
    for (std::size_t i = 0; i < rulers.size(); ++i) {
      const Ruler& ruler = *rulers[i];
      const Tick start = ruler.GetStartTick();
      const Tick end = ruler.GetEndTick();
      if (i > 0) {
        EXPECT_EQ(start, rulers[i - 1]->GetEndTick()) << when;
      }
      EXPECT_LE(ruler.GetMarks().back().x, margin) << when;
      if (kWideBar < end && end < 2 * kWideBar) {
        ++breaks;
        EXPECT_FALSE(Has(ruler, RuleMarkType::Bar, end)) << when << ": a bar line at " << end;
        EXPECT_GE(end - start, kWideBar / 2) << when << ": the line is not full at " << end;
        EXPECT_EQ((end - kWideBar) % beamed, 0) << when << ": a beam crosses " << end;
      }
      if (kWideBar < start && start < 2 * kWideBar) {
        EXPECT_TRUE(Has(ruler, RuleMarkType::Clef, start)) << when << ": no clef at " << start;
      }
      if (start < 2 * kWideBar && 2 * kWideBar <= end) {
        EXPECT_TRUE(Has(ruler, RuleMarkType::Bar, 2 * kWideBar)) << when;
      }
      if (start > 2 * kWideBar) ADD_FAILURE() << when << ": the last bar broken at " << start;
    }
    EXPECT_GE(breaks, 1) << when;
    const auto bars = DrawnAt(DisplayObjectType::StaveBar);
    EXPECT_TRUE(std::ranges::find(bars, 2 * kWideBar) != bars.end())
        << when << ": the wide bar's closing bar line is not drawn";
    for (const Tick tick : DrawnAt(DisplayObjectType::BarNumber)) {
      EXPECT_EQ(tick % kWideBar, 0) << when << ": a bar number inside a bar at " << tick;
    }
  }

  void ExpectEveryNotePrintedAndNothingOverAHead(const std::vector<NoteInk::Part>& parts,
                                                 const std::string& when) {
    const auto figures = score.GetFigures();
    EXPECT_EQ(figures.notesPrinted, figures.notesHeld) << when;
    const NoteInk::Counts counts = ink.Count(parts);
    EXPECT_EQ(counts.inChords.All(), 0) << when << ": " << counts.inChords.first;
    EXPECT_EQ(counts.across.All(), 0) << when << ": " << counts.across.first;
  }

  PrintedScore score;
  NoteInk ink{score.Context()};
  std::shared_ptr<ISong> song;
  OneStaveSong tune;
};

TEST_F(WideBarSystems, ABarWiderThanTheLineGoesOnInTheNextSystem) {
  Write();
  const auto written = PrintFirstPage("wide_bar_written.png");
  ExpectTheWideBarBroken("as written", kWrittenBeam * kWideSemiquaver);
  ExpectEveryNotePrintedAndNothingOverAHead(written, "as written");

  song->StartNewOperation("Auto Layout", kUndoableOperation);
  score.AutoLayout();
  const auto laidOut = PrintFirstPage("wide_bar_laid_out.png");
  ExpectTheWideBarBroken("after Auto Layout", kWideCrotchet);
  ExpectEveryNotePrintedAndNothingOverAHead(laidOut, "after Auto Layout");
  std::vector<Tick> signed_;
  for (const NoteInk::Part& part : laidOut) {
    if (part.kind == DisplayObjectType::NoteAccident) signed_.push_back(part.note->GetTick());
  }
  // The bar's first F sharp carries its sign.
  EXPECT_TRUE(std::ranges::find(signed_, kWideBar + 3 * kWideSemiquaver) != signed_.end());
}

}  // namespace
}  // namespace qv::test
