/*
 * Starts the main window with different settings texts and checks what each leaves behind: the
 * config values, the message shown and the menu bar.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <string>

#include "qvcore/foundation/iconfig.h"
#include "support/modalanswers.h"
#include "support/runningframe.h"

namespace qv::test {
namespace {

class FrameStartSettings : public RunningFrameTest {};

TEST_F(FrameStartSettings, ConfigureMidiDevicesChoosesTheDefaultsOnceAndSaysSo) {
  ModalAnswers answers;
  Start({}, "[configure]\nmididevices = true\n");
  // The setting started as true and the fallback is true, so false proves it was switched off in
  // the config.
  EXPECT_FALSE(context->GetConfig()->GetBool("configure.mididevices", true));
  ASSERT_FALSE(answers.texts.empty());
  // rfind from position 0 matches at the start only, so further text may follow.
  EXPECT_EQ(answers.texts.back().rfind("MIDI devices have been configured to default values.", 0),
            0U)
      << answers.texts.back();
  EXPECT_EQ(context->GetConfig()->GetInt32("Play.Device", -1), 0) << "the fake's only output";
}

TEST_F(FrameStartSettings, MenuTypeOtherThanOneLeavesTheFrameWithoutAMenuBar) {
  Start({}, "[Player]\nmenuType = 2\n");
  EXPECT_EQ(frame->GetMenuBar(), nullptr);
}

TEST_F(FrameStartSettings, MenuTypeOneOrMissingGivesTheFullMenuBar) {
  Start();
  ASSERT_NE(frame->GetMenuBar(), nullptr);
  EXPECT_EQ(frame->GetMenuBar()->GetMenuCount(), 8U);
}

}  // namespace
}  // namespace qv::test
