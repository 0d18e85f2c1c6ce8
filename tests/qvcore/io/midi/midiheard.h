#pragma once
// What a MIDI file and the player sound, as the import tests hear it without the import: the
// tests' own minimal reading of a standard MIDI file, and the player's messages for a whole
// song. Needs qv_playback.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <tuple>
#include <utility>
#include <vector>

#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/playback/eventproxyfactory.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/timebeatconverter.h"

namespace qv::test {

inline std::vector<std::uint8_t> ReadMidiFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// The program and channel volume (-1: none given) in force at a channel's first note.
struct ChannelStart {
  int program = 0;
  int volume = -1;
  bool operator==(const ChannelStart&) const = default;
  friend void PrintTo(const ChannelStart& start, std::ostream* out) {
    *out << "program " << start.program << " volume " << start.volume;
  }
};

// The player's messages for the whole song: the track set-up, then every playable object of
// the note list in order, sorted by time as the player sends them.
inline std::vector<EventProxy> PlayerBlock(IQVContext& context,
                                           const std::shared_ptr<ISong>& song) {
  TimeBeatConverter converter(&context, &song->GetGlobalsList(), 0);
  EventProxyFactory factory(&context, song, 0, 0);
  auto block = factory.WriteTrackSetup(nullptr);
  auto position = song->GetNoteList().begin();
  const auto next = [&](const EventProxyFactory::Object&) -> EventProxyFactory::Object {
    while (position != song->GetNoteList().end()) {
      auto object = std::dynamic_pointer_cast<const MusicObjectImpl>((position++)->second);
      if (object && object->IsPlayable()) return object;
    }
    return nullptr;
  };
  const auto timed = factory.WriteBlock(converter, 0, next);
  block.insert(block.end(), timed.begin(), timed.end());
  return block;
}

// The channel volume in force at each channel's first note as the player sends it (-1: none).
inline std::map<int, int> PlayedStartVolumes(IQVContext& context,
                                             const std::shared_ptr<ISong>& song) {
  std::map<int, int> now;
  std::map<int, int> starts;
  for (const auto& proxy : PlayerBlock(context, song)) {
    const int channel = proxy.bytes[0] & 0x0F;
    const int kind = proxy.bytes[0] & 0xF0;
    if (kind == 0xB0 && proxy.bytes[1] == 7) now[channel] = proxy.bytes[2];
    if (kind == 0x90) starts.try_emplace(channel, now.contains(channel) ? now[channel] : -1);
  }
  return starts;
}

// A note as the file sounds it, in ticks of 240 a crotchet.
struct FileNote {
  long onset = 0;
  long duration = 0;
  int key = 0;
  int channel = 0;
  auto operator<=>(const FileNote&) const = default;
};

struct Reading {
  std::vector<FileNote> notes;  // sorted
  std::map<int, ChannelStart> starts;
  std::vector<std::pair<long, long>> tempos;  // (tick, microseconds a crotchet) where it changes
};

// The tests' own reading of a standard MIDI file: running status, meta and system-exclusive
// events skipped over, chunks of other kinds passed by, a chunk that breaks off read up to the
// break. The chunks are merged by tick, earlier chunks first at one tick. Note-ons of velocity
// 0 and note-offs end the earliest open note of their key and channel in the same chunk; notes
// never ended are left out.
class MiniReader {
 public:
  explicit MiniReader(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  Reading Read() {
    const std::vector<std::uint8_t> riff{'R', 'I', 'F', 'F'};
    const std::vector<std::uint8_t> header{'M', 'T', 'h', 'd'};
    if (std::equal(riff.begin(), riff.end(), bytes_.begin(),
                   bytes_.begin() + std::min<long>(4, Size()))) {
      const auto at = std::search(bytes_.begin(), bytes_.end(), header.begin(), header.end());
      bytes_.erase(bytes_.begin(), at);
    }
    Reading reading;
    if (Size() < 14) return reading;
    const long division = U16(12);
    scale_ = static_cast<double>(kCrotchet) / Division(division);
    std::vector<RawEvent> events;
    std::size_t chunk = 0;
    for (long at = 8 + U32(4); at + 8 <= Size(); ++chunk) {
      const long end = std::min(Size(), at + 8 + U32(at + 4));
      if (bytes_[at] == 'M' && bytes_[at + 1] == 'T' && bytes_[at + 2] == 'r' &&
          bytes_[at + 3] == 'k') {
        ReadChunk(at + 8, end, chunk, events);
      }
      at = end;
    }
    std::stable_sort(events.begin(), events.end(), [](const RawEvent& a, const RawEvent& b) {
      return std::tie(a.tick, a.chunk, a.order) < std::tie(b.tick, b.chunk, b.order);
    });
    Interpret(events, reading);
    return reading;
  }

 private:
  static constexpr long kCrotchet = 240;

  // A channel message or tempo of a track chunk, at its unscaled tick.
  struct RawEvent {
    long tick = 0;
    std::size_t chunk = 0;
    std::size_t order = 0;
    std::uint8_t status = 0;  // 0xFF: a tempo, value in `micros`
    int data1 = 0;
    int data2 = 0;
    long micros = 0;
  };

  [[nodiscard]] long Size() const { return static_cast<long>(bytes_.size()); }
  [[nodiscard]] long U16(long at) const { return (long{bytes_[at]} << 8) | bytes_[at + 1]; }
  [[nodiscard]] long U32(long at) const { return (U16(at) << 16) | U16(at + 2); }
  static double Division(long division) {
    if ((division & 0x8000) == 0) return static_cast<double>(division);
    const int frames = -static_cast<std::int8_t>(division >> 8);
    return std::lround((frames == 29 ? 29.97 : frames) * (division & 0xFF) / 2.0);
  }
  [[nodiscard]] long Scaled(long tick) const {
    return std::lround(static_cast<double>(tick) * scale_);
  }

  // A variable-length number; -1 when it runs past the end.
  long Number(long& p, long end) const {
    long value = 0;
    for (int i = 0; i < 4 && p < end; ++i) {
      const std::uint8_t byte = bytes_[p++];
      value = (value << 7) | (byte & 0x7F);
      if ((byte & 0x80) == 0) return value;
    }
    return -1;
  }

  void ReadChunk(long p, long end, std::size_t chunk, std::vector<RawEvent>& events) const {
    long tick = 0;
    std::uint8_t status = 0;
    std::size_t order = 0;
    while (p < end) {
      const long delta = Number(p, end);
      if (delta < 0 || p >= end) return;
      tick += delta;
      const std::uint8_t first = bytes_[p];
      if (first == 0xFF || first == 0xF0 || first == 0xF7) {
        const std::uint8_t type = first == 0xFF && p + 1 < end ? bytes_[p + 1] : 0;
        p += first == 0xFF ? 2 : 1;
        const long length = Number(p, end);
        if (length < 0 || p + length > end) return;
        if (first == 0xFF && type == 0x2F) return;
        if (first == 0xFF && type == 0x51 && length >= 3) {
          events.push_back({tick, chunk, order++, 0xFF, 0, 0, (U16(p) << 8) | bytes_[p + 2]});
        }
        p += length;
        continue;
      }
      if (first > 0xF0) {
        p += first == 0xF2 ? 3 : (first == 0xF1 || first == 0xF3) ? 2 : 1;
        continue;
      }
      if (first & 0x80) {
        status = first;
        ++p;
      }
      if (status == 0) return;
      const int kind = status & 0xF0;
      const long size = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
      if (p + size > end) return;
      events.push_back({tick, chunk, order++, status, bytes_[p] & 0x7F,
                        size == 2 ? bytes_[p + 1] & 0x7F : 0, 0});
      p += size;
    }
  }

  void Interpret(const std::vector<RawEvent>& events, Reading& reading) const {
    struct Open {
      long tick;
      ChannelStart start;
      std::size_t order;
    };
    std::map<std::tuple<std::size_t, int, int>, std::vector<Open>> open;
    std::map<int, ChannelStart> now;
    std::map<int, std::pair<std::size_t, ChannelStart>>
        first;  // by the merged order of the note-on
    // A program change at a note's tick in another chunk counts as before the note.
    std::map<std::pair<int, long>, std::vector<const RawEvent*>> programsAt;
    for (const auto& event : events) {
      if ((event.status & 0xF0) == 0xC0)
        programsAt[{event.status & 0x0F, event.tick}].push_back(&event);
    }
    std::map<int, int> settled;  // each channel's program before the tick being read
    long settledTick = -1;
    const auto programFor = [&](const RawEvent& note) {
      const auto found = programsAt.find({note.status & 0x0F, note.tick});
      if (found != programsAt.end()) {
        for (auto at = found->second.rbegin(); at != found->second.rend(); ++at)
          if ((*at)->chunk != note.chunk || (*at)->order < note.order) return (*at)->data1;
      }
      return settled[note.status & 0x0F];
    };
    std::size_t merged = 0;
    for (const auto& event : events) {
      ++merged;
      if (event.tick != settledTick) {
        for (const auto& [channel, start] : now) settled[channel] = start.program;
        settledTick = event.tick;
      }
      if (event.status == 0xFF) {
        const long tick = Scaled(event.tick);
        if (!reading.tempos.empty() && reading.tempos.back().first == tick)
          reading.tempos.pop_back();
        const long before = reading.tempos.empty() ? 500000 : reading.tempos.back().second;
        if (event.micros != before) reading.tempos.emplace_back(tick, event.micros);
        continue;
      }
      const int channel = event.status & 0x0F;
      const int kind = event.status & 0xF0;
      if (kind == 0xC0) now[channel].program = event.data1;
      if (kind == 0xB0 && event.data1 == 7) now[channel].volume = event.data2;
      if (kind != 0x80 && kind != 0x90) continue;
      auto& list = open[{event.chunk, channel, event.data1}];
      if (kind == 0x90 && event.data2 > 0) {
        ChannelStart start = now[channel];
        start.program = programFor(event);
        list.push_back({event.tick, start, merged});
      } else if (!list.empty()) {
        const Open start = list.front();
        list.erase(list.begin());
        reading.notes.push_back(
            {Scaled(start.tick), Scaled(event.tick) - Scaled(start.tick), event.data1, channel});
        const auto known = first.find(channel);
        if (known == first.end() || start.order < known->second.first)
          first[channel] = {start.order, start.start};
      }
    }
    std::sort(reading.notes.begin(), reading.notes.end());
    for (const auto& [channel, start] : first) reading.starts[channel] = start.second;
  }

  std::vector<std::uint8_t> bytes_;
  double scale_ = 1.0;
};

}  // namespace qv::test
