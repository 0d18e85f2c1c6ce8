/*
 * Checks that the device manager opens a MIDI device once and shares it by number for as long as
 * somebody holds a handle. The tests count opens on a fake system through repeated requests,
 * failed opens, an input asked for with two callbacks, and eight threads at once. The handles keep
 * a device open, not the manager: releasing the last one closes it, and a later request opens it
 * afresh.
 */
#include "qvcore/playback/mididevicemanager.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <thread>

#include "platform/midi/fakemidisystem.h"
#include "support/logcapture.h"

namespace qv::play {
namespace {

using midi::FakeMidiSystem;
using midi::InputEvent;
using midi::MidiResult;
using test::LogCapture;

class MidiDeviceManagerTest : public testing::Test {
 protected:
  std::shared_ptr<FakeMidiSystem> system_ =
      std::make_shared<FakeMidiSystem>(std::vector<midi::OutputCapabilities>{{"A", 1}, {"B", 2}},
                                       std::vector<midi::InputCapabilities>{{"In"}});
  MidiDeviceManager manager_{system_};
};

TEST_F(MidiDeviceManagerTest, OutputsAreSharedAndReopenedAfterTheLastOwnerLetsGo) {
  auto first = manager_.OpenOutputDevice(1);
  auto second = manager_.OpenOutputDevice(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(system_->OpenOutputs(1), 1);

  first.reset();
  EXPECT_EQ(system_->OpenOutputs(1), 1) << "still held by the second owner";
  second.reset();
  EXPECT_EQ(system_->OpenOutputs(1), 0);

  auto again = manager_.OpenOutputDevice(1);
  ASSERT_NE(again, nullptr);
  // OutputsOpened counts all opens so far, OpenOutputs those open now. The shared pair cost one
  // open and this handle the second.
  EXPECT_EQ(system_->OutputsOpened(1), 2);
  EXPECT_EQ(again->Number(), 1u);
}

TEST_F(MidiDeviceManagerTest, AFailedOpenIsLoggedWithTheDriverTextAndTriedAgainNextTime) {
  LogCapture log;
  EXPECT_EQ(manager_.OpenOutputDevice(7), nullptr);
  EXPECT_NE(log.Text().find("error The specified device identifier is out of range. opening "
                            "MIDI output"),
            std::string::npos)
      << log.Text();

  system_->FailOpen(0, MidiResult::Allocated);
  EXPECT_EQ(manager_.OpenInputDevice(0, [](InputEvent, std::uint32_t, std::uint32_t) {}), nullptr);
  EXPECT_NE(log.Text().find("opening MIDI input"), std::string::npos);

  system_->SetOutputs(
      {{"A", 1}, {"B", 2}, {"C", 1}, {"D", 1}, {"E", 1}, {"F", 1}, {"G", 1}, {"H", 1}});
  // Number 7 failed above with two outputs; with eight it is the last valid one, and the earlier
  // failure must not stick.
  EXPECT_NE(manager_.OpenOutputDevice(7), nullptr) << "the expired entry is opened anew";
}

TEST_F(MidiDeviceManagerTest, AnOpenInputKeepsTheFirstCallback) {
  std::vector<std::string> calls;
  auto first =
      manager_.OpenInputDevice(0, [&](InputEvent event, std::uint32_t message, std::uint32_t) {
        calls.push_back(fmt::format("first {:x} {:x}", static_cast<unsigned>(event), message));
      });
  auto second = manager_.OpenInputDevice(
      0, [&](InputEvent, std::uint32_t, std::uint32_t) { calls.push_back("second"); });
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  first->Device().Start();
  // The message is a note-on, 0x90, of key 0x3C with velocity 0x40.
  system_->InjectInput(0, 0x00403C90, 12);
  first.reset();
  // Letting go of the last handle closes the input and delivers the 3c2 event, so the calls are
  // compared only after this.
  second.reset();
  EXPECT_EQ(calls, (std::vector<std::string>{"first 3c1 0", "first 3c3 403c90", "first 3c2 0"}));
}

TEST_F(MidiDeviceManagerTest, ThreadsOpeningTheSameNumberShareOneDevice) {
  constexpr int kThreads = 8;
  std::vector<std::shared_ptr<SharedMidiOutHandle>> handles(kThreads);
  {
    // Leaving this scope joins the threads, so every handle is written before the checks read it.
    // The handles vector already has its full size and each thread writes its own element, so it
    // needs no lock.
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&, i] {
        handles[i] = manager_.OpenOutputDevice(0);
        handles[i]->Device().SendShort(0x00403C90);
      });
    }
  }
  for (const auto& handle : handles) {
    EXPECT_EQ(handle, handles.front());
  }
  // The vector still holds the handles, so the device could not close and be reopened between two
  // threads.
  EXPECT_EQ(system_->OutputsOpened(0), 1);
  EXPECT_EQ(system_->SentShortMessages().size(), static_cast<std::size_t>(kThreads));
}

}  // namespace
}  // namespace qv::play
