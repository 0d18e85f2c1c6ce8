#include <gtest/gtest.h>

#include <algorithm>

#include "gui/view/pagewindowfixture.h"
#include "qvcore/display/displayobject.h"
#include "qvcore/display/font.h"
#include "qvcore/foundation/fontutils.h"

namespace qv::test {
namespace {

constexpr std::uint32_t kMarginRgb = 0xC8DCFF;
constexpr std::uint32_t kPageRgb = 0xFFFFF0;
constexpr std::uint32_t kWhiteRgb = 0xFFFFFF;

TEST_F(PageWindowTest, StaveLinesLieWhereTheLayoutPutsThem) {
  const auto staves = Of(Kind::Stave);
  ASSERT_GE(staves.size(), 3u);
  const geom::Size<int> store = window->GetBackingStore()->PixelSize();
  int checked = 0;
  for (const auto& stave : staves) {
    const auto rect = stave->GetRect();
    const int left = ToDevice({rect.left, 0}).x + 4;
    const int right = ToDevice({rect.right, 0}).x - 4;
    for (int line = 0; line < 5; ++line) {
      const int y = ToDevice({0, rect.top + kSystemsLineGap / 2 + line * kSystemsLineGap}).y;
      if (y < 1 || y + 1 >= store.height) continue;
      SCOPED_TRACE(testing::Message()
                   << "stave top " << rect.top << " line " << line << " row " << y);
      int dark = 0;
      for (int x = left; x < right; ++x) {
        if (IsDark(StorePixel(x, y - 1)) || IsDark(StorePixel(x, y)) ||
            IsDark(StorePixel(x, y + 1)))
          ++dark;
      }
      EXPECT_GT(dark, (right - left) * 9 / 10);
      // Half a gap below the line there is paper, apart from notes and bar lines.
      const int between = ToDevice({0, rect.top + kSystemsLineGap / 2 + line * kSystemsLineGap +
                                           kSystemsLineGap / 2})
                              .y;
      int darkBetween = 0;
      for (int x = left; x < right; ++x) darkBetween += IsDark(StorePixel(x, between)) ? 1 : 0;
      EXPECT_LT(darkBetween, (right - left) / 3);
      ++checked;
    }
  }
  EXPECT_GE(checked, 10);
}

TEST_F(PageWindowTest, ThePageIsCentredInMarginAndPageColours) {
  // Letter at 96 dpi is 816 pixels wide, centred in the client area beside the scroll bar.
  const int clientWidth = window->GetClientSize().GetWidth();
  ASSERT_GT(clientWidth, 816);
  const auto paperLeft = ToDevice({0, 0});
  EXPECT_NEAR(paperLeft.x, (clientWidth - 816) / 2, 1);
  EXPECT_EQ(paperLeft.y, 0);
  EXPECT_EQ(StorePixel(paperLeft.x - 10, 300), kWhiteRgb);
  const auto margin = ToDevice({300, 300});
  EXPECT_EQ(StorePixel(margin.x, margin.y), kMarginRgb);
  const auto inside = ToDevice({700, 700});
  EXPECT_EQ(StorePixel(inside.x, inside.y), kPageRgb);
}

TEST_F(PageWindowTest, PagingStopsAtEitherEndWithoutMoving) {
  EXPECT_FALSE(window->PageUp());
  int steps = 0;
  while (window->PageDown()) ++steps;
  EXPECT_GE(steps, 1);
  const int bottom = window->GetScroller().Y().position;
  EXPECT_GT(bottom, 0);
  EXPECT_FALSE(window->PageDown());
  EXPECT_EQ(window->GetScroller().Y().position, bottom);
  // The page's bottom edge is then at the window's bottom edge.
  const auto paperBottom = ToDevice({0, 13970});
  EXPECT_NEAR(paperBottom.y, window->GetClientSize().GetHeight(), 2);
  EXPECT_TRUE(window->PageUp());
}

// The paint draws the handles while the last "Context.ShowHandles" value was exactly "true".
class HandlesTopic : public PageWindowTest {
 protected:
  int HandlePixels() {
    window->Invalidate(true);
    window->UpdateBackingStore();
    const wxSize size = window->GetClientSize();
    int count = 0;
    for (int y = 0; y < size.y; ++y) {
      for (int x = 0; x < size.x; ++x) count += StorePixel(x, y) == 0x00FF00u ? 1 : 0;
    }
    return count;
  }
};

TEST_F(HandlesTopic, OnlyExactlyTrueShowsTheHandles) {
  context.showHandles = true;
  context.handleColour = MakeColorRef(0, 255, 0);
  notifier.Notify("Context.ShowHandles", "true");
  EXPECT_GT(HandlePixels(), 0);
  notifier.Notify("Context.ShowHandles", "True");
  EXPECT_EQ(HandlePixels(), 0);
  notifier.Notify("Context.ShowHandles", "false");
  EXPECT_EQ(HandlePixels(), 0);
}

// A display that counts the reads of its object: the page window reads the object of every
// display when it redraws the handles of an object selected or deselected.
class CountedDisplay final : public DisplayObject {
 public:
  explicit CountedDisplay(int* reads)
      : DisplayObject({0, 0}, {0, 0, 1, 1}, nullptr, DisplayObjectType::StaveObject, nullptr,
                      kNoTick),
        reads_(reads) {}
  [[nodiscard]] std::shared_ptr<MusicObjectImpl> GetObject() const override {
    ++*reads_;
    return DisplayObject::GetObject();
  }

 private:
  int* reads_;
};

TEST_F(PageWindowTest, ABurstOfSelectionChangesDamagesThePageWholeInsteadOfWalkingIt) {
  int reads = 0;
  list.AddObjects({std::make_shared<CountedDisplay>(&reads)});
  const IPersistable* object = endOfSong.get();
  // A few changes redraw their handles one by one.
  constexpr int kFew = 10;
  for (int change = 0; change < kFew; ++change) notifier.Notify(ActionType::Selected, object);
  EXPECT_EQ(reads, kFew);
  // A large clear deselects every object it removes: the page is not walked for each.
  constexpr int kMany = 10000;
  for (int change = 0; change < kMany; ++change) notifier.Notify(ActionType::Deselected, object);
  EXPECT_LT(reads, kMany / 10);
  // A paint starts the count again.
  window->UpdateBackingStore();
  reads = 0;
  notifier.Notify(ActionType::Deselected, object);
  EXPECT_EQ(reads, 1);
}

using TextMeasuring = PageWindowTest;

TEST_F(TextMeasuring, ATextMeasuresItsWidthPlusOneLineGap) {
  LogFont description;
  description.height = -160;
  description.SetFaceName("DejaVu Sans");
  const Font font{description};
  gdi::DeviceContext* dc = window->GetDC();
  const int saved = dc->SaveDC();
  description.height = FontUtils::GetFontHeightFunction()(description.height);
  dc->SelectObject(gdi::CreateFontIndirect(description));
  const auto plain = dc->GetTextExtent("Allegro");
  dc->RestoreDC(saved);
  ASSERT_TRUE(plain.has_value());
  const geom::Size<int> measured = window->GetTextExtent(*dc, font, "Allegro");
  window->ReleaseDC(dc);
  EXPECT_EQ(measured.width, plain->width + context.lineGap);
  EXPECT_EQ(measured.height, plain->height);
  EXPECT_GT(measured.height, 0);
}

}  // namespace
}  // namespace qv::test
