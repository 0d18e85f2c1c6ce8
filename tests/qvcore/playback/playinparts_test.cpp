// A play writes its first part of the block at Start and the rest part by part while it plays:
// what it sends must be exactly the block written whole (the factory's conversion of every
// object, sorted), on real files with many tempo changes, objects that sound before or after
// their written tick, a play range and metronome clicks; and a stop, a pause or a new start in
// the middle of the writing leaves no note sounding and no part of the old pass behind.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "paths/testpaths.h"
#include "platform/midi/fakemidisystem.h"
#include "playbackfixture.h"
#include "qvcore/io/midifilereader.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/playback/eventproxyfactory.h"
#include "qvcore/playback/metronomeclicksource.h"
#include "qvcore/playback/playblock.h"
#include "qvcore/playback/player.h"
#include "qvcore/playback/playerbundle.h"
#include "qvcore/playback/playtimer.h"
#include "qvcore/playback/sharedmidiouthandle.h"
#include "qvcore/playback/tracklisteventgrabber.h"
#include "qvcore/symbols/timebeatconverter.h"
#include "support/fakedisplaylist.h"

namespace qv::test {
namespace {

using Lines = std::vector<std::string>;
constexpr const char* kConcerto = "tonejs-midi/bartok/concerto_for_orchestra_1.mid";
constexpr const char* kSerenade = "music21/k525MIDIMvt1.mid";

class PlayInPartsTest : public PlaybackFixture {
 protected:
  PlayInPartsTest() { context.displayList = &displayList; }

