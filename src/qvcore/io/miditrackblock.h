#pragma once
// One track chunk of a standard MIDI file, read or written event by event. Reading walks the
// chunk through a bounded cursor: every length and variable-length quantity is checked against
// the bytes the chunk holds, and a truncated event is an error that leaves what came before it.
// Writing appends events to the file block with running status and patches the chunk length
// when the track is finished.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "qvcore/foundation/error.h"
#include "qvcore/io/midifileblock.h"

namespace qv {

// One event as read from a chunk. For channel events `data` points at the block's own bytes
// (valid until the next read); for meta and system-exclusive events into the file's bytes.
struct MidiEvent {
  static constexpr std::uint8_t kChannel = 0x80;
  static constexpr std::uint8_t kSysEx = 0xF0;
  static constexpr std::uint8_t kMeta = 0xFF;
  // A system common or real-time status (F1..FE but F7) that has no place in a file; its
  // data bytes are passed over.
  static constexpr std::uint8_t kIllegal = 0xF1;

  std::uint8_t kind = kChannel;
  std::uint32_t delta = 0;
  std::uint8_t status = 0;  // channel status, F0/F7, or the meta type
  std::span<const std::uint8_t> data;
};

class MidiTrackBlock {
 public:
  static constexpr std::uint8_t kEndOfTrack = 0x2F;

  // Reading: the chunk with that index among the file's track chunks.
  [[nodiscard]] Expected<void> Select(const MidiFileBlock& file, std::uint16_t index);
  // The next event; nothing once the track has ended (End of Track or the chunk's bytes used
  // up). A truncated event is an error and ends the track.
  [[nodiscard]] Expected<std::optional<MidiEvent>> ReadEvent();
  [[nodiscard]] bool HasEnded() const { return ended_; }
  // The chunk's declared length ran past the end of the file.
  [[nodiscard]] bool IsTruncated() const { return truncated_; }

  // Writing: starts a chunk at the end of the file's bytes.
  [[nodiscard]] Expected<void> BeginWrite(MidiFileBlock& file);
  // A status byte with its data bytes, or data bytes alone under the running status.
  [[nodiscard]] Expected<void> WriteShort(std::uint32_t delta, std::span<const std::uint8_t> bytes);
  [[nodiscard]] Expected<void> WriteMeta(std::uint8_t type, std::uint32_t delta,
                                         std::span<const std::uint8_t> data);
  // F7 when the status kind is F7, F0 otherwise; the data as given (the caller adds any F7).
  [[nodiscard]] Expected<void> WriteSysEx(std::uint8_t statusKind, std::uint32_t delta,
                                          std::span<const std::uint8_t> data);
  // Patches the chunk length; may be called again and writes the same length.
  [[nodiscard]] Expected<void> Finish();

 private:
  [[nodiscard]] Expected<std::uint8_t> TakeByte();
  [[nodiscard]] Expected<std::uint32_t> TakeVarLen();
  [[nodiscard]] Expected<std::span<const std::uint8_t>> TakeBytes(std::uint32_t count);
  [[nodiscard]] Expected<MidiEvent> ReadChannelEvent(std::uint8_t first, std::uint32_t delta);
  [[nodiscard]] Expected<void> Append(std::span<const std::uint8_t> bytes);

  // Reading.
  std::span<const std::uint8_t> chunk_;
  std::size_t position_ = 0;
  std::uint8_t runningStatus_ = 0x90;
  std::uint8_t runningLength_ = 2;
  std::array<std::uint8_t, 2> eventData_{};
  bool ended_ = false;
  bool truncated_ = false;
  bool inUse_ = false;
  // Writing.
  MidiFileBlock* file_ = nullptr;
  std::size_t lengthPosition_ = 0;
  std::uint64_t chunkLength_ = 0;
  bool firstEvent_ = true;
};

// The number of data bytes that follow a channel status (0 for F0..FF).
[[nodiscard]] std::uint8_t DataLengthForStatus(std::uint8_t status);

}  // namespace qv
