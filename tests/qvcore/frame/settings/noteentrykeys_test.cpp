/*
 * Presses note-entry keys by running their command ids through the router, then looks at the
 * current tool properties, the announced topics, the calls on the page view and the messages
 * posted to the ornament palette. Keys that cycle are followed round their lists; keys that name a
 * note value must set it from whatever value is current. The properties are shared by all presses
 * in a test, so the result of one press is the starting point of the next.
 */
#include "qvcore/frame/noteentrykeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvcore/foundation/commandids.h"
#include "qvcore/frame/commandrouter.h"
#include "qvcore/view/currenttoolproperties.h"
#include "settingsservices.h"
#include "support/fakecontext.h"
#include "support/recordingnotifier.h"

namespace qv::test {
namespace {

constexpr int kN = cmd::CycleNoteType, kR = cmd::CycleNoteTypeOnR, kDot = cmd::CycleDot,
              kA = cmd::ToggleSharpOrFlat, kE = cmd::CycleAccent, kH = cmd::CycleHeadType,
              kBreve = cmd::NoteTypeBreve, kMinim = cmd::NoteTypeMinim,
              kCrotchet = cmd::NoteTypeCrotchet, kQuaver = cmd::NoteTypeQuaver,
              kSemiQuaver = cmd::NoteTypeSemiQuaver, kO = cmd::NextOrnament,
              kSpace = cmd::ClickAtMarker, kTab = cmd::MarkerRight, kShiftTab = cmd::MarkerLeft,
              kEnter = cmd::EnterKey, kEsc = cmd::EscapeKey;

class NoteEntryKeysTest : public ::testing::Test {
 protected:
  NoteEntryKeysTest() {
    context.notifier = &notifier;
    context.currentToolProperties = &properties;
    commands.Register(router);
  }
  void Press(int id, int times = 1) {
    // A failed ASSERT leaves only this helper; the test that called it goes on with its own
    // checks.
    for (int i = 0; i < times; ++i) ASSERT_TRUE(router.Run(id));
  }

  RecordingNotifier notifier;
  FakeContext context;
  CurrentToolProperties properties{&context, &notifier};
  SettingsFakes fakes;
  // Refers to the view inside fakes, the same one the commands are given, so fakes must be
  // declared first.
  FakePageView& view = fakes.view;
  SettingsNavigationCommands commands{fakes.Services(context, notifier)};
  CommandRouter router{false};
};

TEST_F(NoteEntryKeysTest, NAndRStepTheNoteValueDownAndWrapToBreve) {
  struct Case {
    int key;
    int from;
    int to;
  };
  // Each step lowers the value by one, and 0 wraps to 7. A start of 8 lies above that range and
  // comes down to 7 by the same step.
  for (const Case& row : {Case{kN, 7, 6}, Case{kN, 0, 7}, Case{kN, 8, 7}, Case{kR, 7, 6},
                          Case{kR, 0, 7}, Case{kR, 4, 3}}) {
    SCOPED_TRACE(row.from);
    properties.noteType = row.from;
    Press(row.key);
    EXPECT_EQ(properties.noteType, row.to);
  }
}

TEST_F(NoteEntryKeysTest, TheCyclingKeysWalkTheirListsAndComeBack) {
  std::vector<int> dots;
  for (int i = 0; i < 3; ++i) {
    Press(kDot);
    dots.push_back(properties.dot);
  }
  // Starting from no dots, the third press returns to 0.
  EXPECT_EQ(dots, (std::vector<int>{1, 2, 0}));

  const int accidental = properties.accidental;
  Press(kA);
  EXPECT_EQ(properties.accidental, 3);
  // With the press above this makes six, which must end at the accidental the test began with.
  Press(kA, 5);
  EXPECT_EQ(properties.accidental, accidental);

  Press(kE);
  EXPECT_EQ(properties.accent, 2);
  Press(kH);
  EXPECT_EQ(properties.headType, 2);
  // A second press steps from 2 back to 1.
  Press(kH);
  EXPECT_EQ(properties.headType, 1);
}

TEST_F(NoteEntryKeysTest, NoteValueKeysSetTheirValueWhateverIsCurrent) {
  struct Case {
    int key;
    int noteType;
  };
  // Breve comes first and again last, so the final row has to raise the value from 2 to 7, where a
  // cycling key would only step by one.
  for (const Case& row : {Case{kBreve, 7}, Case{kMinim, 5}, Case{kCrotchet, 4}, Case{kQuaver, 3},
                          Case{kSemiQuaver, 2}, Case{kBreve, 7}}) {
    SCOPED_TRACE(row.noteType);
    Press(row.key);
    EXPECT_EQ(properties.noteType, row.noteType);
  }
  // Drops the topics of the presses above, so whatever is recorded afterwards comes from pressing
  // Breve while 7 is already set.
  notifier.ClearRecords();
  Press(kBreve);
  EXPECT_EQ(properties.noteType, 7);
  EXPECT_TRUE(notifier.topics.empty()) << "Breve again announces nothing";
}

TEST_F(NoteEntryKeysTest, MarkerKeysGoToThePageViewAndOToTheOrnamentPalette) {
  Press(kSpace);
  Press(kTab);
  Press(kShiftTab);
  Press(kEsc);
  Press(kEnter);
  // Five keys were pressed but four calls are expected: Enter reaches no method of the view.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"ClickAtMarker", "MoveMarkerRight",
                                                  "MoveMarkerLeft", "SelectPointerTool"}));
  Press(kO);
  EXPECT_EQ(fakes.postedToOrnaments, std::vector<int>{2317});
}

TEST_F(NoteEntryKeysTest, EnterChangesNothing) {
  notifier.ClearRecords();
  // Press also asserts that the router knows the command, so Enter is registered and handled even
  // though it has no effect.
  Press(kEnter);
  EXPECT_TRUE(notifier.topics.empty());
  EXPECT_TRUE(view.calls.empty());
}

}  // namespace
}  // namespace qv::test