  void Load(const char* file) {
    std::ifstream in(MidiDataDir() / file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    MidiFileReader reader(&context, "Quavermint Solo");
    const auto read = reader.LoadBytes(
        std::move(bytes), file,
        [this] {
          ResetSong();
          return std::static_pointer_cast<ISong>(song);
        },
        0, nullptr);
    ASSERT_TRUE(read.song) << file;
  }

  // Every fifth playable object sounds 37 ticks before its written tick, every seventh 23
  // after it.
  void ShiftSome() {
    int count = 0;
    for (const auto& [key, element] : song->GetNoteList()) {
      auto* object = dynamic_cast<MusicObjectImpl*>(element.get());
      if (object == nullptr || !object->IsPlayable()) continue;
      ++count;
      if (count % 5 == 0) object->SetPlayTickOffset(-37);
      if (count % 7 == 0) object->SetPlayTickOffset(23);
    }
  }

  std::shared_ptr<play::SharedMidiOutHandle> Output(std::uint32_t number) {
    auto output = system.OpenOutput(number);
    EXPECT_TRUE(output.has_value());
    return std::make_shared<play::SharedMidiOutHandle>(number, std::move(*output));
  }

  std::string Line(const PlayEvent& event) const {
    const char* device = event.device == &playOutput->Device() ? "play" : "metro";
    return event.payload
               ? fmt::format("{} {} {:02x}", event.timeMs, device, fmt::join(*event.payload, " "))
               : fmt::format("{} {} {:06x}", event.timeMs, device, event.message);
  }

  // The block written whole: the track set-up, then every object of the range merged with
  // the clicks as the player merges them, converted and sorted by the factory in one go.
  Lines WholeBlock(Tick from, Tick to, bool withClicks) {
    MetronomeClickSource clicks(&context);
    clicks.Configure(*config, false);
    TrackListEventGrabber grabber(&song->GetNoteList());
    TimeBeatConverter converter(&context, &song->GetGlobalsList(), from);
    EventProxyFactory factory(&context, song, from, to);
    using Object = EventProxyFactory::Object;
    const auto next = [&](const Object& previous) -> Object {
      Object click = withClicks ? clicks.Peek(from, to) : nullptr;
      Object object = grabber.Peek(previous, from, to);
      if (object && (!click || click->GetSoundingTick() >= object->GetSoundingTick())) {
        return grabber.GetEvents(previous, from, to);
      }
      return click ? clicks.Take(from, to) : nullptr;
    };
    auto proxies = factory.WriteTrackSetup(nullptr);
    const auto timed = factory.WriteBlock(converter, -converter.GetTime(from, false), next);
    proxies.insert(proxies.end(), timed.begin(), timed.end());
    Lines lines;
    for (const auto& proxy : proxies) {
      lines.push_back(
          Line(MakePlayEvent(proxy, &playOutput->Device(), &metronomeOutput->Device())));
    }
    return lines;
  }

  void Start(Tick from, Tick to, MetronomeClickSource* clicks = nullptr) {
    player->Start(&context, std::make_shared<TrackListEventGrabber>(&song->GetNoteList()),
                  playOutput, metronomeOutput, 20, from, to, nullptr, true, false, clicks);
  }

  // Lines of the events of the block from the given one on, under the tick lock as the tick
  // handler reads them.
  Lines BlockLines(std::size_t from = 0) {
    Lines lines;
    const PlayBlock* block = player->GetBlock();
    if (block == nullptr) return lines;
    for (std::size_t i = from; i < block->events.size(); ++i) {
      lines.push_back(Line(block->events[i]));
    }
    return lines;
  }

  [[nodiscard]] bool BlockComplete() {
    const PlayBlock* block = player->GetBlock();
    return block != nullptr && block->complete;
  }

  FakeDisplayList displayList;
  midi::FakeMidiSystem system{{{"Synth", 2}, {"Port", 1}}, {}};
  std::shared_ptr<play::SharedMidiOutHandle> playOutput = Output(0);
  std::shared_ptr<play::SharedMidiOutHandle> metronomeOutput = Output(1);
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
  std::shared_ptr<Player> player = std::make_shared<Player>(sink);
};

TEST_F(PlayInPartsTest, ThePartsTogetherAreTheBlockWrittenWhole) {
  struct Case {
    const char* name;
    const char* file;
    Tick from;
    Tick to;
    bool shifted;
    bool clicks;
  };
  const Case cases[] = {
      {"whole concerto", kConcerto, 0, 0, false, false},
      {"concerto, objects shifted, a range", kConcerto, 24'000, 150'000, true, false},
      {"concerto from the middle, shifted, with clicks", kConcerto, 61'000, 0, true, true},
      {"serenade, shifted, with clicks", kSerenade, 0, 0, true, true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Load(row.file);
    if (row.shifted) ShiftSome();
    const Lines whole = WholeBlock(row.from, row.to, row.clicks);
    MetronomeClickSource clicks(&context);
    clicks.Configure(*config, false);
    Start(row.from, row.to, row.clicks ? &clicks : nullptr);
    // A part was left for later, or the case shows nothing.
    EXPECT_FALSE(BlockComplete());
    int parts = 0;
    while (player->WriteNextPart()) ++parts;
    EXPECT_GT(parts, 0);
    EXPECT_TRUE(BlockComplete());
    EXPECT_EQ(BlockLines(), whole);
    player->Stop();
  }
}

// Each started note has been ended: a note-on of a key and channel is followed, later in the
// lines, by a note-off of it.
void ExpectEveryNoteEnded(const Lines& sent) {
  std::map<std::string, int> sounding;
  for (const auto& line : sent) {
    // "short <time> <data2 data1 status>[ text]"
    if (line.rfind("short ", 0) != 0) continue;
    const std::string message = line.substr(line.find(' ', 6) + 1, 6);
    const std::string keyAndChannel = message.substr(2, 2) + message.substr(5, 1);
    if (message[4] == '9' && message.substr(0, 2) != "00") ++sounding[keyAndChannel];
    if (message[4] == '8') sounding[keyAndChannel] = 0;
  }
  for (const auto& [keyAndChannel, count] : sounding) {
    EXPECT_EQ(count, 0) << "key and channel " << keyAndChannel << " still sound";
  }
}

// Sends what the tick handler sends in the first elapsed milliseconds.
void PlayFor(IMidiEventPlayer& sink, const std::shared_ptr<Player>& player, int ms) {
  for (int elapsed = 0; elapsed < ms; elapsed += 20) PlayTimer::OnTimer(sink, player, nullptr);
}

TEST_F(PlayInPartsTest, StopInTheMiddleOfTheWritingEndsEveryNoteAndAReplayStartsAfresh) {
  Load(kConcerto);
  ShiftSome();
  const Lines whole = WholeBlock(0, 0, false);
  Start(0, 0);
  // To the end of what the first part made final: notes sound whose note-offs still wait
  // for later objects.
  while (!player->GetBlock()->AtEnd()) PlayTimer::OnTimer(*sink, player, nullptr);
  ASSERT_FALSE(BlockComplete());
  player->Stop();
  ExpectEveryNoteEnded(sink->TakeLines());
  // Play again: the new pass owes nothing to the abandoned one.
  Start(0, 0);
  while (player->WriteNextPart()) {
  }
  EXPECT_EQ(BlockLines(), whole);
  player->Stop();
}

TEST_F(PlayInPartsTest, PauseInTheMiddleOfTheWritingWritesTheRestSoPlayingResumes) {
  Load(kConcerto);
  const Lines whole = WholeBlock(0, 0, false);
  Start(0, 0);
  PlayFor(*sink, player, 600);
  ASSERT_FALSE(BlockComplete());
  player->SendPendingNoteOffs();
  EXPECT_TRUE(BlockComplete());
  EXPECT_FALSE(player->WriteNextPart());
  EXPECT_EQ(BlockLines(), whole);
  ExpectEveryNoteEnded(sink->TakeLines());
  player->Stop();
}

// The real play timer sends while this thread writes the parts, as the window thread does:
// the messages go out in the block's order and the play ends only after the last part.
TEST_F(PlayInPartsTest, TheTimerSendsWhileThePartsAreWritten) {
  Load(kConcerto);
  const Lines whole = WholeBlock(0, 0, false);
  Start(0, 0);
  // The timer's clock moves on 400 ms at every reading, never past the last message written:
  // each call plays what was written since, none of it so late as to be left out, and the
  // timer keeps catching up with the writing. Read on this thread before the timer's thread
  // starts, then on that thread under the tick lock.
  PlayTimer::Clock::time_point now;
  const auto clock = [this, &now] {
    auto next = now + std::chrono::milliseconds{400};
    const PlayBlock* block = player->GetBlock();
    if (block != nullptr && !block->complete && !block->events.empty()) {
      next = std::min(next, PlayTimer::Clock::time_point{
                                std::chrono::milliseconds{block->events.back().timeMs}});
    }
    return now = std::max(now, next);
  };
  PlayerBundle bundle({std::make_shared<PlayTimer>(0, false, 0, 1, 0, clock), player, sink});
  ASSERT_TRUE(bundle.Get().timer->Start(&bundle));
  while (player->WriteNextPart()) std::this_thread::yield();
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!player->IsFinished() && std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  bundle.Get().timer->Stop();
  ASSERT_TRUE(player->IsFinished());
  Lines sent;
  for (const auto& line : sink->TakeLines()) {
    if (line.rfind("short ", 0) == 0 || line.rfind("long ", 0) == 0) sent.push_back(line);
  }
  ASSERT_EQ(sent.size(), whole.size());
  const Lines block = BlockLines();
  for (std::size_t i = 0; i < sent.size(); ++i) {
    // "short <time> <message>" against "<time> <device> <message>".
    const auto time = block[i].substr(0, block[i].find(' '));
    const auto message = block[i].substr(block[i].rfind(' ') + 1);
    ASSERT_NE(sent[i].find(" " + time + " "), std::string::npos) << i;
    ASSERT_NE(sent[i].find(message), std::string::npos) << i;
  }
  EXPECT_EQ(block, whole);
  player->Stop();
}

}  // namespace
}  // namespace qv::test
