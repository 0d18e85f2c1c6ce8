// A note sounds what a reader of its stave reads, in playback (from any start) and in a MIDI
// export alike: its own accidental, else the one its stave shows earlier in its bar, whichever
// track shows it, else its stave's key; never another stave's accidental, one struck with it
// or one hidden. A tied note sounds its chain's key, and the accidental it shows holds on.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "midiexportfixture.h"
#include "qvcore/io/midifilewriter.h"
#include "qvcore/model/timebeatconverter.h"
#include "qvcore/playback/eventproxyfactory.h"
#include "qvcore/playback/tracklisteventgrabber.h"
#include "support/writtensong.h"

namespace qv::test::stavereading {
namespace {

using namespace accidental;

constexpr Tick kQuaver = 120;
constexpr Tick kBar = 720;  // 6/8
constexpr std::int32_t kFMajor = 7;
constexpr std::int32_t kBFlatMajor = 6;
// Steps: 35 is middle C.
constexpr int kC = 35;
constexpr int kE = 37;
constexpr int kF = 38;
constexpr int kB = 41;

// A note as written: stave (0 voice, 1 right hand, 2 left hand), track (0 the song's, 1 a
// second one), tick, step, accidental, shown or hidden, tied from the note written before.
struct Written {
  int stave = 1;
  int track = 0;
  Tick tick = 0;
  int step = kC;
  AccidentalCode accidental = kFromKey;
  bool shown = true;
  bool tied = false;
  Tick length = kQuaver;
};

class StaveReadingTest : public MidiExportFixture {
 protected:
  // Voice and piano in 6/8: F major, B flat major from bar 3, on every stave.
  std::shared_ptr<ISong> Write(const std::vector<Written>& notes) {
    WrittenSong written(context, Factory()());
    written.AddTimeSig(0, 6, 8);
    const std::vector tracks{written.AddTrack("Song", 0), written.AddTrack("Descant", 1)};
    const std::vector staves{written.AddStave("Voice", WrittenSong::kTrebleClef),
                             written.AddStave("Right", WrittenSong::kTrebleClef),
                             written.AddStave("Left", WrittenSong::kBassClef)};
    for (const auto& stave : staves) {
      written.AddKeySig(stave, 0, kFMajor);
      written.AddKeySig(stave, 2 * kBar, kBFlatMajor);
    }
    std::shared_ptr<Note> last;
    for (const Written& note : notes) {
      auto made = written.AddNote(tracks.at(note.track), staves.at(note.stave), note.tick,
                                  note.step, note.length, note.accidental, note.shown);
      if (note.tied) WrittenSong::Tie(last, made);
      last = std::move(made);
    }
    return written.Song();
  }

  // The keys the player strikes from the tick on, in time order (keys rising at one time).
  std::vector<int> Played(const std::shared_ptr<ISong>& song, Tick from) {
    TimeBeatConverter converter(&context, &song->GetGlobalsList(), from);
    EventProxyFactory factory(&context, song, from, 0);
    TrackListEventGrabber grabber(&song->GetNoteList());
    const auto proxies =
        factory.WriteBlock(converter, 0, [&](const EventProxyFactory::Object& previous) {
          return grabber.GetEvents(previous, from, 0);
        });
    std::vector<std::pair<std::int32_t, int>> struck;
    for (const auto& proxy : proxies) {
      if ((proxy.bytes[0] & 0xF0) == 0x90 && proxy.bytes[2] > 0) {
        struck.emplace_back(proxy.timeMs, proxy.bytes[1]);
      }
    }
    return KeysOf(std::move(struck));
  }

  // The keys of the song's MIDI export, in time order.
  std::vector<int> Exported(const std::shared_ptr<ISong>& song) {
    const auto path = folder.path / "reading.mid";
    EXPECT_TRUE(
        MidiFileWriter(&context, "Quavermint Solo").SaveFile(song, path, 0, 0, true, nullptr));
    std::vector<std::pair<std::int32_t, int>> struck;
    for (const auto& note : MiniReader(ReadMidiFileBytes(path)).Read().notes) {
      struck.emplace_back(static_cast<std::int32_t>(note.onset), note.key);
    }
    return KeysOf(std::move(struck));
  }

  static std::vector<int> KeysOf(std::vector<std::pair<std::int32_t, int>> struck) {
    std::ranges::sort(struck);
    std::vector<int> keys;
    for (const auto& [time, key] : struck) keys.push_back(key);
    return keys;
  }
};

TEST_F(StaveReadingTest, EveryNoteSoundsWhatItsStaveReads) {
  struct Row {
    const char* name;
    std::vector<Written> notes;
    std::vector<int> keys;
    Tick from = 0;  // where the player starts; the export is heard only for a start at 0
  };
  const Row rows[] = {
      {"a natural on the voice leaves the right hand's B its key's B flat",
       {{.stave = 0, .tick = 0, .step = kB, .accidental = kNatural, .length = 3 * kQuaver},
        {.stave = 1, .tick = 3 * kQuaver, .step = kB}},
       {71, 70}},
      {"the same after the key change, with E",
       {{.stave = 0, .tick = 2 * kBar, .step = kE, .accidental = kNatural},
        {.stave = 1, .tick = 2 * kBar + kQuaver, .step = kE}},
       {64, 63}},
      {"a sharp of another track on the stave holds for the bar",
       {{.track = 1, .tick = 0, .step = kF, .accidental = kSharp},
        {.track = 0, .tick = kQuaver, .step = kF},
        {.track = 0, .tick = kBar, .step = kF}},
       {66, 66, 65}},
      {"a note struck with a sharp does not take it",
       {{.track = 1, .tick = 0, .step = kF, .accidental = kSharp},
        {.track = 0, .tick = 0, .step = kF}},
       {65, 66}},
      {"a hidden sharp holds nothing",
       {{.tick = 0, .step = kF, .accidental = kSharp, .shown = false},
        {.tick = kQuaver, .step = kF}},
       {66, 65}},
      {"a sharp shown on a tied note of the next bar holds on",
       {{.tick = 3 * kQuaver, .step = kC, .accidental = kSharp, .length = 3 * kQuaver},
        {.tick = kBar, .step = kC, .accidental = kSharp, .tied = true},
        {.tick = kBar + 3 * kQuaver, .step = kC}},
       {61, 61}},
      {"played from after a sharp, the sharp holds",
       {{.tick = 0, .step = kF, .accidental = kSharp}, {.tick = 3 * kQuaver, .step = kF}},
       {66},
       3 * kQuaver},
      {"played from inside a chain tied from the bar before, the chain's key",
       {{.tick = 3 * kQuaver, .step = kC, .accidental = kSharp, .length = 3 * kQuaver},
        {.tick = kBar, .step = kC, .tied = true}},
       {61},
       kBar},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto song = Write(row.notes);
    EXPECT_EQ(Played(song, row.from), row.keys);
    if (row.from == 0) {
      EXPECT_EQ(Exported(song), row.keys);
    }
  }
}

}  // namespace
}  // namespace qv::test::stavereading
