#pragma once
// One standard MIDI file: its header fields and its track chunks. Reading takes the whole file
// into memory once and indexes its track chunks by their lengths, never reading past the end;
// writing collects the chunks in memory and puts them into place through a temporary file and a
// rename, so a failed export never leaves a half-written file behind.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "qvcore/foundation/error.h"

namespace qv {

class MidiFileBlock {
 public:
  // A track chunk found in the contents: its events start at `offset` in the file bytes.
  // `truncated` when the declared length ran past the end of the file (length is what remains).
  struct Chunk {
    std::size_t offset = 0;
    std::uint32_t length = 0;
    bool truncated = false;
  };

  // Reads the file (a RIFF "RMID" wrapper is opened to the file it carries).
  [[nodiscard]] Expected<void> Open(const std::filesystem::path& path);
  // The same from bytes already in memory.
  [[nodiscard]] Expected<void> OpenBytes(std::vector<std::uint8_t> bytes);
  // Starts a file for writing: the header goes first, the chunks follow.
  [[nodiscard]] Expected<void> Create(const std::filesystem::path& path, std::uint16_t format,
                                      std::uint16_t trackCount, std::uint16_t division);
  // A file being written goes into place (temporary file, then rename); a read file is let go.
  [[nodiscard]] Expected<void> Close();
  // Drops a file being written without touching the target.
  void Abandon();

  [[nodiscard]] bool IsOpen() const { return open_; }
  [[nodiscard]] std::uint32_t GetHeaderLength() const { return headerLength_; }
  [[nodiscard]] std::uint16_t GetFormat() const { return format_; }
  [[nodiscard]] std::uint16_t GetTrackCount() const { return trackCount_; }
  [[nodiscard]] std::uint16_t GetDivision() const { return division_; }
  // The track chunks ("MTrk") in file order; chunks of other kinds are skipped.
  [[nodiscard]] const std::vector<Chunk>& GetChunks() const { return chunks_; }
  // Chunks of other kinds that were passed over, and bytes after the last chunk that form none.
  [[nodiscard]] std::size_t GetSkippedChunkCount() const { return skippedChunks_; }
  [[nodiscard]] std::size_t GetTrailingByteCount() const { return trailingBytes_; }
  [[nodiscard]] std::span<const std::uint8_t> GetBytes() const { return bytes_; }

  // Writing: the bytes of the file so far, and appending to them.
  [[nodiscard]] std::vector<std::uint8_t>& Contents() { return bytes_; }

 private:
  [[nodiscard]] Expected<void> IndexChunks();

  std::vector<std::uint8_t> bytes_;
  std::vector<Chunk> chunks_;
  std::filesystem::path target_;
  std::uint32_t headerLength_ = 0;
  std::uint16_t format_ = 0;
  std::uint16_t trackCount_ = 0;
  std::uint16_t division_ = 0;
  std::size_t skippedChunks_ = 0;
  std::size_t trailingBytes_ = 0;
  bool open_ = false;
  bool writing_ = false;
};

// Four bytes, most significant first.
[[nodiscard]] std::uint32_t ReadBigEndian32(std::span<const std::uint8_t, 4> bytes);
void AppendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value);
void AppendBigEndian16(std::vector<std::uint8_t>& out, std::uint16_t value);
// A variable-length quantity: 7-bit groups, most significant first, bit 7 set on all but the
// last; 1 to 5 bytes.
void AppendVarLen(std::vector<std::uint8_t>& out, std::uint32_t value);

// Time-signature helpers: 2 to the power of the exponent's low byte in eight bits (0 for 8 and
// more); the low byte of a value; a numerator and denominator as the numerator's low byte and
// the denominator's base-2 exponent (halvings of its low byte while above 1).
[[nodiscard]] std::uint8_t PowerOfTwo(int exponent);
[[nodiscard]] std::uint8_t LowByte(int value);
struct SplitTimeSig {
  std::uint8_t numerator = 0;
  std::uint8_t exponent = 0;
};
[[nodiscard]] SplitTimeSig SplitTimeSignature(int numerator, int denominator);

}  // namespace qv
