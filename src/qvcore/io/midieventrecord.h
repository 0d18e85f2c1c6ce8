#pragma once
// The score-file records of the raw MIDI events: controller (type 6), channel pressure (18),
// pitch wheel (19) and system exclusive (21). Each is one 60-byte block: type word, time, stave
// index, channel and data bytes as 16-bit words with a zero high byte; system-exclusive data
// follow the block, counted by a 16-bit length word. The MIDI status is not stored: the kind
// of record fixes it on reading.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "qvcore/events/eventimpl.h"
#include "qvcore/foundation/types.h"

namespace qv {

class Filter;
class IQVContext;
class ISong;
class Stave;
class Track;

namespace io {

struct MidiEventKind;

struct MidiEventRecord {
  std::int64_t time = 0;         // stored (unscaled) ticks
  std::uint16_t staveIndex = 0;  // among the stave blocks of the file, in file order
  std::uint8_t channel = 0;      // 255: the track's channel
  EventData data;                // the fixed data bytes; for system exclusive read after the block
  std::uint16_t sysExLength = 0;

  // The fields of a record body (the bytes after the type word) of the revision: before
  // revision 30 the time is 16-bit and the fields lie 2 bytes earlier.
  [[nodiscard]] static MidiEventRecord Parse(const MidiEventKind& kind,
                                             std::span<const std::uint8_t> body, int revision);
  // The 60-byte block with the stored time, followed by the data of a system exclusive.
  // A missing second data byte is written as 0. The caller keeps system-exclusive data within
  // kMaxSysExBytes.
  [[nodiscard]] std::vector<std::uint8_t> Build(const MidiEventKind& kind,
                                                std::uint32_t storedTime) const;
};

struct MidiEventKind {
  std::uint16_t code;     // the record's type word and the object's type
  std::uint8_t status;    // the MIDI status the object is made with
  std::size_t dataBytes;  // data words in the block; 0 for system exclusive
  const char* countName;  // the reader's count key
  // Whether a load or save filter keeps an event of this kind with these data bytes.
  bool (*passes)(const Filter& filter, const EventData& data);
  // The event object, made with the file constructor of the kind.
  std::shared_ptr<EventImpl> (*make)(IQVContext* context, const std::shared_ptr<ISong>& song,
                                     const std::shared_ptr<Track>& track,
                                     const std::shared_ptr<Stave>& stave, Tick tick,
                                     std::uint8_t status, const MidiEventRecord& record);
};

inline constexpr std::uint16_t kSysExCode = 21;
// The largest system-exclusive message the length word can count.
inline constexpr std::size_t kMaxSysExBytes = 0xFFFF;

// The kind of a record type word; nullptr when it is not a MIDI event record.
[[nodiscard]] const MidiEventKind* FindMidiEventKind(std::uint16_t code);

}  // namespace io
}  // namespace qv
