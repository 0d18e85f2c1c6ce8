// The font sets Pango builds for a text font: each is a fontconfig substitution, match and sort.

#include "platform/gdi/textfont.h"

#include <gtest/gtest.h>
#include <pango/pangofc-fontmap.h>

#include "platform/gdi/fontsystem.h"
#include "platform/gdi/gdiconstants.h"

namespace qv::gdi {
namespace {

void CountFontSet(FcPattern* /*pattern*/, gpointer built) { ++*static_cast<int*>(built); }

// Counts the font sets Pango builds while it lives.
class FontSetCount {
 public:
  FontSetCount()
      : map_(PANGO_FC_FONT_MAP(pango_context_get_font_map(FontSystem::Instance().TextContext()))) {
    pango_fc_font_map_set_default_substitute(map_, CountFontSet, &built_, nullptr);
  }
  ~FontSetCount() { pango_fc_font_map_set_default_substitute(map_, nullptr, nullptr, nullptr); }
  FontSetCount(const FontSetCount&) = delete;
  FontSetCount& operator=(const FontSetCount&) = delete;

  [[nodiscard]] int Built() const { return built_; }

 private:
  PangoFcFontMap* map_;
  int built_ = 0;
};

TEST(TextFontCost, AFontAtACharacterHeightProbesItsFaceInTheSetItsTextsUse) {
  // A face and size no other test realizes, so that every set it needs is built here.
  const LogFont font =
      LogFont{.height = -97, .weight = FW_BOLD, .italic = 1}.WithFaceName("Courier New");
  const FontSetCount count;
  const auto text = TextFont::Make(font, font.height);
  ASSERT_TRUE(text.has_value());
  EXPECT_GT((*text)->Width("Quavermint"), 0.0);
  // The set of the texts and the one Pango measures the face's line height in.
  EXPECT_EQ(count.Built(), 2);
}

}  // namespace
}  // namespace qv::gdi
