// A file of thousands of one-note tracks is laid out for the printer and drawn in a time that
// grows with its objects, not with tracks times notes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"
#include "qvcore/model/stave.h"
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

// A page draws its objects track by track in the song's track order, whichever track's objects
// come first in time.
TEST(ManyTracks, APageDrawsTrackAfterTrackInTrackOrder) {
  ASSERT_TRUE(gdi::FontSystem::Instance().AddPrivateFontDir(qv::test::ShippedFonts()).has_value());
  const std::vector<std::uint32_t> startTicks{960, 0, 480};
  std::vector<std::vector<std::uint8_t>> chunks;
  for (std::size_t track = 0; track < startTicks.size(); ++track) {
    const auto channel = static_cast<std::uint8_t>(track);
    std::vector<std::uint8_t> events;
    AppendVarLen(events, startTicks[track]);
    events.insert(events.end(), {static_cast<std::uint8_t>(0x90 | channel), 60, 80});
    AppendVarLen(events, 240);
    events.insert(events.end(),
                  {static_cast<std::uint8_t>(0x80 | channel), 60, 0, 0x00, 0xFF, 0x2F, 0x00});
    chunks.push_back(events);
  }
  const auto stem = fs::temp_directory_path() / ("track-order-" + std::to_string(::getpid()));
  const auto bytes = MidiFileOf(1, chunks);
  std::ofstream(stem.string() + ".mid", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));

  PrintedScore score;
  ASSERT_EQ(score.Read(stem.string() + ".mid"), std::nullopt);
  ASSERT_EQ(score.CountPages(), 1);
  score.Print(stem.string() + ".pdf", std::nullopt);
  fs::remove(stem.string() + ".mid");
  fs::remove(stem.string() + ".pdf");

  const auto* list = dynamic_cast<const DisplayList*>(&score.Context().GetDisplayList());
  ASSERT_NE(list, nullptr);
  std::vector<Tick> noteTicks;
  for (const auto& shown : list->GetObjects()) {
    const auto object = shown->GetObject();
    if (!object || static_cast<const IPersistable&>(*object).GetObjectClass() !=
                       static_cast<int>(ObjectClass::Note)) {
      continue;
    }
    if (noteTicks.empty() || noteTicks.back() != object->GetTick()) {
      noteTicks.push_back(object->GetTick());
    }
  }
  // The tracks' notes stand last, first and in the middle in time.
  ASSERT_EQ(noteTicks.size(), 3U);
  EXPECT_LT(noteTicks[1], noteTicks[2]);
  EXPECT_LT(noteTicks[2], noteTicks[0]);
}

// A print job works out the stave groups once and keeps them only while it runs: the next job
// lays out the staves as they are then.
TEST(ManyTracks, TheNextPrintJobSeesStavesLeftOutOfPrinting) {
  ASSERT_TRUE(gdi::FontSystem::Instance().AddPrivateFontDir(qv::test::ShippedFonts()).has_value());
  const auto path = fs::temp_directory_path() / ("left-out-" + std::to_string(::getpid()) + ".mid");
  const auto bytes = ManyTrackFile(300);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  PrintedScore score;
  ASSERT_EQ(score.Read(path), std::nullopt);
  fs::remove(path);
  const int allStaves = score.CountPages();

  const auto& staves = score.Context().GetSong()->GetStaves();
  for (std::size_t i = 0; i < staves.size(); i += 2) staves[i]->SetPrintable(false);
  score.Context().GetPageDetails().InvalidateFrom(0);
  EXPECT_LT(score.CountPages(), allStaves);
}

}  // namespace
}  // namespace qv::test
