/*
 * Checks the metronome from two sides: which clicks a click source hands out for a tick range, and
 * what a running preview sends to a MIDI output. The source tests take a song and config from the
 * playback fixture, configure a source and draw clicks one at a time. The preview tests install a
 * fake MIDI system globally, start the preview and read back the messages the fake recorded. Since
 * the preview plays while the test goes on, the test polls for note-ons and inspects the whole
 * record only after Stop.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/midi/fakemidisystem.h"
#include "playbackfixture.h"
#include "qvcore/playback/metronomeclicksource.h"
#include "qvcore/playback/metronomepreview.h"
#include "qvcore/playback/mididevicemanager.h"
#include "qvcore/symbols/timesig.h"

namespace qv::test {
namespace {

constexpr int kDownPitch = 50;  // the default Metronome.DownPitch

class MetronomeTest : public PlaybackFixture {
 protected:
  // Every click until the first empty result, as "D<tick>" or "U<tick>"; at most limit.
  static std::vector<std::string> Clicks(MetronomeClickSource& source, Tick start, Tick end,
                                         std::size_t limit = 40) {
    std::vector<std::string> clicks;
    // The limit ends the loop even if the source never runs dry, so surplus clicks fail the
    // comparison instead of hanging the test.
    while (clicks.size() < limit) {
      const auto click = source.Take(start, end);
      if (!click) break;
      clicks.push_back((click->GetPitch() == kDownPitch ? "D" : "U") +
                       std::to_string(click->GetTick()));
    }
    return clicks;
  }
};

// Beats are 240 ticks and bars 960. In the last row 3/8 holds from 960, yet the click after 960
// comes a full old beat later, at 1200; the next bar line is 960 + 3 * 120 = 1320, and from there
// the step is an eighth, giving 1440. In the off-beat row no click meets a bar line, so all are up
// clicks, and 820 + 240 = 1060 lies past the end.
TEST_F(MetronomeTest, ClicksFallOnTheBeatsWithDownClicksOnBarLines) {
  struct Row {
    const char* name;
    std::int32_t countIn;
    Tick start;
    Tick end;
    Tick musicEnd;  // 0: an empty song
    std::vector<std::string> expected;
    bool threeEightFromBarTwo = false;
  };
  const std::vector<Row> rows{
      {"from a bar line, a click on the end tick",
       0,
       0,
       960,
       0,
       {"D0", "U240", "U480", "U720", "D960"}},
      {"count-in of one bar replays the first bar one bar later",
       1,
       0,
       1920,
       0,
       {"D0", "U240", "U480", "U720", "D960", "D960", "U1200", "U1440", "U1680", "D1920", "U2160",
        "U2400", "U2640", "D2880"}},
      {"a start off the beat gives up clicks from there",
       0,
       100,
       1000,
       0,
       {"U100", "U340", "U580", "U820"}},
      {"no end: the clicks stop at the music's end",
       0,
       0,
       0,
       1300,
       {"D0", "U240", "U480", "U720", "D960", "U1200"}},
      {"no end and no music: the first bar still clicks",
       0,
       0,
       0,
       0,
       {"D0", "U240", "U480", "U720", "D960"}},
      {"the step over a change of meter keeps the old beat",
       0,
       0,
       1500,
       0,
       {"D0", "U240", "U480", "U720", "D960", "U1200", "D1320", "U1440"},
       true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ResetSong();
    if (row.musicEnd > 0) {
      AddNote(AddTrack("Piano", 0, 0), AddStave("Upper", 0), {.tick = 0, .duration = row.musicEnd});
    }
    if (row.threeEightFromBarTwo) {
      song->AddToList(
          std::make_shared<TimeSig>(&context, song, &notifier, &undo, 960, 3, 8, false));
    }
    // ResetSong leaves the config alone, so each row sets its own count-in, and does so before
    // Configure reads it. A count-in of 1 moves the last click from 1920 to 1920 + 960 = 2880.
    config->SetInt32("Metronome.CountIn", row.countIn);
    MetronomeClickSource source(&context);
    source.Configure(*config, true);
    EXPECT_EQ(Clicks(source, row.start, row.end), row.expected);
  }
}

TEST_F(MetronomeTest, PeekKeepsTheClickForTake) {
  MetronomeClickSource source(&context);
  source.Configure(*config, false);
  EXPECT_EQ(source.Take(0, 960)->GetTick(), 0);
  // Neither Peek uses the click up: both see 240, Take then returns the peeked click, and the Take
  // after it moves on to 480.
  const auto peeked = source.Peek(0, 960);
  EXPECT_EQ(source.Peek(0, 960)->GetTick(), 240);
  EXPECT_EQ(source.Take(0, 960), peeked);
  EXPECT_EQ(source.Take(0, 960)->GetTick(), 480);
  // After Reset the source starts again, but needs its clicks configured anew.
  source.Reset();
  EXPECT_FALSE(source.Take(0, 960));
  source.Configure(*config, false);
  EXPECT_EQ(source.Take(0, 960)->GetTick(), 0);
}

class MetronomePreviewTest : public ::testing::Test {
 protected:
  // The preview is given just a device number, so the fake has to be installed globally before
  // Start.
  MetronomePreviewTest() { play::MidiDeviceManager::InstallGlobal(system); }

  // Waits (bounded) until the device has received that many note-ons.
  void WaitForNoteOns(std::size_t count) const {
    // A timeout returns without failing the test, so the caller must check the count before
    // indexing the note-ons.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds{10};
    while (NoteOns().size() < count && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds{5});
    }
  }
  [[nodiscard]] std::vector<std::uint32_t> NoteOns() const {
    std::vector<std::uint32_t> ons;
    for (const auto message : system->SentShortMessages()) {
      // The mask drops the channel held in the low four bits, so note-ons on any channel count.
      if ((message & 0xF0) == 0x90) ons.push_back(message);
    }
    return ons;
  }

  std::shared_ptr<midi::FakeMidiSystem> system = std::make_shared<midi::FakeMidiSystem>(
      std::vector<midi::OutputCapabilities>{{"Synth", 2}, {"Port", 1}},
      std::vector<midi::InputCapabilities>{});
  MetronomePreview::ClickSound down{9, 0, 76, 100, 1};
  MetronomePreview::ClickSound up{9, 0, 77, 80, 1};
};

TEST_F(MetronomePreviewTest, PlaysADownClickThenUpClicksUntilStopped) {
  MetronomePreview preview;
  ASSERT_EQ(preview.Start(0, down, up), MetronomePreview::kRunning);
  // Starting a preview that already runs reports kRunning too, not an error.
  EXPECT_EQ(preview.Start(0, down, up), MetronomePreview::kRunning);
  WaitForNoteOns(2);
  EXPECT_EQ(preview.Stop(), 0);
  EXPECT_FALSE(preview.IsRunning());
  const auto ons = NoteOns();
  ASSERT_GE(ons.size(), 2U);
  EXPECT_EQ(ons[0], 0x644C99U);  // down: key 76 at velocity 100 on the tenth channel
  EXPECT_EQ(ons[1], 0x504D99U);  // up
  // Stop waited for the click being played: the last message ends a note, and the device
  // is closed.
  const auto sent = system->SentShortMessages();
  EXPECT_EQ(sent.back() & 0xF0, 0x80U);
  EXPECT_EQ(system->OpenOutputs(0), 0);
  // Stop may be repeated: with nothing running it still returns 0.
  EXPECT_EQ(preview.Stop(), 0);
}

TEST_F(MetronomePreviewTest, AnOutputThatDoesNotOpenPlaysNothing) {
  system->FailOpen(1, midi::MidiResult::Allocated);
  MetronomePreview preview;
  EXPECT_EQ(preview.Start(1, down, up), MetronomePreview::kDeviceNotOpen);
  EXPECT_FALSE(preview.IsRunning());
  EXPECT_TRUE(system->SentMessages().empty());
}

}  // namespace
}  // namespace qv::test
