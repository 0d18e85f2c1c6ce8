/*
 * Player commands are run by id and checked by the calls that reach the play model and by the
 * record mode left in the context. Playing and recording set that mode before or while they drive
 * the model; pause and rewind leave it alone.
 */
#include "qvcore/frame/playercommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvcore/foundation/commandids.h"
#include "transportfixture.h"

namespace qv::test {
namespace {

class PlayerCommandsTest : public TransportFixture {};

TEST_F(PlayerCommandsTest, EachCommandDrivesTheTransportModel) {
  struct Row {
    const char* name;
    int id;
    std::string call;
    int recordMode;  // after the command, from 7
  };
  const std::vector<Row> rows = {
      {"Play", 322, "PlayAll -1 -1", 0},
      {"Play Current Track", 330, "PlayTrack -1 -1", 0},
      {"Play Current Stave", 331, "PlayStave -1 -1", 0},
      {"Play Selection", 332, "PlaySelection -1 -1", 0},
      {"Record", 323, "Record", 0},
      {"Step Record", 324, "StepRecord", 1},
      {"Pause", 326, "Pause", 7},
      {"Rewind", 327, "Rewind", 7},
  };
  auto commands = MakeCommands();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    playModel.calls.clear();
    // None of these commands sets 7, so a 7 afterwards means the mode was not touched.
    context.recordMode = 7;
    EXPECT_TRUE(commands->Run(row.id));
    EXPECT_EQ(playModel.calls, std::vector<std::string>{row.call});
    EXPECT_EQ(context.recordMode, row.recordMode);
  }
  EXPECT_TRUE(messageBox.shown.empty());
}

TEST_F(PlayerCommandsTest, WithoutAPlayerBarOnlyTheRecordModeAndAutoRepeatChange) {
  host.playModel = nullptr;
  auto commands = MakeCommands();
  context.recordMode = 7;
  // Step Record needs the play model even to change the mode, whereas Record and Play reset it to
  // 0 without one.
  commands->Run(cmd::StepRecord);
  EXPECT_EQ(context.recordMode, 7);
  commands->Run(cmd::Record);
  EXPECT_EQ(context.recordMode, 0);
  context.recordMode = 7;
  commands->Run(cmd::Play);
  EXPECT_EQ(context.recordMode, 0);
  commands->Run(cmd::Pause);
  commands->Run(cmd::Rewind);
  EXPECT_FALSE(flags->GetPlayAutoRepeat());
  // Auto repeat lives in the control flags, so it toggles without a play model.
  commands->Run(cmd::AutoRepeat);
  EXPECT_TRUE(flags->GetPlayAutoRepeat());
  commands->Run(cmd::AutoRepeat);
  EXPECT_FALSE(flags->GetPlayAutoRepeat());
  EXPECT_TRUE(messageBox.shown.empty());
}

}  // namespace
}  // namespace qv::test
