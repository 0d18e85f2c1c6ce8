#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/midi/fakemidisystem.h"
#include "playbackfixture.h"
#include "qvcore/playback/eventproxyfactory.h"
#include "qvcore/playback/metronomeclicksource.h"
#include "qvcore/playback/playblock.h"
#include "qvcore/playback/player.h"
#include "qvcore/playback/sharedmidiouthandle.h"
#include "qvcore/playback/tracklisteventgrabber.h"
#include "qvcore/symbols/keysig.h"

namespace qv::test {
namespace {

using Lines = std::vector<std::string>;

class EventBlockTest : public PlaybackFixture {
 protected:
  std::shared_ptr<play::SharedMidiOutHandle> Output(std::uint32_t number) {
    auto output = system.OpenOutput(number);
    EXPECT_TRUE(output.has_value());
    return std::make_shared<play::SharedMidiOutHandle>(number, std::move(*output));
  }

  // Starts the player over the whole song and returns its block as "time device message"
  // lines: the device "play" or "metro", the message as six hex digits (data 2, data 1,
  // status) or the system-exclusive bytes.
  Lines Block(Tick startTick, Tick endTick, const Filter* filter = nullptr,
              MetronomeClickSource* clicks = nullptr) {
    player.Start(&context, std::make_shared<TrackListEventGrabber>(&song->GetNoteList()),
                 playOutput, metronomeOutput, 20, startTick, endTick, filter, true, false, clicks);
    Lines lines;
    const PlayBlock* block = player.GetBlock();
    if (block == nullptr) return lines;
    for (const PlayEvent& event : block->events) {
      const char* device = event.device == &playOutput->Device()        ? "play"
                           : event.device == &metronomeOutput->Device() ? "metro"
                                                                        : "none";
      lines.push_back(
          event.payload
              ? fmt::format("{} {} {:02x}", event.timeMs, device, fmt::join(*event.payload, " "))
              : fmt::format("{} {} {:06x}", event.timeMs, device, event.message));
    }
    player.Stop();
    return lines;
  }

