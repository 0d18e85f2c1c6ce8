// The print job over the two-page song: page count, every page laid out for the printer and
// drawn into a PDF, the screen's page given back afterwards, and an abort between pages and
// inside a page.

#include "qvcore/display/printout.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/gdi/drawingfixture.h"
#include "qvcore/events/event.h"
#include "qvcore/model/iplaymarkers.h"
#include "qvcore/model/track.h"
#include "qvcore/symbols/ipagetext.h"
#include "support/pdfpages.h"
#include "support/printsystempages.h"

namespace qv::test {
namespace {

constexpr int kPdfDpi = 300;
constexpr int kPngDpi = 110;

// A page text put on one page.
class PageText final : public MusicObjectImpl, public IPageText {
 public:
  PageText(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
           IUndoManager* undoManager, int page)
      : MusicObjectImpl(context, std::move(song), notifier, undoManager, {}, {}, kNoTick, -1,
                        static_cast<int>(ObjectType::Text), ObjectAttributes{}, 0, kNormalNote, 0,
                        0, 0, Links{}, false),
        page_(page) {}
  int GetListType() const override { return static_cast<int>(ListType::Text); }
  int GetObjectClass() const override { return static_cast<int>(ObjectClass::Text); }
  std::string GetClassName() const override { return "PageText"; }
  std::string GetTypeName() const override { return "Page Text"; }
  std::shared_ptr<IUndoable> Clone() const override { return std::make_shared<PageText>(*this); }
  int GetOnPages() const override { return page_; }
  void SetOnPages(int page) override { page_ = page; }

