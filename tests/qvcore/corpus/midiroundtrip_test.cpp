// Every file of the shared MIDI test data that the import accepts, one test case (and time
// limit) each: imported, exported, imported again and exported again, it keeps every note's key,
// channel, onset and duration, what each channel starts with and the tempo changes; playback of
// the import strikes the same keys on the same channels and ends every note it starts. The
// reference is the test's own minimal reading of the original file, not the import.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>
#include <unistd.h>

#include "qvcore/io/midi/midireaderfixture.h"
#include "qvcore/io/midifilewriter.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/timebeatconverter.h"
#include "qvcore/playback/eventproxyfactory.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr long kCrotchet = 240;

fs::path MidiData() { return fs::path(QV_SOURCE_DIR) / ".." / "shared" / "testdata" / "midi"; }

std::vector<std::string> MidiFiles() {
  std::vector<std::string> files;
  if (!fs::exists(MidiData())) return files;
  for (const auto& entry : fs::recursive_directory_iterator(MidiData())) {
    const auto extension = entry.path().extension().string();
    if (entry.is_regular_file() &&
        (extension == ".mid" || extension == ".midi" || extension == ".rmi" || extension == ".kar")) {
      files.push_back(fs::relative(entry.path(), MidiData()).string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), {});
}

// A note as the file sounds it, in ticks of 240 a crotchet.
struct FileNote {
  long onset = 0;
  long duration = 0;
  int key = 0;
  int channel = 0;
  auto operator<=>(const FileNote&) const = default;
};

// The program and channel volume (-1: none given) in force at a channel's first note.
struct ChannelStart {
  int program = 0;
  int volume = -1;
  bool operator==(const ChannelStart&) const = default;
  friend void PrintTo(const ChannelStart& start, std::ostream* out) {
    *out << "program " << start.program << " volume " << start.volume;
  }
};

struct Reading {
  std::vector<FileNote> notes;  // sorted
  std::map<int, ChannelStart> starts;
  std::vector<std::pair<long, long>> tempos;  // (tick, microseconds a crotchet) where it changes
};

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

// The test's own reading of a standard MIDI file: running status, meta and system-exclusive
// events skipped over, chunks of other kinds passed by, a chunk that breaks off read up to the
// break. Note-ons of velocity 0 and note-offs end the earliest open note of their key and
// channel in the same chunk; notes never ended are left out.
class MiniReader {
 public:
  explicit MiniReader(Bytes bytes) : bytes_(std::move(bytes)) {}

  Reading Read() {
    const Bytes riff{'R', 'I', 'F', 'F'};
    const Bytes header{'M', 'T', 'h', 'd'};
    if (std::equal(riff.begin(), riff.end(), bytes_.begin(), bytes_.begin() + std::min<long>(4, Size()))) {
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
      if (bytes_[at] == 'M' && bytes_[at + 1] == 'T' && bytes_[at + 2] == 'r' && bytes_[at + 3] == 'k') {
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
  [[nodiscard]] long Size() const { return static_cast<long>(bytes_.size()); }
  [[nodiscard]] long U16(long at) const { return (long{bytes_[at]} << 8) | bytes_[at + 1]; }
  [[nodiscard]] long U32(long at) const { return (U16(at) << 16) | U16(at + 2); }
  static double Division(long division) {
    if ((division & 0x8000) == 0) return static_cast<double>(division);
    const int frames = -static_cast<std::int8_t>(division >> 8);
    return std::lround((frames == 29 ? 29.97 : frames) * (division & 0xFF) / 2.0);
  }
  [[nodiscard]] long Scaled(long tick) const { return std::lround(static_cast<double>(tick) * scale_); }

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
      events.push_back({tick, chunk, order++, status, bytes_[p] & 0x7F, size == 2 ? bytes_[p + 1] & 0x7F : 0, 0});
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
    std::map<int, std::pair<std::size_t, ChannelStart>> first;  // by the merged order of the note-on
    std::size_t merged = 0;
    for (const auto& event : events) {
      ++merged;
      if (event.status == 0xFF) {
        const long tick = Scaled(event.tick);
        if (!reading.tempos.empty() && reading.tempos.back().first == tick) reading.tempos.pop_back();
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
        list.push_back({event.tick, now[channel], merged});
      } else if (!list.empty()) {
        const Open start = list.front();
        list.erase(list.begin());
        reading.notes.push_back({Scaled(start.tick), Scaled(event.tick) - Scaled(start.tick), event.data1, channel});
        const auto known = first.find(channel);
        if (known == first.end() || start.order < known->second.first) first[channel] = {start.order, start.start};
      }
    }
    std::sort(reading.notes.begin(), reading.notes.end());
    for (const auto& [channel, start] : first) reading.starts[channel] = start.second;
  }

  Bytes bytes_;
  double scale_ = 1.0;
};

// What playback of a song strikes: (key, channel) of every note-on, sorted; whether every
// note-off follows a note-on of its key and channel and none is left sounding; and what each
// channel starts with.
struct Playing {
  std::vector<std::pair<int, int>> struck;
  bool balanced = true;
  std::map<int, ChannelStart> starts;
};

class MidiRoundTrip : public MidiReaderFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    if (!fs::exists(MidiData())) GTEST_SKIP() << "no MIDI test data at " << MidiData();
    LoadConfig("[Limits]\nLowestPitch = 0\nHighestPitch = 180\n");
  }

  std::shared_ptr<ISong> Import(const fs::path& path) {
    MidiFileReader fresh(&context, "Quavermint Solo");
    return std::get<0>(fresh.LoadFile(path, Factory(), 0, 0, false, nullptr));
  }

  Reading Export(const std::shared_ptr<ISong>& song, const fs::path& path) {
    MidiFileWriter writer(&context, "Quavermint Solo");
    EXPECT_TRUE(writer.SaveFile(song, path, 0, 0, true, nullptr));
    return MiniReader(ReadBytes(path)).Read();
  }

  Playing Play(const std::shared_ptr<ISong>& song) {
    TimeBeatConverter converter(&context, &song->GetGlobalsList(), 0);
    EventProxyFactory factory(&context, song, song->GetStaves().size(), 0, 0);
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
    Playing playing;
    std::map<int, ChannelStart> now;
    std::map<std::pair<int, int>, int> sounding;
    for (const auto& proxy : block) {
      const int channel = proxy.bytes[0] & 0x0F;
      const int kind = proxy.bytes[0] & 0xF0;
      if (kind == 0xC0) now[channel].program = proxy.bytes[1];
      if (kind == 0xB0 && proxy.bytes[1] == 7) now[channel].volume = proxy.bytes[2];
      if (kind == 0x90) {
        playing.struck.emplace_back(proxy.bytes[1], channel);
        playing.starts.try_emplace(channel, now[channel]);
        ++sounding[{proxy.bytes[1], channel}];
      }
      if (kind == 0x80 && --sounding[{proxy.bytes[1], channel}] < 0) playing.balanced = false;
    }
    for (const auto& [key, count] : sounding) playing.balanced = playing.balanced && count == 0;
    std::sort(playing.struck.begin(), playing.struck.end());
    return playing;
  }
};

// Channel starts compared where the file gives a volume; without one the import's default stands.
void ExpectSameStarts(const std::map<int, ChannelStart>& file, std::map<int, ChannelStart> heard, const char* where) {
  for (auto& [channel, start] : heard) {
    const auto given = file.find(channel);
    if (given != file.end() && given->second.volume < 0) start.volume = -1;
  }
  EXPECT_EQ(heard, file) << where;
}

void ExpectSameNotes(const std::vector<FileNote>& file, const std::vector<FileNote>& heard, const char* where) {
  ASSERT_EQ(heard.size(), file.size()) << where;
  const auto differs = std::mismatch(heard.begin(), heard.end(), file.begin());
  EXPECT_TRUE(differs.first == heard.end())
      << where << ": first difference at note " << (differs.first - heard.begin()) << ": key "
      << differs.first->key << " channel " << differs.first->channel << " at " << differs.first->onset << " for "
      << differs.first->duration << ", in the file key " << differs.second->key << " channel "
      << differs.second->channel << " at " << differs.second->onset << " for " << differs.second->duration;
}

TEST_P(MidiRoundTrip, ExportAndReimportKeepWhatSounds) {
  const fs::path original = MidiData() / GetParam();
  const Reading file = MiniReader(ReadBytes(original)).Read();
  if (file.notes.empty()) GTEST_SKIP() << "no notes";
  const auto song = Import(original);
  if (!song) GTEST_SKIP() << "the import refuses the file";
  const fs::path first = fs::path(::testing::TempDir()) / fmt::format("roundtrip-{}-1.mid", ::getpid());
  const fs::path second = fs::path(::testing::TempDir()) / fmt::format("roundtrip-{}-2.mid", ::getpid());

  const Playing played = Play(song);
  std::vector<std::pair<int, int>> struck;
  for (const auto& note : file.notes) struck.emplace_back(note.key, note.channel);
  std::sort(struck.begin(), struck.end());
  EXPECT_EQ(played.struck, struck) << "playback";
  EXPECT_TRUE(played.balanced) << "playback leaves a note sounding";
  ExpectSameStarts(file.starts, played.starts, "playback");

  const Reading exported = Export(song, first);
  ExpectSameNotes(file.notes, exported.notes, "export");
  ExpectSameStarts(file.starts, exported.starts, "export");
  EXPECT_EQ(exported.tempos, file.tempos) << "export";

  const auto again = Import(first);
  ASSERT_TRUE(again) << "the export is refused";
  const Reading reexported = Export(again, second);
  ExpectSameNotes(file.notes, reexported.notes, "export of the reimport");
  ExpectSameStarts(file.starts, reexported.starts, "export of the reimport");
  EXPECT_EQ(reexported.tempos, file.tempos) << "export of the reimport";
  fs::remove(first);
  fs::remove(second);
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(MidiRoundTrip);
INSTANTIATE_TEST_SUITE_P(Files, MidiRoundTrip, ::testing::ValuesIn(MidiFiles()), [](const auto& info) {
  std::string name = info.param;
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
});

}  // namespace
}  // namespace qv::test
