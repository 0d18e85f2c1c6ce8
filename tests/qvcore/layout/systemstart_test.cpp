// Where a system's music begins: a stretched system keeps its opening clef, key and time
// signature at its start (only the music after them is stretched), and the first note of a bar
// that opens with a repeat start stands clear of the sign's dots.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/systempagessong.h"

namespace qv::test {
namespace {

using T = RuleMarkType;

class SystemStartTest : public SystemPages {
 protected:
  static std::optional<RuleMark> FirstOf(const Ruler& ruler, T type, Tick tick) {
    for (const RuleMark& mark : ruler.GetMarks())
      if (mark.type == type && mark.tick == tick) return mark;
    return std::nullopt;
  }
  // The last system of the song, on page 2.
  std::shared_ptr<Ruler> LastSystem() {
    pages.GotoPage(Device::Display, 2);
    BuildPage(Device::Display, 2, pages.GetPage(2).startTick);
    return layout.GetRulers().back();
  }
};

TEST_F(SystemStartTest, TheStretchedLastSystemKeepsItsKeySignatureAtItsStart) {
  endOfSong->SetJustify(false);
  const auto plain = LastSystem();
  const Tick start = plain->GetStartTick();
  const auto plainKey = FirstOf(*plain, T::KeySig, start);
  const auto plainClef = FirstOf(*plain, T::Clef, start);
  ASSERT_TRUE(plainKey && plainClef);
  ASSERT_LT(plain->GetMarks().back().x, kRightEdge - 100);

  endOfSong->SetJustify(true);
  pages.InvalidateFrom(1);
  const auto stretched = LastSystem();
  ASSERT_EQ(stretched->GetStartTick(), start);
  EXPECT_NEAR(stretched->GetMarks().back().x, kRightEdge, 1);
  const auto key = FirstOf(*stretched, T::KeySig, start);
  const auto clef = FirstOf(*stretched, T::Clef, start);
  ASSERT_TRUE(key && clef);
  EXPECT_EQ(key->x - clef->x, plainKey->x - plainClef->x);
  EXPECT_EQ(clef->x, plainClef->x);
}

TEST_F(SystemStartTest, TheFirstNoteAfterARepeatStartKeepsClearOfItsDots) {
  pages.GotoPage(Device::Display, 1);
  BuildPage(Device::Display, 1, 0);
  const auto ruler = layout.GetRulerFromTick(BarTick(5));
  ASSERT_TRUE(ruler);
  // Bars 4 and 5 inside one system, the repeat start at bar 5.
  ASSERT_TRUE(ruler->GetStartTick() < BarTick(4) && ruler->GetEndTick() > BarTick(5));
  const auto opening = [&](int bar) {
    const auto line = FirstOf(*ruler, T::Bar, BarTick(bar));
    const auto note = FirstOf(*ruler, T::Division, BarTick(bar));
    EXPECT_TRUE(line && note);
    return line && note ? note->x - line->x : 0;
  };
  // The dots reach a line gap and a quarter right of the bar line.
  EXPECT_GE(opening(5) - opening(4), context.lineGap * 5 / 4);
}

}  // namespace
}  // namespace qv::test