  midi::FakeMidiSystem system{{{"Synth", 2}, {"Port", 1}}, {}};
  std::shared_ptr<play::SharedMidiOutHandle> playOutput = Output(0);
  std::shared_ptr<play::SharedMidiOutHandle> metronomeOutput = Output(1);
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
  Player player{sink};
};

// Tempo 120 in 4/4 (a crotchet of 240 ticks is 500 ms), tempo 60 from tick 960.
class SmallSongTest : public EventBlockTest {
 protected:
  SmallSongTest() {
    const auto piano = AddTrack("Piano", 0, 5, 100);
    const auto bass = AddTrack("Bass", 1, 40, 80);
    const auto hidden = AddTrack("Hidden", 2, 0, 100, false);
    AddTrack("Empty", 3, 0);
    const auto upper = AddStave("Upper", 0);
    const auto lower = AddStave("Lower", 1);
    // Tied within the tolerance (a gap of 1 tick): one sounding note.
    Tie(AddNote(piano, upper, {.tick = 0}), AddNote(piano, upper, {.tick = 241}));
    // A written sharp holds for the bar on that stave and pitch.
    AddNote(bass, lower,
            {.tick = 0, .pitch = 38, .duration = 120, .accidental = accidental::kSharp});
    AddNote(bass, lower, {.tick = 240, .pitch = 38, .duration = 120});
    AddNote(hidden, upper, {.tick = 0, .pitch = 40});
    AddSysEx(piano, upper, 480, {0x7E, 0x7F, 0x09, 0x01, 0xF7});
    AddController(bass, lower, 480, 255, {64, 127});
    // Tied across a gap of 3 ticks: two notes.
    Tie(AddNote(piano, upper, {.tick = 960, .pitch = 36}),
        AddNote(piano, upper, {.tick = 1203, .pitch = 36}));
    AddNote(bass, lower, {.tick = 960, .pitch = 38, .duration = 120});
    AddTempo(960, 60);
  }
};

TEST_F(SmallSongTest, TheWholeSongBecomesTimedMessagesAfterTheTrackSetUp) {
  const Lines expected{
      // Set-up of the visible tracks that hold something to play.
      "0 play 0000c0", "0 play 6407b0", "0 play 0000c1", "0 play 5007b1",
      // The patch (65535: the track's) before the first notes, whose velocities the set-up sent;
      // note-ons last.
      "0 play 0005c0", "0 play 0028c1", "0 play 603c90", "0 play 604291", "250 play 004281",
      "500 play 604291",  // the sharp still holds
      "750 play 004281",
      // The tied note ends with its second note; note-offs go first at one instant.
      "1000 play 003c80", "1000 play f0 7e 7f 09 01 f7", "1000 play 7f40b1", "2000 play 603e90",
      "2000 play 604191",  // the next bar: the sharp is gone
      "2500 play 004181",  // tempo 60 from here
      "3000 play 003e80", "3012 play 603e90", "4012 play 003e80"};
  EXPECT_EQ(Block(0, 0), expected);
}

TEST_F(SmallSongTest, TimesCountFromTheStartTickAndTheWindowEndsBeforeTheEndTick) {
  const Lines expected{"0 play 0000c0",   "0 play 6407b0",
                       "0 play 0000c1",   "0 play 5007b1",
                       "0 play 0028c1",
                       "0 play 604291",  // the sharp written before the window holds
                       "2 play 0005c0",
                       "2 play 603c90",  // the tie's second note alone
                       "250 play 004281", "500 play f0 7e 7f 09 01 f7",
                       "500 play 7f40b1", "502 play 003c80"};
  EXPECT_EQ(Block(240, 960), expected);
}

TEST_F(SmallSongTest, OneChannelForEveryObjectButTheSetUp) {
  flags.channel = 9;
  // The end at tick 240 also cuts the tie chain: the tied note ends with its first note.
  const Lines block = Block(0, 240);
  // The set-up sent the velocities on the tracks' channels, so the notes send them on 9.
  const Lines expected{"0 play 0000c0", "0 play 6407b0", "0 play 0000c1",   "0 play 5007b1",
                       "0 play 6407b9", "0 play 0005c9", "0 play 5007b9",   "0 play 0028c9",
                       "0 play 603c99", "0 play 604299", "250 play 004289", "500 play 003c89"};
  EXPECT_EQ(block, expected);
}

TEST_F(EventBlockTest, MetronomeClicksWithACountInGoToTheMetronomeOutput) {
  const auto piano = AddTrack("Piano", 1, 5);
  AddNote(piano, AddStave("Upper", 0), {.tick = 0, .duration = 480});
  config->SetInt32("Metronome.CountIn", 1);
  MetronomeClickSource clicks(&context);
  clicks.Configure(*config, true);
  // Down clicks: key 50 (0x32) at 60 for 10 ticks; up clicks: key 60 (0x3c) at 40 for 5.
  const Lines expected{
      "0 play 0000c1", "0 play 6407b1", "0 play 0005c1", "0 play 603c91", "0 metro 3c3290",
      "20 metro 003280", "500 metro 283c90", "510 metro 003c80", "1000 play 003c81",
      "1000 metro 283c90", "1010 metro 003c80", "1500 metro 283c90", "1510 metro 003c80",
      // The count-in bar ends and the first bar is clicked again, one bar later.
      "2000 metro 3c3290", "2000 metro 3c3290", "2020 metro 003280", "2020 metro 003280",
      "2500 metro 283c90", "2510 metro 003c80", "3000 metro 283c90", "3010 metro 003c80",
      "3500 metro 283c90", "3510 metro 003c80",
      // With no end given the clicks stop after the first bar's replay.
      "4000 metro 3c3290", "4020 metro 003280"};
  EXPECT_EQ(Block(0, 0, nullptr, &clicks), expected);
}

TEST_F(EventBlockTest, AClickOnTheEndTickSoundsButTheSongStopsBeforeIt) {
  const auto piano = AddTrack("Piano", 1, 0);
  const auto upper = AddStave("Upper", 0);
  AddNote(piano, upper, {.tick = 720, .duration = 240});
  AddNote(piano, upper, {.tick = 960});
  MetronomeClickSource clicks(&context);
  clicks.Configure(*config, false);
  const Lines block = Block(720, 960, nullptr, &clicks);
  const Lines expected{"0 play 0000c1",    "0 play 6407b1",   "0 play 603c91",
                       "0 metro 283c90",   "10 metro 003c80", "500 play 003c81",
                       "500 metro 3c3290", "520 metro 003280"};
  EXPECT_EQ(block, expected);
}

TEST_F(EventBlockTest, OutOfRangeChannelsAndStavesStayInsideTheirTables) {
  const auto piano = AddTrack("Piano", 0, 0);
  AddStave("Upper", 0);
  // A stave numbered past the staves of the song, with D major (two sharps) on it.
  const auto stray = AddStave("Stray", 7);
  song->AddToList(MakeKeySig(&context, song, &notifier, &undo, stray, 0, {10, 0}, 0));
  // Unmasked, channel 33 would turn the note-on into a control change (0x90 | 0x21) and
  // channel 0x4E the controller into a system message (0xB0 | 0x4E).
  AddNote(piano, stray, {.tick = 0, .pitch = 38, .channel = 33});  // F, sharp in the key
  AddController(piano, stray, 0, 0x4E, {1, 2});
  // Channel 1 is not the track's: the track's velocity stays on channel 0.
  const Lines expected{"0 play 0000c0", "0 play 6407b0", "0 play 0201be", "0 play 604291",
                       "500 play 004281"};
  EXPECT_EQ(Block(0, 0), expected);
}

TEST_F(EventBlockTest, APitchPastTheMidiRangeSoundsAsTheNearestKey) {
  const auto piano = AddTrack("Piano", 0, 0);
  const auto upper = AddStave("Upper", 0);
  AddNote(piano, upper, {.tick = 0, .pitch = 76});  // B9, MIDI 131 unclamped
  EXPECT_EQ(Block(0, 0),
            (Lines{"0 play 0000c0", "0 play 6407b0", "0 play 607f90", "500 play 007f80"}));
}

TEST_F(EventBlockTest, EmptySystemExclusiveAndAnEmptyRangeGiveNoTimedMessages) {
  const auto piano = AddTrack("Piano", 0, 0);
  const auto upper = AddStave("Upper", 0);
  AddSysEx(piano, upper, 0, {});
  AddNote(piano, upper, {.tick = 480});
  EXPECT_EQ(Block(0, 240), (Lines{"0 play 0000c0", "0 play 6407b0"}));
}

TEST_F(EventBlockTest, ANoteThatEndsWhereItStartsIsEndedRightAfterItsOwnNoteOn) {
  const auto piano = AddTrack("Piano", 0, 0);
  const auto upper = AddStave("Upper", 0);
  // Middle C three times: no length at 0, a crotchet at 0, no length where the crotchet ends.
  AddNote(piano, upper, {.tick = 0, .duration = 0});
  AddNote(piano, upper, {.tick = 0});
  AddNote(piano, upper, {.tick = 240, .duration = 0});
  const Lines block = Block(0, 0);
  const Lines expected{"0 play 0000c0", "0 play 6407b0",   "0 play 603c90",   "0 play 003c80",
                       "0 play 603c90", "500 play 003c80", "500 play 603c90", "500 play 003c80"};
  EXPECT_EQ(block, expected);
  // Sent in this order, every note-on is ended and nothing sounds at the end.
  int sounding = 0;
  for (const auto& line : block) {
    if (line.ends_with("3c90")) ++sounding;
    if (line.ends_with("3c80")) {
      EXPECT_GT(sounding--, 0) << line;
    }
  }
  EXPECT_EQ(sounding, 0);
}

TEST_F(EventBlockTest, ATrackVelocityIsTheVolumeOfItsOwnChannelOnly) {
  const auto piano = AddTrack("Piano", 0, 0, 100);
  const auto drums = AddTrack("Drums", 9, 0, 80);
  const auto upper = AddStave("Upper", 0);
  // A piano note kept on the drum channel does not turn the drums up to the piano's volume.
  AddNote(drums, upper, {.tick = 0});
  AddNote(piano, upper, {.tick = 240, .channel = 9});
  const Lines expected{"0 play 0000c0", "0 play 6407b0",   "0 play 0000c9",   "0 play 5007b9",
                       "0 play 603c99", "500 play 003c89", "500 play 603c99", "1000 play 003c89"};
  EXPECT_EQ(Block(0, 0), expected);
}

TEST(EventProxySortTest, EqualTimesKeepTheirOrderWithNoteOffsFirstAndNoteOnsLast) {
  std::vector<EventProxy> proxies;
  std::vector<std::uint8_t> expectedSecondBytes;
  // Many controllers at one instant (bank select, programs, volumes) between note-ons and
  // note-offs: an unstable sort of this many elements reorders them.
  for (std::uint8_t i = 0; i < 40; ++i) {
    const std::uint8_t status = i % 5 == 0 ? 0x90 : i % 7 == 0 ? 0x80 : 0xB0;
    proxies.push_back({i % 3 == 0 ? 10 : 0, 0, {status, i, 0, 0}});
  }
  std::vector<EventProxy> expected;
  for (const std::int32_t time : {0, 10}) {
    for (const int rank : {0, 1, 2}) {
      for (const auto& proxy : proxies) {
        const std::uint8_t kind = proxy.bytes[0];
        const int r = kind == 0x80 ? 0 : kind == 0x90 ? 2 : 1;
        if (proxy.timeMs == time && r == rank) expected.push_back(proxy);
      }
    }
  }
  EventProxyFactory::SortByTime(proxies);
  EXPECT_EQ(proxies, expected);
}

}  // namespace
}  // namespace qv::test
