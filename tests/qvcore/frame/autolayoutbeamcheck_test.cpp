#include <gtest/gtest.h>

#include "editcommandsfixture.h"
#include "qvcore/frame/linkchecks.h"

namespace qv::test {
namespace {

using AutoLayoutBeamCheck = EditCommandsTest;

// Auto layout meets notes without tails at every beat that mixes lengths: they stay unbeamed
// without a box; the other refusals ask in the box that can be switched off.
TEST_F(AutoLayoutBeamCheck, NotesWithoutTailsPassQuietlyOthersAskInABoxThatCanBeSwitchedOff) {
  const WarningCallback warn =
      [this](const std::string& text, IQVBaseWindow::CanDisableWarning choice,
             const IQVBaseWindow::WarningGetter& isOn, const IQVBaseWindow::WarningSetter& setOn) {
        return commands->GetWarnings().ShowWarning(text, choice, isOn, setOn);
      };
  struct Case {
    const char* name;
    BeamWarning code;
    bool ticked;
    int dialogs;
    bool keyAfter;
  };
  const Case cases[] = {
      {"no tails", BeamWarning::WithoutTails, false, 0, true},
      {"already beamed asks", BeamWarning::AlreadyBeamed, false, 1, true},
      {"ticking the box switches it off", BeamWarning::AlreadyBeamed, true, 1, false},
      {"switched off, it asks no more", BeamWarning::TracksDiffer, false, 0, false},
  };
  config->SetBool(kAutoLayoutBeamWarningKey, true);
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    host.warningDialogs = 0;
    host.warningTicked = row.ticked;
    messageBox.shown.clear();
    const LinkCheck check = MakeAutoLayoutBeamCheck(&context, warn);
    EXPECT_FALSE(check(static_cast<int>(row.code)));
    EXPECT_EQ(host.warningDialogs, row.dialogs);
    EXPECT_TRUE(messageBox.shown.empty()) << "a plain box without the choice";
    EXPECT_EQ(config->GetBool(kAutoLayoutBeamWarningKey, true), row.keyAfter);
  }
}

}  // namespace
}  // namespace qv::test
