/*
 * Reads a MIDI file into memory and walks it once from front to back, so each field has to be
 * taken or skipped in file order. The cursor class checks the bytes left before it moves, and a
 * short file ends in an exception rather than a partial result. Tracks add to one shared result,
 * while their notes still sounding are tracked separately for each track. Sorting waits until the
 * last track is read, because open notes are remembered by their index in the shared list.
 */
#include "support/session/exportednotes.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace qv::test {
namespace {

class MidiBytes {
 public:
  explicit MidiBytes(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}

  [[nodiscard]] bool AtEnd(std::size_t end) const { return at_ >= end; }
  [[nodiscard]] std::size_t Position() const { return at_; }
  void Skip(std::size_t count) {
    Need(count);
    at_ += count;
  }
  unsigned Byte() {
    Need(1);
    return bytes_[at_++];
  }
  // Big-endian, as MIDI stores its numbers: the bytes 07 A1 20 give 500000.
  unsigned long Fixed(int count) {
    unsigned long value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | Byte();
    return value;
  }
  // Seven bits a byte, highest first, with the top bit set on each byte but the last: 81 48 gives
  // 1 * 128 + 72 = 200.
  unsigned long Variable() {
    unsigned long value = 0;
    for (int i = 0; i < 4; ++i) {
      const unsigned byte = Byte();
      value = (value << 7) | (byte & 0x7F);
      if ((byte & 0x80) == 0) return value;
    }
    throw std::runtime_error("a variable-length number runs past four bytes");
  }
  std::string Tag() {
    Need(4);
    std::string tag(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                    bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + 4));
    at_ += 4;
    return tag;
  }

 private:
  void Need(std::size_t count) const {
    if (at_ + count > bytes_.size()) throw std::runtime_error("the MIDI file is cut short");
  }
  std::vector<unsigned char> bytes_;
  std::size_t at_ = 0;
};

using OpenNotes = std::map<std::pair<int, int>, std::deque<std::size_t>>;

constexpr unsigned kTempoMeta = 0x51;

void ReadTrack(MidiBytes& in, std::size_t end, ExportedNotes& read) {
  std::vector<ExportedNote>& notes = read.notes;
  // Indices, not pointers, because the note list may move its elements as it grows. The queue ends
  // the oldest note first when a key is struck again before its release.
  OpenNotes open;
  long time = 0;
  unsigned status = 0;
  while (!in.AtEnd(end)) {
    // Each event stores the time since the one before, so this sum must run for skipped events
    // too.
    time += static_cast<long>(in.Variable());
    unsigned first = in.Byte();
    // A byte below 0x80 is already data: the event reuses the last status (running status).
    if (first >= 0x80) {
      status = first;
      if (status == 0xFF) {
        const unsigned type = in.Byte();
        const auto length = in.Variable();
        if (type == kTempoMeta && length == 3) {
          read.tempos.push_back({time, static_cast<long>(in.Fixed(3))});
        } else {
          in.Skip(length);
        }
        continue;
      }
      if (status == 0xF0 || status == 0xF7) {
        in.Skip(in.Variable());
        continue;
      }
      first = in.Byte();
    }
    const unsigned kind = status & 0xF0;
    const int channel = static_cast<int>(status & 0x0F);
    // Program change and channel pressure carry one data byte, already taken; reading a second
    // would eat the next event's time.
    if (kind == 0xC0 || kind == 0xD0) continue;
    const unsigned second = in.Byte();
    const std::pair<int, int> slot{channel, static_cast<int>(first)};
    if (kind == 0x90 && second > 0) {
      open[slot].push_back(notes.size());
      // The length stays -1 unless a later note-off fills it in.
      notes.push_back({time, slot.second, -1, static_cast<int>(second), channel});
    } else if (kind == 0x80 || kind == 0x90) {
      auto& waiting = open[slot];
      if (waiting.empty()) continue;
      notes[waiting.front()].length = time - notes[waiting.front()].onset;
      waiting.pop_front();
    }
  }
}

}  // namespace

void PrintTo(const ExportedNote& note, std::ostream* out) {
  *out << "{onset " << note.onset << ", key " << note.key << ", length " << note.length
       << ", velocity " << note.velocity << ", channel " << note.channel << "}";
}

void PrintTo(const ExportedTempo& tempo, std::ostream* out) {
  *out << "{tick " << tempo.tick << ", " << tempo.microseconds << " us per crotchet}";
}

ExportedNotes ReadExportedNotes(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) throw std::runtime_error("cannot read " + file.string());
  MidiBytes in(std::vector<unsigned char>(std::istreambuf_iterator<char>(stream), {}));
  if (in.Tag() != "MThd") throw std::runtime_error(file.string() + " is not a MIDI file");
  const auto headerLength = in.Fixed(4);
  in.Skip(2);
  const auto tracks = in.Fixed(2);
  ExportedNotes read;
  read.ticksPerCrotchet = static_cast<int>(in.Fixed(2));
  // Six header bytes are read by now, so a header of length 6 skips nothing here and a longer one
  // loses its extra bytes.
  in.Skip(headerLength - 6);
  for (unsigned long track = 0; track < tracks; ++track) {
    const std::string tag = in.Tag();
    const auto length = in.Fixed(4);
    const std::size_t end = in.Position() + length;
    if (tag == "MTrk") {
      ReadTrack(in, end, read);
    } else {
      // Chunks of other kinds are stepped over, though they count towards the number of tracks.
      in.Skip(length);
    }
  }
  std::ranges::sort(read.notes, [](const ExportedNote& a, const ExportedNote& b) {
    return std::pair{a.onset, a.key} < std::pair{b.onset, b.key};
  });
  // Stable, so tempos at the same tick keep the order in which they were read.
  std::ranges::stable_sort(read.tempos, {}, &ExportedTempo::tick);
  return read;
}

}  // namespace qv::test
