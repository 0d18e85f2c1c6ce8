// The MIDI export gives no channel a program its notes do not play: a track whose notes do not
// sound on its channel (a set-up track of controllers only) writes no program change there,
// whichever chunk comes first; on a channel where no notes sound it keeps its program.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chunkheard.h"
#include "midiheard.h"
#include "midireaderfixture.h"
#include "qvcore/io/midifilewriter.h"
#include "qvcore/model/track.h"
#include "support/generatedmidi.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const Bytes kConductorChunk{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00};
// Program 25 and four crotchets on channel 1.
const Bytes kGuitarChunk{0x00, 0xFF, 0x03, 0x06, 'G',  'u',  'i',  't',  'a',  'r',  0x00,
                         0xC1, 25,   0x00, 0x91, 60,   80,   0x81, 0x70, 0x81, 60,   0,
                         0x00, 0x91, 62,   80,   0x81, 0x70, 0x81, 62,   0,    0x00, 0x91,
                         64,   80,   0x81, 0x70, 0x81, 64,   0,    0x00, 0x91, 65,   80,
                         0x81, 0x70, 0x81, 65,   0,    0x00, 0xFF, 0x2F, 0x00};
// Pan, expression, reverb and chorus on channel 1, and no program.
const Bytes kSetUpChunk{0x00, 0xFF, 0x03, 0x05, 'S',  'e',  't',  'u',  'p',  0x00,
                        0xB1, 10,   40,   0x00, 0xB1, 11,   100,  0x00, 0xB1, 91,
                        30,   0x00, 0xB1, 93,   0,    0x00, 0xFF, 0x2F, 0x00};

class ExportedPrograms : public MidiReaderFixture {
 protected:
  HeardFile Exported(const std::shared_ptr<ISong>& song) {
    const fs::path out =
        fs::path(::testing::TempDir()) / fmt::format("exportprograms-{}.mid", ::getpid());
    EXPECT_TRUE(
        MidiFileWriter(&context, "Quavermint Solo").SaveFile(song, out, 0, 0, true, nullptr));
    HeardFile heard = ChunkReader(ReadMidiFileBytes(out)).Read();
    fs::remove(out);
    return heard;
  }

  static const HeardChunk* ChunkNamed(const HeardFile& file, const std::string& name) {
    for (const auto& chunk : file.chunks) {
      if (chunk.name == name) return &chunk;
    }
    return nullptr;
  }
};

TEST_F(ExportedPrograms, ASetUpTrackLeavesTheProgramOfItsChannelAlone) {
  const struct {
    const char* name;
    std::vector<Bytes> chunks;
  } layouts[] = {
      {"set-up after the notes", {kConductorChunk, kGuitarChunk, kSetUpChunk}},
      {"set-up before the notes", {kConductorChunk, kSetUpChunk, kGuitarChunk}},
  };
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.name);
    const auto song = Load(MidiFileOf(1, layout.chunks)).song;
    ASSERT_TRUE(song);
    ASSERT_EQ(song->GetTracks().size(), 2u);
    const HeardFile heard = Exported(song);
    const HeardChunk* guitar = ChunkNamed(heard, "Guitar");
    const HeardChunk* setUp = ChunkNamed(heard, "Setup");
    ASSERT_TRUE(guitar && setUp);
    ASSERT_EQ(guitar->notes.size(), 4u);
    for (const auto& note : guitar->notes) EXPECT_EQ(note.program, 25) << note.key;
    EXPECT_TRUE(setUp->programs.empty());
  }
}

TEST_F(ExportedPrograms, ATrackOnAChannelWithoutNotesKeepsItsProgram) {
  const auto song = Load(MidiFileOf(1, {kConductorChunk, kGuitarChunk, kSetUpChunk})).song;
  ASSERT_TRUE(song);
  const auto& setUp = song->GetTracks().at(1);
  setUp->SetChannel(5);
  setUp->SetPatch(48);
  const HeardFile heard = Exported(song);
  const HeardChunk* chunk = ChunkNamed(heard, "Setup");
  ASSERT_TRUE(chunk);
  EXPECT_EQ(chunk->programs, (std::vector<std::pair<int, int>>{{5, 48}}));
}

}  // namespace
}  // namespace qv::test