 private:
  int page_;
};

class PrintoutTest : public PrintSystemPages {
 protected:
  geom::Size<int> Pixels(int dpi) const {
    const auto paper = pageSize.GetPaperSize();
    return {paper.width * dpi / 1270, paper.height * dpi / 1270};
  }
  // Every page of the job into one PDF; the number of pages drawn.
  int PrintToPdf(Printout& printout, const std::filesystem::path& pdf) {
    auto surface = gdi::Surface::MakePdf(pdf, Pixels(kPdfDpi), kPdfDpi).value();
    int printed = 0;
    for (int page = 1; printout.HasPage(page); ++page) {
      {
        gdi::DeviceContext dc(*surface);
        printout.PrintPage(page, dc);
      }
      cairo_show_page(surface->Cairo());
      ++printed;
    }
    surface->Finish();
    return printed;
  }
  // One page of the job as the printer draws it, onto an image.
  std::unique_ptr<gdi::Surface> PrintToImage(Printout& printout, int page, int dpi = kPngDpi) {
    auto image = gdi::Surface::MakeImage(Pixels(dpi), dpi, Device::Printer).value();
    gdi::DeviceContext dc(*image);
    printout.PrintPage(page, dc);
    return image;
  }
  // The height in points of the ink of the stave's title on the first page printed at dpi.
  double TitleInkPoints(const Stave& stave, int dpi) {
    Printout printout(&context);
    const auto image = PrintToImage(printout, 1, dpi);
    const auto titles = Of(Kind::StaveTitle);
    const auto title = std::ranges::find_if(
        titles, [&](const auto& shown) { return shown->GetObject().get() == &stave; });
    if (title == titles.end()) return 0;
    const geom::Rect<int> rect = (*title)->GetRect();
    const auto pixel = [dpi](int units) { return units * dpi / 1270; };
    int top = -1;
    int bottom = -1;
    for (int y = pixel(rect.top - 60); y <= pixel(rect.bottom + 60); ++y) {
      for (int x = pixel(rect.left); x < pixel(rect.right) - 1; ++x) {
        if (gdi::testing::PixelAt(*image, x, y) == 0xffffffU) continue;
        if (top < 0) top = y;
        bottom = y;
      }
    }
    return top < 0 ? 0 : (bottom - top + 1) * 72.0 / dpi;
  }
};

TEST_F(PrintoutTest, TheTwoPageSongPrintsTwoPdfPagesAndGivesTheScreenItsPageBack) {
  ASSERT_EQ(pages.GotoPage(Device::Display, 2), 3);
  const PageRange screenFirst = pages.GetPage(1);
  context.currentPage = 2;
  const auto pdf = folder / "song.pdf";
  {
    Printout printout(&context);
    const Printout::DialogInfo info = printout.GetDialogInfo();
    EXPECT_EQ(info.minPage, 1);
    EXPECT_EQ(info.maxPage, 2);
    EXPECT_EQ(info.selFromPage, 0);
    EXPECT_EQ(info.selToPage, 0);
    EXPECT_EQ(printout.GetPageSize(), (geom::Size<int>{10795 / 2, 13970 / 2}));
    EXPECT_EQ(PrintToPdf(printout, pdf), 2);
    EXPECT_EQ(window.pagesBuilt, 2);
    // The printer leaves out the layout marks.
    EXPECT_TRUE(Of(Kind::Pad).empty());
    EXPECT_EQ(Of(Kind::EndOfSong).size(), 1U);
    list.SetNeedsRebuild(false);
  }
  EXPECT_EQ(PdfPageCount(pdf), 2);
  EXPECT_EQ(context.currentPage, 2);
  EXPECT_EQ(pages.GetPage(1), screenFirst);
  EXPECT_TRUE(list.NeedsRebuild());
  if (const char* keep = std::getenv("QV_KEEP_PRINT")) {
    std::filesystem::copy_file(pdf, keep, std::filesystem::copy_options::overwrite_existing);
  }
}

// Counting the pages for the print dialog lays out the printer's pages; the dialog shows over
// the screen's page, and the ruler strip above it reads that page's ruler.
TEST_F(PrintoutTest, ThePrintDialogShowsOverTheScreensPageAndItsRuler) {
  ASSERT_GE(pages.GotoPage(Device::Display, 1), 2);
  context.currentPage = 1;
  const auto shownRuler = context.GetLayout().GetCurrentRuler();
  ASSERT_TRUE(shownRuler && !shownRuler->GetMarks().empty());
  Printout printout(&context);
  EXPECT_EQ(printout.GetDialogInfo().maxPage, 2);
  const auto rulerUnderDialog = context.GetLayout().GetCurrentRuler();
  ASSERT_TRUE(rulerUnderDialog && !rulerUnderDialog->GetMarks().empty());
  EXPECT_EQ(rulerUnderDialog->GetMarks().front().tick, shownRuler->GetMarks().front().tick);
  EXPECT_EQ(context.currentPage, 1);
}

// Printing stopped at the page limit without a word: the job says when the music runs past it.
class PageLimitPrintTest : public PrintoutTest {};

TEST_F(PageLimitPrintTest, MusicPastTheLimitPrintsThePagesWithinItAndSaysSo) {
  struct Case {
    int limit;
    int pages;
    bool past;
  };
  for (const Case row : {Case{199, 2, false}, Case{1, 1, true}}) {
    SCOPED_TRACE(row.limit);
    flags.maxNumPages = row.limit;
    Printout printout(&context);
    EXPECT_EQ(printout.CountPages(), row.pages);
    EXPECT_EQ(printout.RunsPastPageLimit(), row.past);
  }
}

// A page past the limit is never laid out: a text bound to one counts up to the limit.
TEST_F(PageLimitPrintTest, ATextPastTheLimitCountsTheLimitAndSaysSo) {
  flags.maxNumPages = 3;
  song->GetTextList().push_back(
      std::make_shared<PageText>(&context, song, &notifier, &undoManager, 25972));
  Printout printout(&context);
  EXPECT_EQ(printout.CountPages(), 3);
  EXPECT_TRUE(printout.RunsPastPageLimit());
  EXPECT_FALSE(printout.HasPage(4));
}

TEST_F(PrintoutTest, PlayMarkersAndMidiEventsAreNotPrinted) {
  std::unique_ptr<gdi::Surface> plain;
  {
    Printout printout(&context);
    plain = PrintToImage(printout, 1);
  }
  display.midiEvents = 128;
  const auto track = MakeTrack(&context, song, &notifier, &undoManager, "Piano", 0, 0, "",
                               0xff000000, 0x90, 100, ObjectAttributes{}, 0);
  song->AddToList(track);
  song->AddToList(std::make_shared<Event>(&context, song, &notifier, &undoManager, track, upper,
                                          480, 0, 0xB0, EventData{7, 100}));
  song->GetPlayMarkers().SetPlayFromTick(960);
  Printout printout(&context);
  const auto marked = PrintToImage(printout, 1);
  EXPECT_GT(gdi::testing::CountNonWhite(*plain), 1000);
  EXPECT_EQ(gdi::testing::CountDifferent(*plain, *marked), 0);
  // The screen shows both.
  auto screen = gdi::Surface::MakeImage(Pixels(kPngDpi), kPngDpi, Device::Display).value();
  gdi::DeviceContext dc(*screen);
  window.DoPage(dc);
  EXPECT_EQ(Of(Kind::MidiEvent).size(), 1U);
  EXPECT_EQ(Of(Kind::PlayMarker).size(), 1U);
  if (const char* keep = std::getenv("QV_KEEP_PRINT_PNG")) {
    ASSERT_TRUE(plain->WritePng(std::string(keep) + "-plain.png").has_value());
    ASSERT_TRUE(marked->WritePng(std::string(keep) + "-marked.png").has_value());
  }
}

// A title in a 9-point font: "Cello" stands about 6.5 points high at any printer resolution,
// also before any font is chosen, when the default text font stands in. Bar numbers are drawn
// in the same font.
TEST_F(PrintoutTest, StaveTitlesPrintAtTheirPointSizeAtEveryResolution) {
  LogFont ninePoints;
  ninePoints.height = -12;
  ninePoints.SetFaceName("Serif");
  context.defaultFont = ninePoints;
  struct Case {
    const char* name;
    LogFont font;
  };
  for (const Case& row : {Case{"stored height", ninePoints}, Case{"no font chosen", LogFont{}}}) {
    SCOPED_TRACE(row.name);
    textFont = Font(row.font);
    const double coarse = TitleInkPoints(*cello, 150);
    const double fine = TitleInkPoints(*cello, 600);
    EXPECT_NEAR(coarse, fine, 0.6);
    for (const double points : {coarse, fine}) {
      EXPECT_GT(points, 5.5);
      EXPECT_LT(points, 8.0);
    }
  }
}

TEST_F(PrintoutTest, TextsOnALaterPageThanTheMusicArePrintedToo) {
  song->GetTextList().push_back(
      std::make_shared<PageText>(&context, song, &notifier, &undoManager, 4));
  Printout printout(&context);
  EXPECT_EQ(printout.CountPages(), 4);
  EXPECT_TRUE(printout.HasPage(4));
  EXPECT_FALSE(printout.HasPage(5));
}

TEST_F(PrintoutTest, AnAbortStopsBetweenPagesAndInsideAPage) {
  context.abortPrint = true;
  Printout printout(&context);
  EXPECT_FALSE(context.abortPrint) << "a new job starts unaborted";
  const auto first = PrintToImage(printout, 1);
  EXPECT_GT(gdi::testing::CountNonWhite(*first), 1000);
  context.abortPrint = true;
  EXPECT_FALSE(printout.HasPage(2));
  const int built = window.pagesBuilt;
  const auto second = PrintToImage(printout, 2);
  EXPECT_EQ(window.pagesBuilt, built);
  EXPECT_EQ(gdi::testing::CountNonWhite(*second), 0);
  // The whole-page drawing itself stops at the next object.
  auto image = gdi::Surface::MakeImage(Pixels(kPngDpi), kPngDpi, Device::Printer).value();
  gdi::DeviceContext dc(*image);
  window.SetWorld(dc);
  ASSERT_GT(list.GetObjectCount(), 0U);
  list.ShowObjects(dc);
  EXPECT_EQ(gdi::testing::CountNonWhite(*image), 0);
}

}  // namespace
}  // namespace qv::test
