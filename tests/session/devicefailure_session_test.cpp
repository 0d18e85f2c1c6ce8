// Session: with no working audio output, Play tells the user once why the built-in synthesizer
// did not open and where another output is chosen; on a machine without MIDI input, Step Record
// says so.
#include <filesystem>
#include <string>
#include <thread>

#include "session/sessiontest.h"

namespace qv::test {
namespace {

class DeviceFailureSession : public SessionTest {};

TEST_F(DeviceFailureSession, PlayAndStepRecordWithoutTheirDevicesSayWhy) {
  // The synthesizer's audio goes to a file in a folder that does not exist: it cannot open.
  session.SetEnvironment("QV_SYNTH_AUDIO_FILE",
                         (session.Home() / "no such folder" / "audio.raw").string());
  const auto song = TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid";
  ASSERT_TRUE(StartUntilPainted({song.string()})) << session.Where();

  session.Step("play (Ctrl+L)");
  session.Keys("ctrl+l");
  const auto message = session.AnswerDialog("Return");
  ASSERT_TRUE(message) << "Play said nothing\n" << session.Where();
  EXPECT_NE(message->text.find("cannot be opened"), std::string::npos) << message->text;
  EXPECT_NE(message->text.find("MIDI Devices"), std::string::npos) << message->text;
  session.Step("look for a second message");
  EXPECT_FALSE(session.WaitForDialog(1s)) << "told more than once";

  session.Step("Step Record (Ctrl+T) without any MIDI input");
  session.Keys("ctrl+t");
  const auto noInput = session.AnswerDialog("Return");
  ASSERT_TRUE(noInput) << "Step Record said nothing\n" << session.Where();
  EXPECT_NE(noInput->text.find("No valid midi input devices found"), std::string::npos)
      << noInput->text;

  const auto code = QuitByMenu();
  ASSERT_TRUE(code) << session.Where();
  EXPECT_EQ(*code, 0);
}

}  // namespace
}  // namespace qv::test
