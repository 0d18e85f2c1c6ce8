/*
 * Turns the bytes of one track chunk into events and events back into bytes. For reading, Select
 * takes a view of the chunk, then each ReadEvent decodes a delta time and one event, moving a
 * shared cursor through the Take helpers, which check what is left before they touch it. For
 * writing, BeginWrite appends a chunk header with a zero length, the Write methods build each
 * event whole and pass it to Append, and Finish fills in the length. Both directions keep the
 * running status in the same member, and a block already in use refuses another Select or
 * BeginWrite.
 */
#include "qvcore/io/miditrackblock.h"

#include <vector>

namespace qv {
namespace {

constexpr std::uint8_t kMetaStatus = 0xFF;
constexpr std::size_t kMaxVarLenBytes = 4;
// The chunk header stores its length in 32 bits.
constexpr std::uint64_t kMaxChunkLength = 0xFFFFFFFFU;

// Data bytes per channel status, indexed by the status's upper nibble less 8.
constexpr std::array<std::uint8_t, 8> kDataLengths{2, 2, 2, 2, 1, 1, 2, 0};

// Data bytes of the system common statuses F1..F6 that may stray into a file.
constexpr std::uint8_t IllegalDataLength(std::uint8_t status) {
  // Indexed by the status less F1: F2 gives kCommon[1], two bytes to pass over. Real-time statuses
  // fall outside the range and give 0.
  constexpr std::array<std::uint8_t, 6> kCommon{1, 2, 1, 0, 0, 0};
  return status >= 0xF1 && status <= 0xF6 ? kCommon[status - 0xF1] : 0;
}

Error Truncated(const char* what) {
  return Error::Make(ErrorKind::Truncated, std::string("track chunk ends inside ") + what);
}

}  // namespace

// The mask drops the status bit from the upper nibble: C5 gives 12, then index 4, one data byte.
// F0..FF land on index 7, which is 0.
std::uint8_t DataLengthForStatus(std::uint8_t status) {
  return status < 0x80 ? 0 : kDataLengths[(status >> 4) & 0x07];
}

// A bad index returns before any member changes, so the block can still be selected afterwards.
Expected<void> MidiTrackBlock::Select(const MidiFileBlock& file, std::uint16_t index) {
  if (inUse_) return std::unexpected(Error::Make(ErrorKind::WrongState, "track block in use"));
  const auto& chunks = file.GetChunks();
  if (index >= chunks.size()) {
    return std::unexpected(
        Error::Make(ErrorKind::NotFound, "no track chunk " + std::to_string(index)));
  }
  const auto& chunk = chunks[index];
  // A view, not a copy: the file's bytes must stay in place while events are read.
  chunk_ = file.GetBytes().subspan(chunk.offset, chunk.length);
  truncated_ = chunk.truncated;
  position_ = 0;
  // A chunk that opens with a data byte is therefore read as a note-on on the first channel, with
  // two data bytes.
  runningStatus_ = 0x90;
  runningLength_ = 2;
  ended_ = false;
  inUse_ = true;
  return {};
}

Expected<std::uint8_t> MidiTrackBlock::TakeByte() {
  if (position_ >= chunk_.size()) return std::unexpected(Truncated("an event"));
  return chunk_[position_++];
}

// At most four bytes: a longer quantity does not fit the 28 bits the format allows.
Expected<std::uint32_t> MidiTrackBlock::TakeVarLen() {
  std::uint32_t value = 0;
  for (std::size_t count = 0; count < kMaxVarLenBytes; ++count) {
    if (position_ >= chunk_.size()) return std::unexpected(Truncated("a variable-length number"));
    const std::uint8_t byte = chunk_[position_++];
    // Seven bits a byte, highest first: 81 48 gives 1, then 1 * 128 + 72 = 200.
    value = (value << 7) | (byte & 0x7FU);
    if ((byte & 0x80U) == 0) return value;
  }
  return std::unexpected(
      Error::Make(ErrorKind::Malformed, "variable-length number longer than four bytes"));
}

Expected<std::span<const std::uint8_t>> MidiTrackBlock::TakeBytes(std::uint32_t count) {
  // position_ never passes the chunk's size, so the subtraction cannot wrap. The test has to come
  // first because subspan does no checking of its own.
  if (count > chunk_.size() - position_) return std::unexpected(Truncated("an event's data"));
  const auto bytes = chunk_.subspan(position_, count);
  position_ += count;
  return bytes;
}

// `first` is either a new status or, under running status, already the first data byte. After 90
// 3C 40, the bytes 3E 40 arrive with first = 3E, which fills place 0, and the loop takes only 40.
Expected<MidiEvent> MidiTrackBlock::ReadChannelEvent(std::uint8_t first, std::uint32_t delta) {
  MidiEvent event{MidiEvent::kChannel, delta, runningStatus_, {}};
  std::size_t filled = 0;
  if (first & 0x80U) {
    runningStatus_ = first;
    runningLength_ = DataLengthForStatus(first);
    event.status = first;
  } else {
    eventData_[filled++] = first;
  }
  while (filled < runningLength_) {
    auto byte = TakeByte();
    if (!byte) return std::unexpected(byte.error());
    eventData_[filled++] = *byte;
  }
  event.data = std::span<const std::uint8_t>(eventData_.data(), runningLength_);
  return event;
}

Expected<std::optional<MidiEvent>> MidiTrackBlock::ReadEvent() {
  if (ended_ || position_ >= chunk_.size()) {
    ended_ = true;
    return std::nullopt;
  }
  // Every failure inside the lambda comes out through one result, so the track is ended in a
  // single place below.
  auto result = [&]() -> Expected<MidiEvent> {
    auto delta = TakeVarLen();
    if (!delta) return std::unexpected(delta.error());
    auto first = TakeByte();
    if (!first) return std::unexpected(first.error());
    const std::uint8_t b = *first;
    if (b == 0xF0 || b == 0xF7 || b == kMetaStatus) {
      MidiEvent event{b == kMetaStatus ? MidiEvent::kMeta : MidiEvent::kSysEx, *delta, b, {}};
      if (b == kMetaStatus) {
        auto type = TakeByte();
        if (!type) return std::unexpected(type.error());
        event.status = *type;
      }
      auto length = TakeVarLen();
      if (!length) return std::unexpected(length.error());
      auto data = TakeBytes(*length);
      if (!data) return std::unexpected(data.error());
      event.data = *data;
      // Running status does not survive a meta or system-exclusive event.
      runningStatus_ = 0;
      runningLength_ = 0;
      // Ends the track even when bytes follow in the chunk; they are never read.
      if (event.kind == MidiEvent::kMeta && event.status == kEndOfTrack) ended_ = true;
      return event;
    }
    if (b > 0xF0) {
      // System common and real-time bytes: passed over with their data; common ones cancel
      // the running status, real-time ones leave it.
      auto data = TakeBytes(IllegalDataLength(b));
      if (!data) return std::unexpected(data.error());
      if (b < 0xF8) {
        runningStatus_ = 0;
        runningLength_ = 0;
      }
      // The event is still handed out because its delta counts towards the time of the events
      // after it.
      return MidiEvent{MidiEvent::kIllegal, *delta, b, *data};
    }
    // With no status there is no data length either, so the byte cannot be placed in an event.
    if ((b & 0x80U) == 0 && runningStatus_ == 0) {
      return std::unexpected(Error::Make(ErrorKind::Malformed, "data byte without a status"));
    }
    return ReadChannelEvent(b, *delta);
  }();
  if (!result) {
    ended_ = true;
    return std::unexpected(result.error());
  }
  // Makes HasEnded true along with the last event, not one call later.
  if (position_ >= chunk_.size()) ended_ = true;
  return std::optional<MidiEvent>(*result);
}

Expected<void> MidiTrackBlock::BeginWrite(MidiFileBlock& file) {
  if (inUse_) return std::unexpected(Error::Make(ErrorKind::WrongState, "track block in use"));
  if (!file.IsOpen()) return std::unexpected(Error::Make(ErrorKind::WrongState, "file not open"));
  file_ = &file;
  auto& out = file.Contents();
  out.insert(out.end(), {'M', 'T', 'r', 'k', 0, 0, 0, 0});
  // Kept as an offset because the buffer may move as it grows. With 14 bytes already there, the
  // header brings the size to 22 and the length field sits at 18.
  lengthPosition_ = out.size() - 4;
  chunkLength_ = 0;
  runningStatus_ = 0x90;
  firstEvent_ = true;
  inUse_ = true;
  return {};
}

// Checks before inserting, so a refused event leaves the bytes and the count as they were. Bytes
// go to the end of the file, so nothing else may be appended there until this chunk is complete.
Expected<void> MidiTrackBlock::Append(std::span<const std::uint8_t> bytes) {
  if (!file_) return std::unexpected(Error::Make(ErrorKind::WrongState, "track not begun"));
  if (chunkLength_ + bytes.size() > kMaxChunkLength) {
    return std::unexpected(Error::Make(ErrorKind::OutOfRange, "track chunk over 4 GiB"));
  }
  file_->Contents().insert(file_->Contents().end(), bytes.begin(), bytes.end());
  chunkLength_ += bytes.size();
  return {};
}

Expected<void> MidiTrackBlock::WriteShort(std::uint32_t delta,
                                          std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> event;
  AppendVarLen(event, delta);
  const bool leadsWithStatus = !bytes.empty() && (bytes[0] & 0x80U) != 0;
  if (firstEvent_ && !leadsWithStatus) event.push_back(runningStatus_);
  if (leadsWithStatus) {
    // runningStatus_ starts at 90 before any status is in the chunk, hence the firstEvent_ test:
    // without it an opening note-on would lose its status. After 90 3C 40, a second 90 3E 40 at
    // delta 120 is written as 78 3E 40.
    if (!firstEvent_ && bytes[0] == runningStatus_)
      bytes = bytes.subspan(1);
    else
      runningStatus_ = bytes[0];
  }
  firstEvent_ = false;
  event.insert(event.end(), bytes.begin(), bytes.end());
  return Append(event);
}

// Running status is not carried across a meta event, so the next short event has its status.
Expected<void> MidiTrackBlock::WriteMeta(std::uint8_t type, std::uint32_t delta,
                                         std::span<const std::uint8_t> data) {
  // The largest value four groups of seven bits can hold, the same limit TakeVarLen reads up to.
  if (data.size() > 0x0FFFFFFFU)
    return std::unexpected(Error::Make(ErrorKind::OutOfRange, "meta event too long"));
  std::vector<std::uint8_t> event;
  AppendVarLen(event, delta);
  event.push_back(kMetaStatus);
  event.push_back(type);
  AppendVarLen(event, static_cast<std::uint32_t>(data.size()));
  event.insert(event.end(), data.begin(), data.end());
  // Zero equals no status byte, so the comparison in WriteShort fails and the next status is
  // written out.
  runningStatus_ = 0;
  return Append(event);
}

Expected<void> MidiTrackBlock::WriteSysEx(std::uint8_t statusKind, std::uint32_t delta,
                                          std::span<const std::uint8_t> data) {
  if (data.size() > 0x0FFFFFFFU)
    return std::unexpected(Error::Make(ErrorKind::OutOfRange, "system-exclusive event too long"));
  std::vector<std::uint8_t> event;
  AppendVarLen(event, delta);
  event.push_back(statusKind == 0xF7 ? 0xF7 : 0xF0);
  AppendVarLen(event, static_cast<std::uint32_t>(data.size()));
  event.insert(event.end(), data.begin(), data.end());
  runningStatus_ = 0;
  return Append(event);
}

// Overwrites the four zero bytes in place, so the file does not grow. Append keeps the count
// within 32 bits, so the cast loses nothing. No End of Track event is added here; the caller
// writes it first through WriteMeta.
Expected<void> MidiTrackBlock::Finish() {
  if (!file_ || !inUse_)
    return std::unexpected(Error::Make(ErrorKind::WrongState, "track not begun"));
  auto& out = file_->Contents();
  std::vector<std::uint8_t> length;
  AppendBigEndian32(length, static_cast<std::uint32_t>(chunkLength_));
  std::copy(length.begin(), length.end(),
            out.begin() + static_cast<std::ptrdiff_t>(lengthPosition_));
  return {};
}

}  // namespace qv
