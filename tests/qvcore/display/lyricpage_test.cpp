// A melody with its lyric line under the notes, a bold title and an italic composer line with
// fields, a footer with the page number and a text kept for page 2, drawn to PNG through the
// renderer and through the device context; and the drawing layer's measuring of text.

#include <gtest/gtest.h>

#include "notepagefixture.h"
#include "qvcore/model/songsettings.h"
#include "qvcore/symbols/lyric.h"
#include "qvcore/symbols/text.h"
#include "qvcore/symbols/textmetrics.h"
#include "support/picturefolder.h"

namespace qv::test {
namespace {

LogFont Face(const char* face, int height, int weight = 400, std::uint8_t italic = 0) {
  LogFont font;
  font.height = height;
  font.weight = weight;
  font.italic = italic;
  font.SetFaceName(face);
  return font;
}

class LyricPageTest : public NotePageTest {
 protected:
  LyricPageTest() : NotePageTest(240) {
    context.songTitle = "Gloria";
    context.composer = "Plainchant, arr. Q. Mint";
    song->GetSettings().startPageNumber = 1;
  }

  void AddText(const std::string& text, geom::Point<int> where, int onPages, const LogFont& font,
               int alignment) {
    auto made =
        std::make_shared<Text>(&context, song, &notifier, &undoManager, std::weak_ptr<Track>{},
                               where, onPages, text, SharedFont(font), alignment);
    song->AddToList(made);
    others.push_back(made);
  }

  // "Glo-ri-a in ex-cel-sis De-o" on the upper stave, one syllable a crotchet, centred under
  // its note on one line below the stems.
  void BuildPage() {
    const int pitches[] = {39, 41, 42, 41, 40, 38, 39, 37};
    const char* syllables[] = {"Glo-", "ri-", "a", "in", "ex-", "cel-", "sis", "De-o"};
    const SharedFont lyricFont(Face("Liberation Serif", -7));
    for (int i = 0; i < 8; ++i) {
      Add({.column = 2 * i, .pitch = pitches[i], .orientation = Orientation::Down});
      auto lyric = std::make_shared<Lyric>(&context, song, &notifier, &undoManager,
                                           std::weak_ptr<Track>{}, upper, 2 * i * kSlot, 20, 0,
                                           syllables[i], lyricFont, alignment::kCentred);
      song->AddToList(lyric);
      others.push_back(lyric);
    }
    const int middle = (kLeft + kRight) / 2;
    AddText("&t", {middle, 130}, onpages::kAllPages, Face("Liberation Serif", -11, 700),
            alignment::kCentred);
    AddText("&c", {kRight, 200}, onpages::kAllPages, Face("Liberation Serif", -7, 400, 1),
            alignment::kRight);
    AddText("Page &p of the &t", {middle, 1250}, onpages::kAllPages, Face("Liberation Sans", -6),
            alignment::kCentred);
    AddText("only on page 2", {kLeft, 1250}, 2, Face("Liberation Sans", -6), alignment::kLeft);
  }
};

TEST_F(LyricPageTest, LyricLineAndPageTextsDrawTheSameOnBothSurfaces) {
  BuildPage();
  flags.useNewGraphics = true;
  auto renderer = Render(600, {1700, 650});
  ASSERT_TRUE(renderer->WritePng(Pictures() / "lyric_page.png").has_value());
  flags.useNewGraphics = false;
  auto dc = Render(600, {1700, 650});
  ASSERT_TRUE(dc->WritePng(Pictures() / "lyric_page_dc.png").has_value());
  EXPECT_LT(DifferingShare(*renderer, *dc), 0.005);
  EXPECT_FALSE(undoManager.IsModified());
}

TEST_F(LyricPageTest, PangoMeasuresABundledFaceWithItsBaselineAndCentre) {
  const LogFont font = Face("Liberation Serif", -100);
  const TextMeasure wide = TextMetrics::MeasureWithPango(font, "Gloria");
  const TextMeasure narrow = TextMetrics::MeasureWithPango(font, "i");
  EXPECT_GT(narrow.width, 0);
  EXPECT_GT(wide.width, 3 * narrow.width);
  EXPECT_GE(wide.height, 100);
  EXPECT_GT(wide.descent, 0);
  EXPECT_LT(wide.descent, wide.height / 2);
  EXPECT_EQ(TextMetrics::MeasureWithPango(font, ""), (TextMeasure{0, wide.height, wide.descent}));

  // A centred lyric stands half its width left of its anchor, its baseline at the anchor.
  auto lyric = std::make_shared<Lyric>(
      &context, song, &notifier, &undoManager, std::weak_ptr<Track>{}, upper, 0, 26, 0, "Gloria",
      SharedFont(Face("Liberation Serif", -7)), alignment::kCentred);
  const TextMeasure measured = TextMetrics::MeasureWithPango(
      Face("Liberation Serif", FontUtils::GetFontHeightFunction()(-7)), "Gloria");
  const auto extent = lyric->GetTextExtent();
  EXPECT_EQ(extent.left, -(measured.width / 2));
  EXPECT_EQ(extent.right - extent.left, measured.width);
  EXPECT_EQ(extent.bottom, measured.descent);
  EXPECT_EQ(extent.bottom - extent.top, measured.height);
}

}  // namespace
}  // namespace qv::test
