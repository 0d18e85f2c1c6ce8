/*
 * Drives playback, step recording and the remote control through the real main window, with a
 * scripted MIDI system in place of devices. Commands go in through the frame's command layer,
 * played notes are read back from the messages the MIDI system was sent, and recorded ones are
 * injected as its input. Positions come back as "Play.Tick" notifications, which the fixture
 * collects in order. Devices and the listener work alongside the window's event loop, so tests
 * wait with RunUntil or Settle before they look at a result.
 */
#include <gtest/gtest.h>
#include <wx/app.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gui/frame/frameremotecontrol.h"
#include "gui/frame/qvframewindow.h"
#include "notifier/notifier.h"
#include "paths/testpaths.h"
#include "platform/midi/fakemidisystem.h"
#include "qvcore/context/qvcontext.h"
#include "qvcore/context/remote/loopbackclient.h"
#include "qvcore/context/server.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/frame/recordingmessagebox.h"
#include "qvcore/frame/remotemessageparser.h"
#include "qvcore/io/foldermanager.h"
#include "qvcore/model/isong.h"
#include "qvcore/playback/iplaywindowmodel.h"
#include "qvcore/playback/mididevicemanager.h"
#include "qvcore/view/currenttoolproperties.h"
#include "support/generatedmidi.h"
#include "support/runningframe.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

constexpr int kPlay = 322;
constexpr int kPause = 326;
constexpr int kStepRecord = 324;
constexpr int kRewind = 327;
constexpr int kToggleOrientation = cmd::ToggleOrientation;

// The program's context and frame over a scripted MIDI system, a file of quavers loaded and
// the remote control listening on a free loopback port.
class FrameTransportTest : public test::RunningFrameTest {
 protected:
  // The MIDI system, port and callbacks must be in place before Start, which brings up the context
  // and frame with them. The subscription comes after it, so positions published during the start
  // are not collected.
  void SetUp() override {
    system =
        std::make_shared<midi::FakeMidiSystem>(std::vector<midi::OutputCapabilities>{{"Synth", 2}},
                                               std::vector<midi::InputCapabilities>{{"Keys"}});
    test::FrameStart start;
    start.song = MidiFile("quavers.mid", test::QuaverFile(256));
    start.listenPort = FreePort();
    start.remoteTexts = [this](std::string text) { parser.MessageParser(text); };
    start.beforeShown = [this](QVFrameWindow& window) {
      window.ListenToRemote(parser, [this] { context->StopServer(); });
    };
    Start(start);
    ticks = notifier.Subscribe("Play.Tick", false,
                               [this](std::string value) { published.push_back(value); });
    Settle();
  }

  // Port 0 lets the operating system choose a free port. The probe is stopped and joined before
  // returning, so that it no longer holds the port when the context starts to listen on it.
  static int FreePort() {
    Server probe(0, [](std::string) {});
    const int port = probe.Port();
    probe.Stop();
    probe.Join();
    return port;
  }
  void Run(int command) { frame->GetCommandLayer()->GetCommands().Run(command); }
  IPlayWindowModel& Model() { return *frame->GetCommandLayer()->GetHost().GetPlayWindowModel(); }
  std::size_t NotesSounded() const {
    std::size_t count = 0;
    for (const std::uint32_t message : system->SentShortMessages()) {
      // A short message holds the status in its low byte, then the key, then the velocity. Masking
      // with 0xf0 drops the channel. A note-on with velocity 0 means note-off in MIDI, so 0x643c90
      // counts (velocity 100) and 0x003c90 does not.
      if ((message & 0xf0U) == 0x90U && ((message >> 16U) & 0x7fU) != 0) ++count;
    }
    return count;
  }

  RemoteMessageParser parser{&dispatcher};
  boost::signals2::scoped_connection ticks;
  std::vector<std::string> published;
};

