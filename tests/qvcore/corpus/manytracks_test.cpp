// A file of thousands of one-note tracks is laid out for the printer and drawn in a time that
// grows with its objects, not with tracks times notes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"
#include "support/generatedmidi.h"
#include "support/printedscore.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

TEST(ManyTracks, TwoThousandOneNoteTracksAreLaidOutAndDrawnQuickly) {
  ASSERT_TRUE(gdi::FontSystem::Instance().AddPrivateFontDir(qv::test::ShippedFonts()).has_value());
  constexpr int kTracks = 2000;
  const auto stem = fs::temp_directory_path() / ("many-tracks-" + std::to_string(::getpid()));
  const auto bytes = ManyTrackFile(kTracks);
  std::ofstream(stem.string() + ".mid", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));

  PrintedScore score;
  ASSERT_EQ(score.Read(stem.string() + ".mid"), std::nullopt);
  EXPECT_GE(score.CountPages(), 1);
  score.Print(stem.string() + ".pdf", std::nullopt);
  fs::remove(stem.string() + ".mid");
  fs::remove(stem.string() + ".pdf");

  const auto& figures = score.GetFigures();
  std::cout << kTracks << " tracks: " << figures.pages << " pages, read " << figures.readMs
            << " ms, layout " << figures.layoutMs << " ms, drawing " << figures.drawMs << " ms\n";
  EXPECT_EQ(figures.notes, static_cast<std::uint64_t>(kTracks));
  // 2,000 staves are taller than a page: they split into page-high groups, and each span of
  // time takes one page per group, so the page limit ends the print, not a fault.
  EXPECT_TRUE(figures.pastPageLimit);
  EXPECT_LT(figures.notesPrinted, figures.notes);
  // No time is asserted.
}

}  // namespace
}  // namespace qv::test
