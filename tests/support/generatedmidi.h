#pragma once
// MIDI files made on the spot: from given chunks, and of sizes no committed file has, for tests
// and benchmarks.

#include <cstdint>
#include <vector>

#include "qvcore/io/midifileblock.h"

namespace qv::test {

// A standard MIDI file: the header, then one track chunk for each of the given event bytes.
inline std::vector<std::uint8_t> MidiFileOf(std::uint16_t format,
                                            const std::vector<std::vector<std::uint8_t>>& chunks,
                                            std::uint16_t division = 240) {
  std::vector<std::uint8_t> out{'M', 'T', 'h', 'd', 0, 0, 0, 6};
  AppendBigEndian16(out, format);
  AppendBigEndian16(out, static_cast<std::uint16_t>(chunks.size()));
  AppendBigEndian16(out, division);
  for (const auto& events : chunks) {
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    AppendBigEndian32(out, static_cast<std::uint32_t>(events.size()));
    out.insert(out.end(), events.begin(), events.end());
  }
  return out;
}

// Format 1, four (or `tracks`) tracks of quavers running up and down two octaves, with a tempo
// change every 256 notes of the first track; 480 ticks to the crotchet. Each track starts a
// fourth above the one before, eight apart from the first again; none plays on the drum channel.
inline std::vector<std::uint8_t> QuaverFile(int notes, int tracks = 4) {
  constexpr int kChannels = 9;
  constexpr int kStarts = 8;
  std::vector<std::uint8_t> out{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  AppendBigEndian16(out, static_cast<std::uint16_t>(tracks));
  AppendBigEndian16(out, 480);
  for (int track = 0; track < tracks; ++track) {
    const auto channel = static_cast<std::uint8_t>(track % kChannels);
    std::vector<std::uint8_t> events;
    for (int n = 0; n < notes / tracks; ++n) {
      const auto key = static_cast<std::uint8_t>(48 + track % kStarts * 5 +
                                                 (n % 24 < 12 ? n % 24 : 24 - n % 24));
      events.insert(events.end(), {0x00, static_cast<std::uint8_t>(0x90 | channel), key, 80});
      AppendVarLen(events, 240);
      events.insert(events.end(), {static_cast<std::uint8_t>(0x80 | channel), key, 0});
      if (track == 0 && n % 256 == 255)
        events.insert(events.end(), {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
    }
    events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    AppendBigEndian32(out, static_cast<std::uint32_t>(events.size()));
    out.insert(out.end(), events.begin(), events.end());
  }
  return out;
}

// Format 1, one track chunk per note: a crotchet on its own key and channel, a quaver after
// the note before (every 4,096 tracks the run starts again), 480 ticks to the crotchet.
inline std::vector<std::uint8_t> ManyTrackFile(int tracks) {
  std::vector<std::uint8_t> out{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  AppendBigEndian16(out, static_cast<std::uint16_t>(tracks));
  AppendBigEndian16(out, 480);
  for (int track = 0; track < tracks; ++track) {
    const auto channel = static_cast<std::uint8_t>(track % 16);
    const auto key = static_cast<std::uint8_t>(36 + track % 48);
    std::vector<std::uint8_t> events;
    AppendVarLen(events, static_cast<std::uint32_t>(track % 4096) * 240);
    events.insert(events.end(), {static_cast<std::uint8_t>(0x90 | channel), key, 80});
    AppendVarLen(events, 480);
    events.insert(events.end(),
                  {static_cast<std::uint8_t>(0x80 | channel), key, 0, 0x00, 0xFF, 0x2F, 0x00});
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    AppendBigEndian32(out, static_cast<std::uint32_t>(events.size()));
    out.insert(out.end(), events.begin(), events.end());
  }
  return out;
}

// Format 1, one track of crotchets on channel 1 running up and down two octaves, 480 ticks to
// the crotchet. With `ended` false each note-off is sent on channel 2, where it ends nothing, so
// every note of the file stays without an end; the file has the same size either way.
inline std::vector<std::uint8_t> NoteEndsFile(int notes, bool ended) {
  std::vector<std::uint8_t> events;
  const auto endStatus = static_cast<std::uint8_t>(ended ? 0x80 : 0x81);
  for (int n = 0; n < notes; ++n) {
    const auto key = static_cast<std::uint8_t>(48 + (n % 24 < 12 ? n % 24 : 24 - n % 24));
    events.insert(events.end(), {0x00, 0x90, key, 80});
    AppendVarLen(events, 480);
    events.insert(events.end(), {endStatus, key, 0});
  }
  events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
  std::vector<std::uint8_t> out{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1};
  AppendBigEndian16(out, 480);
  out.insert(out.end(), {'M', 'T', 'r', 'k'});
  AppendBigEndian32(out, static_cast<std::uint32_t>(events.size()));
  out.insert(out.end(), events.begin(), events.end());
  return out;
}

}  // namespace qv::test
