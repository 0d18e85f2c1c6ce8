// Auto layout changes how a track switching between two programs is written, never what it
// plays: the export and the player give the same program changes before and after, also where
// a note held over the bar line, written after the layout as tied pieces, keeps the program
// the track has left.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "qvcore/io/midi/chunkheard.h"
#include "qvcore/io/midi/midiheard.h"
#include "qvcore/io/midifilewriter.h"
#include "support/generatedmidi.h"
#include "support/printedscore.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Format 1, 240 ticks a crotchet, 4/4. A sustained-chord track on channel 2: program 52 and
// two keys held from the start over the first bar line, then program 53 at the bar line with a
// key below and a key above them.
Bytes ProgramSwitchingFile() {
  const Bytes conductor{0x00, 0xFF, 0x58, 0x04, 4,    2,    24,   8,    0x00, 0xFF,
                        0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00};
  Bytes pad{0x00, 0xC2, 52, 0x00, 0x92, 60, 80, 0x00, 0x92, 64, 80};
  AppendVarLen(pad, 960);
  pad.insert(pad.end(), {0xC2, 53, 0x00, 0x92, 55, 80, 0x00, 0x92, 67, 80});
  AppendVarLen(pad, 480);
  pad.insert(pad.end(), {0x82, 60, 0, 0x00, 0x82, 64, 0});
  AppendVarLen(pad, 480);
  pad.insert(pad.end(), {0x82, 55, 0, 0x00, 0x82, 67, 0, 0x00, 0xFF, 0x2F, 0x00});
  return MidiFileOf(1, {conductor, pad});
}

struct Played {
  std::vector<HeardControl> exported;
  std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>> programs;  // ms, message
  bool operator==(const Played&) const = default;
};

Played PlayedOf(PrintedScore& score, const fs::path& exported) {
  const auto song = score.Context().GetSong();
  Played played;
  EXPECT_TRUE(MidiFileWriter(&score.Context(), "Quavermint Solo")
                  .SaveFile(song, exported, 0, 0, true, nullptr));
  played.exported = ChunkReader(ReadMidiFileBytes(exported)).Read().controls;
  for (const auto& proxy : PlayerBlock(score.Context(), song)) {
    if ((proxy.bytes[0] & 0xF0) == 0xC0)
      played.programs.emplace_back(proxy.timeMs,
                                   std::vector(proxy.bytes.begin(), proxy.bytes.begin() + 2));
  }
  return played;
}

TEST(AutoLayoutKeepsPrograms, AHeldNoteOfTheProgramBeforeChangesNoProgram) {
  const fs::path file =
      fs::path(::testing::TempDir()) / fmt::format("programswitch-{}.mid", ::getpid());
  const fs::path exported =
      fs::path(::testing::TempDir()) / fmt::format("programswitch-{}-out.mid", ::getpid());
  {
    const Bytes bytes = ProgramSwitchingFile();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  PrintedScore score;
  ASSERT_EQ(score.Read(file), std::nullopt);
  const Played before = PlayedOf(score, exported);
  ASSERT_FALSE(before.programs.empty());
  score.AutoLayout();
  const Played after = PlayedOf(score, exported);
  EXPECT_EQ(after.exported, before.exported);
  EXPECT_EQ(after.programs, before.programs);
  fs::remove(file);
  fs::remove(exported);
}

}  // namespace
}  // namespace qv::test
