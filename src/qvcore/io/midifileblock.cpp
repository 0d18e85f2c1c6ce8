/*
 * Holds one MIDI file in a byte vector that serves both reading and writing. For reading, Open
 * loads the file and passes it to OpenBytes, which strips a RIFF wrapper, takes the header fields
 * and lets IndexChunks note where the track chunks lie. For writing, Create puts down the header,
 * the caller appends through Contents, and Close hands the bytes on to replace the target. One
 * file can be open at a time: Close or Abandon has to come before the next start. The free
 * functions at the end encode and split the numbers used in such files.
 */
#include "qvcore/io/midifileblock.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "qvcore/foundation/fileutils.h"

namespace qv {
namespace {

// Tag of 4 bytes, length of 4 and three 16-bit fields: 14 bytes.
constexpr std::size_t kHeaderSize = 14;
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kMinimumHeaderLength = 6;
// Larger files are refused rather than read into memory.
constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{1} << 30;

// A tag that would run past the end counts as absent, so callers may ask at an offset near the
// end.
bool HasTag(std::span<const std::uint8_t> bytes, std::size_t at, const char* tag) {
  return bytes.size() >= at + 4 && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// Does no bounds check: the caller makes sure that the bytes at `at` and `at + 1` exist.
std::uint16_t ReadBigEndian16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

std::uint32_t ReadBigEndian32At(std::span<const std::uint8_t> bytes, std::size_t at) {
  return ReadBigEndian32(bytes.subspan(at).first<4>());
}

std::uint32_t ReadLittleEndian32At(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
         (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
         (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// A RIFF "RMID" file carries the MIDI file as its "data" chunk; any other bytes stay as they are.
std::vector<std::uint8_t> UnwrapRiff(std::vector<std::uint8_t> bytes) {
  // The form name stands at 8, behind the tag and the RIFF size; that size is not consulted.
  if (!HasTag(bytes, 0, "RIFF") || !HasTag(bytes, 8, "RMID")) return bytes;
  std::size_t at = 12;
  while (at + kChunkHeaderSize <= bytes.size()) {
    const std::uint32_t length = ReadLittleEndian32At(bytes, at + 4);
    const std::size_t start = at + kChunkHeaderSize;
    // The loop condition keeps `start` within the bytes, so the subtraction cannot wrap. A chunk
    // declared too long ends with the bytes there are.
    const std::size_t end = start + std::min<std::size_t>(length, bytes.size() - start);
    if (HasTag(bytes, at, "data")) {
      return {bytes.begin() + static_cast<std::ptrdiff_t>(start),
              bytes.begin() + static_cast<std::ptrdiff_t>(end)};
    }
    // RIFF chunks are padded to an even length: one of 5 bytes at 12 has its data from 20 to 25,
    // and the next chunk begins at 26.
    at = end + (length & 1U);
  }
  // Without a "data" chunk the wrapper itself is returned, and OpenBytes then refuses it for
  // lacking MThd.
  return bytes;
}

Expected<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
  if (auto readable = FileUtils::CheckReadableFile(path); !readable)
    return std::unexpected(readable.error());
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return std::unexpected(Error::Make(FileUtils::OpenFailureKind(path), error.message()));
  if (size > kMaxFileSize) {
    return std::unexpected(Error::Make(
        ErrorKind::OutOfRange,
        fmt::format("it is larger than {} bytes, the most a MIDI file may hold", kMaxFileSize)));
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected(Error::Make(ErrorKind::Io, "it cannot be opened"));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The size was asked for before reading; if the file has become shorter since, the vector is cut
  // to what really arrived.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  // Reaching the end early sets the eof and fail bits but not the bad bit, so a short read is no
  // error here.
  if (in.bad()) return std::unexpected(Error::Make(ErrorKind::Io, "it cannot be read"));
  return bytes;
}

}  // namespace

Expected<void> MidiFileBlock::Open(const std::filesystem::path& path) {
  // OpenBytes makes the same test, but here it spares reading a whole file in vain.
  if (open_) return std::unexpected(Error::Make(ErrorKind::WrongState, "file block already open"));
  auto bytes = ReadWholeFile(path);
  if (!bytes) return std::unexpected(bytes.error());
  return OpenBytes(std::move(*bytes));
}

Expected<void> MidiFileBlock::OpenBytes(std::vector<std::uint8_t> bytes) {
  if (open_) return std::unexpected(Error::Make(ErrorKind::WrongState, "file block already open"));
  // Unwrapping comes first, so header positions and chunk offsets count from the MIDI file inside,
  // not from the wrapper.
  bytes_ = UnwrapRiff(std::move(bytes));
  if (!HasTag(bytes_, 0, "MThd")) {
    bytes_.clear();
    return std::unexpected(
        Error::Make(ErrorKind::Unsupported, "it is not a MIDI file (it does not begin with MThd)"));
  }
  if (bytes_.size() < kHeaderSize) {
    // The size is needed in the message, so it is taken before the bytes are cleared.
    const std::size_t end = bytes_.size();
    bytes_.clear();
    return std::unexpected(Error::Make(
        ErrorKind::Truncated, fmt::format("it ends inside the MIDI header, at byte {}", end)));
  }
  headerLength_ = ReadBigEndian32At(bytes_, 4);
  format_ = ReadBigEndian16(bytes_, 8);
  trackCount_ = ReadBigEndian16(bytes_, 10);
  division_ = ReadBigEndian16(bytes_, 12);
  if (auto indexed = IndexChunks(); !indexed) {
    bytes_.clear();
    return indexed;
  }
  // Set last, so that a failure above leaves the block closed and free for another attempt.
  open_ = true;
  writing_ = false;
  return {};
}

// Track chunks follow the header at 8 + its declared length (a header shorter than 6 bytes is
// taken as 6). A chunk running past the end keeps the bytes there are and is marked truncated.
Expected<void> MidiFileBlock::IndexChunks() {
  chunks_.clear();
  skippedChunks_ = 0;
  trailingBytes_ = 0;
  const std::size_t size = bytes_.size();
  // A declared length of 6 puts the first chunk at 14, one of 10 at 18.
  std::size_t at = kChunkHeaderSize + std::max<std::size_t>(headerLength_, kMinimumHeaderLength);
  // A header length pointing past the end is not believed; the search starts behind the usual 14
  // bytes instead.
  if (at > size) at = kHeaderSize;
  while (at < size) {
    if (size - at < kChunkHeaderSize) {
      trailingBytes_ = size - at;
      break;
    }
    const bool isTrack = HasTag(bytes_, at, "MTrk");
    // The first chunk is accepted whatever its tag. After it, a tag with unprintable characters
    // ends the search, so zero padding behind the last track counts as trailing bytes and not as
    // chunks.
    if (!isTrack && chunks_.size() + skippedChunks_ > 0 &&
        !std::all_of(bytes_.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes_.begin() + static_cast<std::ptrdiff_t>(at + 4),
                     [](std::uint8_t c) { return c >= 0x20 && c < 0x7F; })) {
      trailingBytes_ = size - at;  // not a chunk at all: bytes after the last one
      break;
    }
    const std::uint32_t declared = ReadBigEndian32At(bytes_, at + 4);
    const std::size_t start = at + kChunkHeaderSize;
    const std::size_t remaining = size - start;
    const bool truncated = declared > remaining;
    const auto length = static_cast<std::uint32_t>(std::min<std::size_t>(declared, remaining));
    if (isTrack) {
      chunks_.push_back({start, length, truncated});
    } else {
      ++skippedChunks_;
    }
    // Moves on by at least the 8 header bytes, so even chunks of length 0 cannot hold up the loop.
    // A truncated chunk takes `at` to the end.
    at = start + length;
  }
  return {};
}

Expected<void> MidiFileBlock::Create(const std::filesystem::path& path, std::uint16_t format,
                                     std::uint16_t trackCount, std::uint16_t division) {
  if (open_) return std::unexpected(Error::Make(ErrorKind::WrongState, "file block already open"));
  if (path.empty() || path.filename().empty()) {
    return std::unexpected(Error::Make(ErrorKind::Io, "no file name to write"));
  }
  bytes_.clear();
  chunks_.clear();
  constexpr std::array<std::uint8_t, 4> kTag{'M', 'T', 'h', 'd'};
  bytes_.assign(kTag.begin(), kTag.end());
  AppendBigEndian32(bytes_, kMinimumHeaderLength);
  // Just the low byte of the format is written, and the field below is set to the same value so
  // that GetFormat agrees with the bytes.
  AppendBigEndian16(bytes_, static_cast<std::uint16_t>(format & 0xFFU));
  AppendBigEndian16(bytes_, trackCount);
  AppendBigEndian16(bytes_, division);
  headerLength_ = kMinimumHeaderLength;
  format_ = static_cast<std::uint16_t>(format & 0xFFU);
  trackCount_ = trackCount;
  division_ = division;
  target_ = path;
  open_ = true;
  writing_ = true;
  return {};
}

Expected<void> MidiFileBlock::Close() {
  if (!open_) return {};
  const bool writing = writing_;
  // The state is reset before the file is replaced, so the block is closed even when that fails.
  open_ = false;
  writing_ = false;
  if (!writing) {
    bytes_.clear();
    chunks_.clear();
    return {};
  }
  auto replaced = FileUtils::ReplaceFileWith(target_, bytes_, ".mid");
  bytes_.clear();
  if (!replaced) return std::unexpected(replaced.error());
  return {};
}

void MidiFileBlock::Abandon() {
  open_ = false;
  writing_ = false;
  bytes_.clear();
  chunks_.clear();
}

std::uint32_t ReadBigEndian32(std::span<const std::uint8_t, 4> bytes) {
  return (static_cast<std::uint32_t>(bytes[0]) << 24) |
         (static_cast<std::uint32_t>(bytes[1]) << 16) |
         (static_cast<std::uint32_t>(bytes[2]) << 8) | bytes[3];
}

void AppendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  // The shifts run 24, 16, 8, 0, and the cast keeps the low byte each time.
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendBigEndian16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

// The groups are gathered from the low end and written out backwards. 300 gives the groups 0x2C
// and 0x02 and is written as 0x82 0x2C; 0 still makes one byte, since the loop runs at least once.
void AppendVarLen(std::vector<std::uint8_t>& out, std::uint32_t value) {
  std::array<std::uint8_t, 5> groups{};
  std::size_t count = 0;
  do {
    groups[count++] = static_cast<std::uint8_t>(value & 0x7FU);
    value >>= 7;
  } while (value != 0);
  while (count > 1) out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80U));
  out.push_back(groups[0]);
}

std::uint8_t PowerOfTwo(int exponent) {
  // Just the low byte counts, so -1 becomes 255 and yields 0, as any exponent from 8 up does.
  const unsigned power = static_cast<std::uint8_t>(exponent);
  return power >= 8 ? 0 : static_cast<std::uint8_t>(1U << power);
}

std::uint8_t LowByte(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

SplitTimeSig SplitTimeSignature(int numerator, int denominator) {
  SplitTimeSig split{LowByte(numerator), 0};
  // 8 is halved to 4, 2 and 1, giving 3. A denominator that is no power of two is rounded down: 6
  // goes to 3 and 1, giving 2. For 0 and 1 the exponent stays 0.
  for (unsigned rest = LowByte(denominator); rest > 1; rest >>= 1) ++split.exponent;
  return split;
}

}  // namespace qv
