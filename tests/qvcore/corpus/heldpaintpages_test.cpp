// Printed pages of real files look the same whether the drawing reaches Cairo in runs (strokes
// of one pen as one path, fills of one colour, glyphs of one music or text font as one call) or
// shape by shape: pixel for pixel up to anti-aliased edges, where overlapping edges painted in
// one call round differently. The
// runs are what make a page cheap, so a dense page must also reach Cairo in few calls.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"
#include "support/pictureink.h"
#include "support/printedscore.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

constexpr int kDpi = 150;
// The most two pictures of one page may differ by in any channel of a pixel: overlapping
// anti-aliased edges give at most a quarter of full ink (64); a shape missing or moved gives
// full ink against paper.
constexpr int kEdgeRounding = 100;

struct Difference {
  int ink = 0;        // pixels inked in the picture painted shape by shape
  int differing = 0;  // pixels not the same in both
  int gross = 0;      // pixels differing by more than edge rounding
};

int ChannelDistance(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift : {0, 8, 16}) {
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xffu) -
                                   static_cast<int>((b >> shift) & 0xffu)));
  }
  return most;
}

Difference Compare(const gdi::Surface& plain, const gdi::Surface& held) {
  const PixelReader a(plain);
  const PixelReader b(held);
  Difference difference;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      const std::uint32_t p = a(x, y);
      const std::uint32_t q = b(x, y);
      if (p != 0xffffffu) ++difference.ink;
      if (p == q) continue;
      ++difference.differing;
      if (ChannelDistance(p, q) > kEdgeRounding) ++difference.gross;
    }
  }
  return difference;
}

struct PrintedFile {
  const char* name;
  fs::path path;
  int pages;                // compared from the first
  bool autoLayout = false;  // beams, ties and rests laid out as the auto layout job does
};

class HeldPaintPages : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gdi::FontSystem::Instance().AddPrivateFontDir(ShippedFonts()).has_value());
  }
};

TEST_F(HeldPaintPages, PagesLookAsPaintedShapeByShape) {
  const PrintedFile files[] = {
      {"orchestra, many staves", MidiDataDir() / "tonejs-midi/bartok/concerto_for_orchestra_1.mid",
       2},
      {"dense chords", MidiDataDir() / "midicvt/choo2xg.mid", 3},
      {"flags and ledger lines", MidiDataDir() / "music21/k525MIDIMvt1.mid", 2},
      {"lyrics", MidiDataDir() / "jazz-soft-test-midi-files/test-karaoke-kar.mid", 1},
      {"drums", MidiDataDir() / "jazz-soft-test-midi-files/test-all-gm-percussion.mid", 1},
      {"piano", MidiDataDir() / "midly/Beethoven.rmi", 2},
      {"beams and ties", MidiDataDir() / "music21/k525MIDIMvt1.mid", 2, true},
      {"beams and ties of many staves",
       MidiDataDir() / "tonejs-midi/bartok/concerto_for_orchestra_1.mid", 1, true},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    PrintedScore score;
    ASSERT_EQ(score.Read(file.path), std::nullopt);
    if (file.autoLayout) score.AutoLayout();
    const int pages = std::min(score.CountPages(), file.pages);
    ASSERT_GE(pages, 1);
    for (int page = 1; page <= pages; ++page) {
      SCOPED_TRACE("page " + std::to_string(page));
      const auto plain = score.PrintPageImage(page, kDpi, false);
      const auto held = score.PrintPageImage(page, kDpi, true);
      const Difference difference = Compare(*plain, *held);
      EXPECT_GT(difference.ink, 0);
      EXPECT_EQ(difference.gross, 0);
      EXPECT_LE(difference.differing, difference.ink / 20)
          << difference.differing << " of " << difference.ink << " inked pixels differ";
      EXPECT_LE(held->Pending().Painted().runs, plain->Pending().Painted().runs);
      // Shape by shape, texts, polygons and frames are drawn by the device context itself.
      EXPECT_GE(held->Pending().Painted().shapes, plain->Pending().Painted().shapes);
    }
  }
}

constexpr int kDenseLineGap = 70;

TEST_F(HeldPaintPages, ADensePageReachesCairoInFewCalls) {
  PrintedScore score;
  ASSERT_EQ(score.Read(MidiDataDir() / "music21/k525MIDIMvt1.mid"), std::nullopt);
  // Staves smaller than the default, so the first page holds more of the quartet.
  score.Context().SetLineGap(kDenseLineGap);
  score.Context().SetHeadWidth(kDenseLineGap * 13 / 10);
  ASSERT_GE(score.CountPages(), 1);
  const auto held = score.PrintPageImage(1, kDpi);
  const auto& painted = held->Pending().Painted();
  EXPECT_GT(painted.shapes, 1000u);
  EXPECT_LE(painted.runs * 50, painted.shapes)
      << painted.shapes << " shapes in " << painted.runs << " calls";
}

}  // namespace
}  // namespace qv::test