TEST_F(FrameTransportTest, PlayPauseResumeRewindAndStopAsAUserWould) {
  Run(kPlay);
  ASSERT_TRUE(Model().IsPlaying());
  // The tracker follows: positions arrive on the window thread while the devices sound.
  ASSERT_TRUE(RunUntil([&] { return NotesSounded() >= 4 && published.size() >= 3; }));
  Run(kPause);
  EXPECT_TRUE(Model().IsPaused());
  // Positions posted before the pause may still be waiting. The first Settle delivers them before
  // the count is taken, and the second shows that no more arrive.
  Settle();
  const std::size_t positions = published.size();
  Settle();
  EXPECT_EQ(published.size(), positions);
  Run(kPause);
  EXPECT_FALSE(Model().IsPaused());
  // Asks for at least three new positions, so one late arrival cannot pass for a resumed play.
  EXPECT_TRUE(RunUntil([&] { return published.size() > positions + 2; }));
  EXPECT_GT(std::stoi(published.back()), 0);
  Run(kPlay);  // Play while playing stops
  EXPECT_TRUE(RunUntil([&] { return !Model().IsPlaying(); }));
  const std::size_t before = published.size();
  Run(kRewind);
  // Rewind publishes its position before Run returns, so there is no waiting here.
  ASSERT_GT(published.size(), before);
  EXPECT_LE(std::stoi(published.back()), 0);  // back at the play range's start
  EXPECT_TRUE(messageBox.shown.empty());
}

// Each recorded note is an undo step of its own, so three notes take three calls to Undo.
TEST_F(FrameTransportTest, StepRecordedNotesEnterTheSongAndUndoTakesThemOut) {
  const auto song = context->GetSong();
  const std::size_t before = song->GetNoteList().size();
  Run(kStepRecord);
  EXPECT_EQ(context->GetRecordMode(), 1);
  std::uint32_t timeMs = 0;
  for (const std::uint32_t key : {60U, 64U, 67U}) {
    // Time advances by 100 ms with each message: the first key goes down at 100 and up at 200, the
    // last goes up at 600. Key 60 is sent as 0x643c90.
    system->InjectInput(0, 0x90U | (key << 8U) | (100U << 16U), timeMs += 100);
    system->InjectInput(0, 0x80U | (key << 8U), timeMs += 100);
  }
  ASSERT_TRUE(RunUntil([&] { return song->GetNoteList().size() == before + 3; }));
  Model().StopAll();
  for (int i = 0; i < 3; ++i) song->Undo();
  // The result is not checked here because the comparison below reports the actual number of notes
  // if the wait runs out.
  RunUntil([&] { return song->GetNoteList().size() == before; });
  EXPECT_EQ(song->GetNoteList().size(), before);
}

TEST_F(FrameTransportTest, RemoteTextsRunOnTheWindowThreadAndBadOnesPostNothing) {
  // Must hold before the port is read, since the port is an optional that is dereferenced on the
  // next line.
  ASSERT_TRUE(context->IsListening());
  test::LoopbackClient client(*context->GetListenPort());
  for (const std::string text : {"setplaytick:abc", R"({"command":"WM_COMMAND"})",
                                 "setplaytick:960", "setplaytick:-5", "fliptickdisplay"}) {
    client.Send(text);
    // The server sends each text back. Waiting for that reply keeps the texts separate and in
    // order, and shows that a bad one does not end the connection.
    ASSERT_EQ(client.Receive(text.size()), text);
  }
  // Read before RunUntil handles the posted work, so it is still the old value although the flip
  // has been sent.
  const bool showBarBeatTick = context->GetControlFlags().showBarBeatTick;
  EXPECT_TRUE(RunUntil([&] {
    // The flip was sent last, so once it shows, the earlier texts have been dealt with. Exactly
    // two positions then means that the two bad texts published none.
    return published.size() == 2 && context->GetControlFlags().showBarBeatTick != showBarBeatTick;
  }));
  EXPECT_EQ(published, (std::vector<std::string>{"960", "-5"}));
  // Closing the frame stops the listener first: the connected client is let go.
  frame->Destroy();
  // Destroy only queues the deletion, which Settle carries out. The pointer is cleared so that it
  // is not used after that.
  frame = nullptr;
  Settle();
  EXPECT_FALSE(context->IsListening());
}

// Compares with the starting value and not a fixed one, so the test holds whichever direction is
// the default. Two flips must lead back to it.
TEST_F(FrameTransportTest, TheOrientationKeyFlipsTheNotePalettesStemDirection) {
  // The program object makes them.
  CurrentToolProperties properties(context.get(), &notifier);
  context->SetCurrentToolProperties(&properties);
  const int start = properties.orientation;
  Run(kToggleOrientation);
  EXPECT_NE(properties.orientation, start);
  Run(kToggleOrientation);
  EXPECT_EQ(properties.orientation, start);
  // The context must not keep a pointer to the local properties after the test returns.
  context->SetCurrentToolProperties(nullptr);
}

}  // namespace
}  // namespace qv
