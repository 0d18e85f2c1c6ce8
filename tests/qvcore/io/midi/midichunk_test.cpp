/*
 * MIDI files are built as byte vectors in memory, read back through the chunk reader and compared
 * event by event; the write test goes the other way and compares the bytes on disk. Reading runs
 * in a fixed order: open a MidiFileBlock, select one of its chunks in a MidiTrackBlock, then read
 * events until the end or an error. Writing runs Create, BeginWrite, the events, Finish and Close.
 * The last two tests need no file and check the time-signature and text conversions by table.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "qvcore/foundation/narrowtext.h"
#include "qvcore/io/midifileblock.h"
#include "qvcore/io/miditrackblock.h"

namespace qv::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The length field of 6 covers the three 16-bit words that follow, so the header takes 14 bytes.
// The track count is written as given and not tied to the chunks a test adds later.
Bytes Header(std::uint16_t format, std::uint16_t tracks, std::uint16_t division = 96) {
  Bytes out{'M', 'T', 'h', 'd', 0, 0, 0, 6};
  AppendBigEndian16(out, format);
  AppendBigEndian16(out, tracks);
  AppendBigEndian16(out, division);
  return out;
}

// The tag needs at least four characters, and its terminator is not copied. The length is taken
// from the events, so a test that wants a chunk longer than its file must cut the file afterwards.
void AddChunk(Bytes& file, const Bytes& events, const char* tag = "MTrk") {
  file.insert(file.end(), tag, tag + 4);
  AppendBigEndian32(file, static_cast<std::uint32_t>(events.size()));
  file.insert(file.end(), events.begin(), events.end());
}

// Every event of chunk 0 until the end, or the error that stopped the reading.
struct ReadResult {
  std::vector<MidiEvent> events;
  // Entry i belongs to events[i]. The bytes are copied out so that they can be checked after the
  // reader in ReadAll is gone.
  std::vector<Bytes> data;
  std::optional<Error> error;
};

// A failure to open, to select or to read ends up in the same error field. Events read before a
// failure stay in the result, which is how the tests count what came through.
ReadResult ReadAll(const Bytes& file, std::uint16_t index = 0) {
  MidiFileBlock block;
  ReadResult result;
  if (auto opened = block.OpenBytes(file); !opened) {
    result.error = opened.error();
    return result;
  }
  MidiTrackBlock track;
  if (auto selected = track.Select(block, index); !selected) {
    result.error = selected.error();
    return result;
  }
  // The bound makes a reader that never reports the end fail a test instead of hanging it.
  for (int guard = 0; guard < 1000; ++guard) {
    auto event = track.ReadEvent();
    if (!event) {
      result.error = event.error();
      break;
    }
    // Two layers are told apart here: no result means an error, a result holding no event means
    // the chunk has ended.
    if (!*event) break;
    result.events.push_back(**event);
    result.data.emplace_back((*event)->data.begin(), (*event)->data.end());
  }
  return result;
}

// Each byte carries seven bits, highest group first, with the top bit set on all but the last.
// 0x80 is 1 * 128 + 0, hence 0x81 0x00.
TEST(MidiChunkTest, VariableLengthQuantitiesAsTheFormatHasThem) {
  const struct {
    std::uint32_t value;
    Bytes bytes;
  } rows[] = {{0, {0x00}},
              {0x7F, {0x7F}},
              {0x80, {0x81, 0x00}},
              {0x3FFF, {0xFF, 0x7F}},
              {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
              {0xFFFFFFFF, {0x8F, 0xFF, 0xFF, 0xFF, 0x7F}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    Bytes written;
    AppendVarLen(written, row.value);
    EXPECT_EQ(written, row.bytes);
    if (row.value > 0x0FFFFFFF) continue;  // five bytes do not fit a file's quantity
    Bytes file = Header(0, 1);
    Bytes events = row.bytes;
    // A delta time counts only in front of an event, so a note-on follows the quantity.
    events.insert(events.end(), {0x90, 60, 100});
    AddChunk(file, events);
    const auto read = ReadAll(file);
    ASSERT_FALSE(read.error) << read.error->description;
    ASSERT_EQ(read.events.size(), 1u);
    EXPECT_EQ(read.events[0].delta, row.value);
  }
}

TEST(MidiChunkTest, ReadsRunningStatusMetaAndSysExEvents) {
  Bytes file = Header(0, 1);
  AddChunk(file, {0x00, 60,   100,                    // no status yet: read as 0x90
                  0x10, 0xC3, 5,                      // program change, one data byte
                  0x00, 7,                            // running status 0xC3
                  0x00, 0xFF, 0x03, 0x02, 'A',  'b',  // track name
                  0x00, 0xF0, 0x03, 0x43, 0x10, 0xF7, 0x00,
                  0xFF, 0x2F, 0x00, 0x00, 0x90, 1,    1});  // after End of Track: not read
  const auto read = ReadAll(file);
  ASSERT_FALSE(read.error);
  ASSERT_EQ(read.events.size(), 6u);
  EXPECT_EQ(read.events[0].status, 0x90);
  EXPECT_EQ(read.data[0], (Bytes{60, 100}));
  EXPECT_EQ(read.events[1].delta, 0x10u);
  EXPECT_EQ(read.data[2], Bytes{7});
  // The status is filled in although the file leaves it out for this event.
  EXPECT_EQ(read.events[2].status, 0xC3);
  EXPECT_EQ(read.events[3].kind, MidiEvent::kMeta);
  EXPECT_EQ(read.data[3], (Bytes{'A', 'b'}));
  EXPECT_EQ(read.events[4].kind, MidiEvent::kSysEx);
  // The closing 0xF7 is counted in the length of 3 and so stays in the data.
  EXPECT_EQ(read.data[4], (Bytes{0x43, 0x10, 0xF7}));
  EXPECT_EQ(read.events[5].status, MidiTrackBlock::kEndOfTrack);
}

// Running status is cancelled by meta and system-exclusive events, as the format says; system
// common and real-time bytes are passed over with their data bytes.
TEST(MidiChunkTest, MalformedTracksEndWithAnErrorAfterWhatWasRead) {
  const struct {
    const char* name;
    Bytes events;
    std::size_t eventsRead;
    ErrorKind kind;
  } rows[] = {
      {"running status after a meta event",
       {0x00, 0x90, 60, 1, 0x00, 0xFF, 0x01, 0x00, 0x00, 61, 1},
       2,
       ErrorKind::Malformed},
      {"running status after sysex",
       {0x00, 0x90, 60, 1, 0x00, 0xF0, 0x01, 0xF7, 0x00, 61, 1},
       2,
       ErrorKind::Malformed},
      {"delta cut short", {0x00, 0x90, 60, 1, 0x81}, 1, ErrorKind::Truncated},
      {"data bytes cut short", {0x00, 0x90, 60}, 0, ErrorKind::Truncated},
      {"meta length beyond the chunk", {0x00, 0xFF, 0x05, 0x10, 'a'}, 0, ErrorKind::Truncated},
      {"huge sysex length", {0x00, 0xF0, 0xFF, 0xFF, 0xFF, 0x7F}, 0, ErrorKind::Truncated},
      {"five-byte quantity", {0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 1, 1}, 0, ErrorKind::Malformed},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Bytes file = Header(0, 1);
    // The chunk length matches the bytes given, so each error comes from the events themselves.
    // The huge sysex length, for example, decodes to 0x0FFFFFFF with nothing behind it.
    AddChunk(file, row.events);
    const auto read = ReadAll(file);
    EXPECT_EQ(read.events.size(), row.eventsRead);
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->kind, row.kind);
  }
}

TEST(MidiChunkTest, IllegalStatusBytesArePassedOverWithTheirData) {
  Bytes file = Header(0, 1);
  AddChunk(file, {0x00, 0x90, 60, 1, 0x00, 0xF8, 0x00, 62, 1,  // real time keeps running status
                  0x00, 0xF2, 1,  2, 0x00, 0x90, 64,   1,  0x00, 0xF1, 9, 0x00, 0x80, 64, 0});
  const auto read = ReadAll(file);
  ASSERT_FALSE(read.error) << read.error->description;
  std::vector<int> keys;
  for (std::size_t i = 0; i < read.events.size(); ++i) {
    // Only channel events are compared, which leaves open whether passed-over bytes appear as
    // events of another kind. The second 64 comes from the note-off.
    if (read.events[i].kind == MidiEvent::kChannel) keys.push_back(read.data[i][0]);
  }
  EXPECT_EQ(keys, (std::vector<int>{60, 62, 64, 64}));
}

TEST(MidiChunkTest, ChunksAreFoundByLengthAndOtherKindsSkipped) {
  Bytes file = Header(1, 2);
  AddChunk(file, {0x00, 0x90, 60, 1});
  AddChunk(file, {1, 2, 3}, "XFIH");
  AddChunk(file, {});
  AddChunk(file, {0x00, 0x90, 61, 1, 0x00, 0x90});  // declared longer than the file
  // The last chunk declares six bytes and keeps four, which still hold one whole note-on.
  file.resize(file.size() - 2);
  MidiFileBlock block;
  ASSERT_TRUE(block.OpenBytes(file));
  // The header announces two tracks, yet three are found. Indexes count MTrk chunks only, so the
  // empty chunk is number 1, not 2.
  ASSERT_EQ(block.GetChunks().size(), 3u);
  EXPECT_EQ(block.GetSkippedChunkCount(), 1u);
  EXPECT_EQ(block.GetChunks()[1].length, 0u);
  EXPECT_TRUE(block.GetChunks()[2].truncated);
  EXPECT_TRUE(ReadAll(file, 1).events.empty());
  EXPECT_EQ(ReadAll(file, 2).events.size(), 1u);
  EXPECT_EQ(ReadAll(file, 3).error->kind, ErrorKind::NotFound);
}

TEST(MidiChunkTest, FilesThatAreNotMidiAreRefused) {
  const struct {
    const char* name;
    Bytes bytes;
    ErrorKind kind;
  } rows[] = {{"empty", {}, ErrorKind::Unsupported},
              {"text", {'h', 'e', 'l', 'l', 'o'}, ErrorKind::Unsupported},
              {"header cut short", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0}, ErrorKind::Truncated}};
  // Once the MThd tag matches, a short file is Truncated; without the tag it is Unsupported.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    MidiFileBlock block;
    const auto opened = block.OpenBytes(row.bytes);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind, row.kind);
    EXPECT_FALSE(block.IsOpen());
  }
  const auto missing =
      MidiFileBlock().Open(std::filesystem::path(::testing::TempDir()) / "no such file.mid");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, ErrorKind::NotFound);
}

TEST(MidiChunkTest, RiffWrapperIsOpenedToItsMidiFile) {
  Bytes midi = Header(0, 1);
  AddChunk(midi, {0x00, 0x90, 60, 1});
  // The outer RIFF size stays zero, so opening must not depend on it.
  Bytes riff{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a'};
  const auto size = static_cast<std::uint32_t>(midi.size());
  // RIFF sizes are stored lowest byte first, unlike the big-endian lengths inside the MIDI file.
  for (int shift = 0; shift < 32; shift += 8)
    riff.push_back(static_cast<std::uint8_t>(size >> shift));
  riff.insert(riff.end(), midi.begin(), midi.end());
  EXPECT_EQ(ReadAll(riff).events.size(), 1u);
}

TEST(MidiChunkTest, WritesRunningStatusAndPatchesLengths) {
  const auto folder = std::filesystem::path(::testing::TempDir()) / "qv_chunk_write";
  // Starting from an empty folder keeps leftovers of an earlier run out of the directory scan at
  // the end.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto path = folder / "chunk_write.mid";
  MidiFileBlock block;
  ASSERT_TRUE(block.Create(path, 1, 1, 240));
  MidiTrackBlock track;
  ASSERT_TRUE(track.BeginWrite(block));
  const Bytes on{0x90, 60, 100};
  const Bytes data{61, 90};
  const Bytes sysex{0x43, 0xF7};
  ASSERT_TRUE(track.WriteShort(0, data));  // first event: running status byte emitted
  ASSERT_TRUE(track.WriteShort(0, on));    // same status: dropped
  ASSERT_TRUE(track.WriteMeta(0x01, 0, Bytes{'x'}));
  ASSERT_TRUE(track.WriteShort(0, on));  // after a meta event: status again
  // The delta of 0x80 needs two bytes, 0x81 0x00, in the expected chunk.
  ASSERT_TRUE(track.WriteSysEx(0xF0, 0x80, sysex));
  ASSERT_TRUE(track.WriteShort(0, on));
  ASSERT_TRUE(track.Finish());
  // A second Finish must succeed and add nothing, as the byte comparison below confirms.
  ASSERT_TRUE(track.Finish());
  ASSERT_TRUE(block.Close());

  std::ifstream in(path, std::ios::binary);
  const Bytes bytes((std::istreambuf_iterator<char>(in)), {});
  Bytes expected = Header(1, 1, 240);
  AddChunk(expected, {0x00, 0x90, 61,  90,   0x00, 60,   100,  0x00, 0xFF, 0x01, 0x01, 'x', 0x00,
                      0x90, 60,   100, 0x81, 0x00, 0xF0, 0x02, 0x43, 0xF7, 0x00, 0x90, 60,  100});
  EXPECT_EQ(bytes, expected);
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
    EXPECT_NE(entry.path().filename().string().front(), '.') << "temporary file left behind";
  }
}

TEST(MidiChunkTest, FailedWriteLeavesTheTargetAndNoTemporaryFile) {
  const auto folder = std::filesystem::path(::testing::TempDir()) / "chunk_missing_folder";
  std::filesystem::remove_all(folder);
  MidiFileBlock block;
  // Create succeeds even though the folder does not exist; the error surfaces at Close, so callers
  // must check its result.
  ASSERT_TRUE(block.Create(folder / "x.mid", 1, 1, 240));
  const auto closed = block.Close();
  ASSERT_FALSE(closed);
  EXPECT_EQ(closed.error().kind, ErrorKind::NotFound);
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(MidiChunkTest, TimeSignatureHelpers) {
  EXPECT_EQ(PowerOfTwo(3), 8);
  // 2 to the 8th is 256, which no longer fits a byte and gives 0. Only the low byte of the
  // exponent counts, so 0x103 acts as 3.
  EXPECT_EQ(PowerOfTwo(8), 0);
  EXPECT_EQ(PowerOfTwo(0x103), 8);
  const struct {
    int denominator;
    int exponent;
  } rows[] = {{4, 2}, {8, 3}, {6, 2}, {1, 0}, {0, 0}, {0x102, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.denominator);
    EXPECT_EQ(SplitTimeSignature(6, row.denominator).exponent, row.exponent);
    EXPECT_EQ(SplitTimeSignature(0x106, row.denominator).numerator, 6);
  }
}

TEST(MidiChunkTest, NarrowTextsReadAsUtf8OrWindows1252AndRoundTrip) {
  const struct {
    const char* name;
    std::string bytes;
    std::string text;
    std::string written;
  } rows[] = {{"ascii", "Piano", "Piano", "Piano"},
              {"utf-8", "Caf\xC3\xA9", "Caf\xC3\xA9", "Caf\xE9"},
              {"windows-1252", "Caf\xE9 \x80", "Caf\xC3\xA9 \xE2\x82\xAC", "Caf\xE9 \x80"},
              {"undefined byte", "a\x81", "a\xC2\x81", "a\x81"},
              {"cut utf-8", "\xE2\x82", "\xC3\xA2\xE2\x80\x9A", "\xE2\x82"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(io::NarrowToUtf8(row.bytes), row.text);
    EXPECT_EQ(io::Utf8ToNarrow(row.text), row.written);
    // The text survives the round trip, but the bytes need not: the UTF-8 row is written back as
    // the single byte 0xE9. The cut sequence is not valid UTF-8, so each of its bytes becomes a
    // character of its own.
    EXPECT_EQ(io::NarrowToUtf8(row.written), row.text);
  }
  EXPECT_EQ(io::Utf8ToNarrow("\xE4\xB8\xAD"), "\xE4\xB8\xAD");  // no code-page byte: UTF-8
}

}  // namespace
}  // namespace qv::test
