#pragma once
// What a player hears of each track chunk of a MIDI file, read by the tests without the import:
// each chunk's name, program changes and notes, every note with the program it sounds with, the
// tempo and key changes, and every key-signature and lyric event as the file holds it. Chunks are
// merged by tick, earlier chunks first at one tick, as players merge them; a note sounds with the
// last program its channel was given before it in that order.

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace qv::test {

// A note as a player hears it: ticks, key, channel and the program in force.
struct HeardNote {
  long onset = 0;
  long duration = 0;
  int key = 0;
  int channel = 0;
  int program = 0;
  auto operator<=>(const HeardNote&) const = default;
  friend void PrintTo(const HeardNote& note, std::ostream* out) {
    *out << fmt::format("key {} channel {} program {} at {} for {}", note.key, note.channel,
                        note.program, note.onset, note.duration);
  }
};

struct HeardChunk {
  std::string name;
  std::vector<std::pair<int, int>> programs;  // channel and program of each program change
  std::vector<HeardNote> notes;               // sorted
};

// A value that changes at ticks: of several changes at one tick the last one holds.
template <typename Value>
class ValueChanges {
 public:
  void Add(long tick, Value value) {
    if (!changes_.empty() && changes_.back().first == tick) changes_.pop_back();
    if (changes_.empty() || changes_.back().second != value) changes_.emplace_back(tick, value);
  }
  bool operator==(const ValueChanges&) const = default;
  friend void PrintTo(const ValueChanges& changes, std::ostream* out) {
    for (const auto& [tick, value] : changes.changes_)
      *out << tick << ": " << ::testing::PrintToString(value) << "; ";
  }

 private:
  std::vector<std::pair<long, Value>> changes_;
};

// A key-signature or lyric event where a file holds it; ticks unscaled.
struct HeardKey {
  long tick = 0;
  std::size_t chunk = 0;
  int sharps = 0;  // flats below 0
  int minor = 0;
  auto operator<=>(const HeardKey&) const = default;
};
struct HeardLyric {
  long tick = 0;
  std::size_t chunk = 0;
  std::string bytes;  // up to the first zero byte
  auto operator<=>(const HeardLyric&) const = default;
};

// What sets how the notes of a file sound, as written: a tempo, time or key signature (0xFF,
// its type, its data) or a channel message other than a note's (status and data), at its tick.
struct HeardControl {
  long tick = 0;
  std::size_t chunk = 0;
  std::vector<std::uint8_t> bytes;
  auto operator<=>(const HeardControl&) const = default;
  friend void PrintTo(const HeardControl& control, std::ostream* out) {
    *out << fmt::format("chunk {} tick {}: {:02X}", control.chunk, control.tick,
                        fmt::join(control.bytes, " "));
  }
};

struct HeardFile {
  std::vector<HeardChunk> chunks;
  std::vector<HeardControl> controls;               // in the order of the file
  ValueChanges<long> tempos;                        // microseconds a crotchet
  ValueChanges<std::pair<int, int>> keySignatures;  // sharps, minor
  std::vector<HeardKey> keys;                       // in file order
  std::vector<HeardLyric> lyrics;                   // in file order
  std::uint16_t division = 0;

  // A tick of the file in ticks of 240 a crotchet, rounded as the import rounds it; a
  // time-code division is taken at 120 beats per minute.
  [[nodiscard]] long Scaled(long tick) const {
    double perCrotchet = division;
    if ((division & 0x8000U) != 0) {
      const int frames = -static_cast<std::int8_t>(division >> 8);
      perCrotchet = std::lround((frames == 29 ? 29.97 : frames) * (division & 0xFFU) / 2.0);
    }
    return perCrotchet > 0 ? std::lround(static_cast<double>(tick) * (240.0 / perCrotchet)) : tick;
  }
};

// The ticks at which a file holds more than one meta event of the type (0x51 tempo, 0x58 time
// signature), in whichever chunks.
inline std::vector<long> TicksWithSeveral(const HeardFile& file, std::uint8_t type) {
  std::map<long, int> counts;
  for (const auto& control : file.controls) {
    if (control.bytes.size() > 1 && control.bytes[0] == 0xFF && control.bytes[1] == type)
      ++counts[control.tick];
  }
  std::vector<long> ticks;
  for (const auto& [tick, count] : counts) {
    if (count > 1) ticks.push_back(tick);
  }
  return ticks;
}

// Running status, meta and system-exclusive events are read; a chunk that breaks off is read up
// to the break.
class ChunkReader {
 public:
  explicit ChunkReader(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  HeardFile Read() {
    HeardFile file;
    static constexpr std::array<std::uint8_t, 4> kRiff{'R', 'I', 'F', 'F'};
    static constexpr std::array<std::uint8_t, 4> kHeader{'M', 'T', 'h', 'd'};
    if (bytes_.size() >= 4 && std::equal(kRiff.begin(), kRiff.end(), bytes_.begin())) {
      bytes_.erase(bytes_.begin(),
                   std::search(bytes_.begin(), bytes_.end(), kHeader.begin(), kHeader.end()));
    }
    if (bytes_.size() >= 14) file.division = static_cast<std::uint16_t>(U32(10) & 0xFFFF);
    std::vector<Event> events;
    static constexpr std::array<std::uint8_t, 4> kTrack{'M', 'T', 'r', 'k'};
    std::size_t chunk = 0;
    for (std::size_t at = 8 + U32(4); at + 8 <= bytes_.size();) {
      const std::size_t end = std::min(bytes_.size(), at + 8 + U32(at + 4));
      if (std::equal(kTrack.begin(), kTrack.end(), bytes_.begin() + static_cast<long>(at))) {
        file.chunks.emplace_back();
        ReadChunk(at + 8, end, chunk++, events, file);
      }
      at = end;
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
      return std::tie(a.tick, a.chunk) < std::tie(b.tick, b.chunk);
    });
    std::array<int, 16> programs{};
    std::map<std::tuple<std::size_t, int, int>, std::deque<std::pair<long, int>>> open;
    for (const Event& event : events) {
      const int channel = event.status & 0x0F;
      const int kind = event.status & 0xF0;
      if (kind == 0xC0) {
        programs[channel] = event.data1;
        file.chunks[event.chunk].programs.emplace_back(channel, event.data1);
      }
      if (kind == 0x90 && event.data2 > 0) {
        open[{event.chunk, channel, event.data1}].emplace_back(event.tick, programs[channel]);
      } else if (kind == 0x80 || kind == 0x90) {
        auto& sounding = open[{event.chunk, channel, event.data1}];
        if (sounding.empty()) continue;
        const auto [onset, program] = sounding.front();
        sounding.pop_front();
        file.chunks[event.chunk].notes.push_back(
            {onset, event.tick - onset, event.data1, channel, program});
      }
    }
    for (auto& chunk : file.chunks) std::sort(chunk.notes.begin(), chunk.notes.end());
    return file;
  }

 private:
  struct Event {
    long tick;
    std::size_t chunk;
    int status;
    int data1;
    int data2;
  };

  [[nodiscard]] std::size_t U32(std::size_t at) const {
    if (at + 4 > bytes_.size()) return 0;
    return (std::size_t{bytes_[at]} << 24) | (std::size_t{bytes_[at + 1]} << 16) |
           (std::size_t{bytes_[at + 2]} << 8) | bytes_[at + 3];
  }

  long Number(std::size_t& p, std::size_t end) const {
    long value = 0;
    while (p < end) {
      const std::uint8_t byte = bytes_[p++];
      value = (value << 7) | (byte & 0x7F);
      if ((byte & 0x80) == 0) break;
    }
    return value;
  }

  void ReadChunk(std::size_t p, std::size_t end, std::size_t chunk, std::vector<Event>& events,
                 HeardFile& file) const {
    long tick = 0;
    int status = 0;
    while (p < end) {
      tick += Number(p, end);
      if (p >= end) return;
      const std::uint8_t first = bytes_[p];
      if (first == 0xFF || first == 0xF0 || first == 0xF7) {
        const std::uint8_t type = first == 0xFF && p + 1 < end ? bytes_[p + 1] : 0;
        p += first == 0xFF ? 2 : 1;
        const auto length = static_cast<std::size_t>(Number(p, end));
        if (p + length > end) return;
        const auto data = std::span(bytes_).subspan(p, length);
        if (first == 0xFF && type == 0x03 && file.chunks[chunk].name.empty())
          file.chunks[chunk].name.assign(data.begin(), data.end());
        if (first == 0xFF && type == 0x51 && length == 3)
          file.tempos.Add(tick, (long{data[0]} << 16) | (long{data[1]} << 8) | data[2]);
        if (first == 0xFF && type == 0x59 && length == 2) {
          file.keySignatures.Add(tick, {static_cast<std::int8_t>(data[0]), data[1]});
          file.keys.push_back({tick, chunk, static_cast<std::int8_t>(data[0]), data[1]});
        }
        if (first == 0xFF && type == 0x05) {
          const auto zero = std::find(data.begin(), data.end(), std::uint8_t{0});
          file.lyrics.push_back({tick, chunk, std::string(data.begin(), zero)});
        }
        if (first == 0xFF && (type == 0x51 || type == 0x58 || type == 0x59)) {
          std::vector<std::uint8_t> bytes{first, type};
          bytes.insert(bytes.end(), data.begin(), data.end());
          file.controls.push_back({tick, chunk, std::move(bytes)});
        }
        p += length;
        continue;
      }
      if ((first & 0x80) != 0) status = bytes_[p++];
      const int kind = status & 0xF0;
      const std::size_t size = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
      if (status == 0 || p + size > end) return;
      events.push_back({tick, chunk, status, bytes_[p], size == 2 ? bytes_[p + 1] : 0});
      if (kind != 0x80 && kind != 0x90 && kind != 0xA0) {
        file.controls.push_back({tick, chunk, {static_cast<std::uint8_t>(status), bytes_[p]}});
        if (size == 2) file.controls.back().bytes.push_back(bytes_[p + 1]);
      }
      p += size;
    }
  }

  std::vector<std::uint8_t> bytes_;
};

}  // namespace qv::test
