// Songs longer than 21,474,836 ticks (about 22,400 bars of 4/4) print every note: the list
// keys of later objects no longer wrap round to the start of the song.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"
#include "support/generatedmidi.h"
#include "support/printedscore.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// One track of crotchets, 240 ticks to the crotchet, the first `before` crotchets ahead of the
// tick where 32-bit list keys wrapped.
std::vector<std::uint8_t> NotesAcrossTheKeyWrap(int notes, int before) {
  constexpr std::uint32_t kWrapTick = 21474836;
  std::vector<std::uint8_t> events;
  std::uint32_t delta = kWrapTick - static_cast<std::uint32_t>(before) * 240;
  for (int n = 0; n < notes; ++n) {
    const auto key = static_cast<std::uint8_t>(48 + n % 24);
    AppendVarLen(events, delta);
    events.insert(events.end(), {0x90, key, 80});
    AppendVarLen(events, 240);
    events.insert(events.end(), {0x80, key, 0});
    delta = 0;
  }
  events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
  return MidiFileOf(0, {events});
}

TEST(LongSongPrint, NotesOnBothSidesOfTickTwentyOneMillionAllPrint) {
  ASSERT_TRUE(gdi::FontSystem::Instance().AddPrivateFontDir(qv::test::ShippedFonts()).has_value());
  constexpr int kNotes = 900;
  const auto stem = fs::temp_directory_path() / ("long-song-" + std::to_string(::getpid()));
  const auto bytes = NotesAcrossTheKeyWrap(kNotes, kNotes / 2);
  std::ofstream(stem.string() + ".mid", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));

  PrintedScore score(2000);
  ASSERT_EQ(score.Read(stem.string() + ".mid"), std::nullopt);
  EXPECT_GE(score.CountPages(), 1);
  score.Print(stem.string() + ".pdf", std::nullopt);
  fs::remove(stem.string() + ".mid");
  fs::remove(stem.string() + ".pdf");

  const auto& figures = score.GetFigures();
  EXPECT_FALSE(figures.pastPageLimit);
  EXPECT_EQ(figures.notes, static_cast<std::uint64_t>(kNotes));
  EXPECT_EQ(figures.notesPrinted, static_cast<std::uint64_t>(kNotes));
}

}  // namespace
}  // namespace qv::test
