// A score saved and reopened shows the pages it was saved with, pixel for pixel, and a text
// placed above a bar still stands above it: what lays a page out travels with the score, the
// divisions chosen for entry among it.

#include <gtest/gtest.h>

#include <memory>

#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"
#include "qvcore/io/qv2filewriter.h"
#include "qvcore/io/qvwformat.h"
#include "qvcore/layout/layout.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/symbols/text.h"
#include "support/pictureink.h"
#include "support/printedscore.h"
#include "support/tempfolder.h"

namespace qv::test {
namespace {

constexpr int kDpi = 100;

// The ruler of the laid-out page whose band holds the y.
std::shared_ptr<Ruler> RulerAtY(const Layout& layout, int y) {
  for (const auto& ruler : layout.GetRulers()) {
    if (ruler->ContainsY(y)) return ruler;
  }
  return nullptr;
}

class SavedPages : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gdi::FontSystem::Instance().AddPrivateFontDir(ShippedFonts()).has_value());
  }
};

// A 6/8 tune in dotted rhythms laid out by the auto layout job, written with a dotted crotchet
// chosen for entry (divisions of 360 ticks, which the divisions-per-crotchet word cannot hold),
// and "dolce" placed just above the top line of its third bar.
TEST_F(SavedPages, AReopenedScoreDrawsItsPagesAsSavedWithItsTextAboveTheSameBar) {
  PrintedScore written;
  ASSERT_FALSE(written.Read(MidiDataDir() / "note-seq/english3.mid"));
  written.AutoLayout();
  QVContext& context = written.Context();
  context.SetTicksPerDivision(360);
  context.GetPageDetails().InvalidateFrom(0);
  const auto song = context.GetSong();
  const auto meter = bl::TimeSigUtils::DefaultMeter(&context);
  const auto barStart = [&](Bar bar) {
    return bl::TimeSigUtils::TickForBar(song->GetGlobalsList(), bar, context.GetCrotchetDuration(),
                                        meter.numerator, meter.denominator);
  };
  const Tick third = barStart(3);
  const Tick fourth = barStart(4);
  ASSERT_GT(fourth, third);

  const int pages = written.CountPages();
  ASSERT_GT(pages, 1);
  (void)written.PrintPageImage(1, kDpi);  // page 1 laid out
  const auto ruler = context.GetLayout().GetRulerFromTick(third + 1);
  ASSERT_TRUE(ruler);
  const auto x = ruler->GetXOfTick((third + fourth) / 2, RuleMarkType::AnyFirst, Snap::Off);
  ASSERT_TRUE(x.has_value());
  const auto topLine = ruler->GetYOfPitchOnStave(ruler->GetFirstStave(), 45);
  const geom::Point<int> dolce{*x, topLine - 2 * context.GetLineGap()};
  ASSERT_TRUE(ruler->ContainsY(dolce.y));
  song->AddToList(std::make_shared<Text>(&context, song, context.GetNotifier(),
                                         context.GetUndoManager(), song->GetCurrentTrack(), dolce,
                                         1, "dolce", SharedFont{}, alignment::kCentred));
  std::vector<std::unique_ptr<gdi::Surface>> saved;
  for (int page = 1; page <= pages; ++page) saved.push_back(written.PrintPageImage(page, kDpi));

  const TempFolder folder;
  const auto path = folder.path / "tune.qvw";
  ASSERT_TRUE(QV2FileWriter(&context, "Quavermint Solo")
                  .SaveFile(song.get(), path, 0, io::qvw::kSave, true, nullptr));
  PrintedScore reopened;
  ASSERT_FALSE(reopened.Read(path));
  ASSERT_EQ(reopened.CountPages(), pages);
  for (int page = 1; page <= pages; ++page) {
    EXPECT_EQ(Difference(*saved[page - 1], *reopened.PrintPageImage(page, kDpi)).count, 0)
        << "page " << page << " differs";
  }

  (void)reopened.PrintPageImage(1, kDpi);
  const auto under = RulerAtY(reopened.Context().GetLayout(), dolce.y);
  ASSERT_TRUE(under) << "no system under the text";
  const Tick at = under->GetTickOfX(dolce.x, Snap::Off);
  EXPECT_TRUE(at >= third && at < fourth)
      << "the text stands over tick " << at << ", bar 3 is " << third << " to " << fourth;
}

}  // namespace
}  // namespace qv::test
