/*
 * Runs the preferences command through a router against a scripted dialog and checks what reaches
 * the configuration, the context, the control flags and the undo engine. A test prepares the
 * starting state, gives the dialog a script that edits its arguments, and runs the command. The
 * dialog keeps the arguments as they were before the script touched them, so a test can check both
 * what was offered and what became of the answer. A null script stands for a cancelled dialog.
 */
#include "qvcore/frame/userpreferencescommand.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "qvcore/foundation/config.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/frame/commandrouter.h"
#include "qvcore/model/modelfixture.h"
#include "settingsservices.h"
#include "support/fakepagewindow.h"

namespace qv::test {
namespace {

constexpr int kUserPreferences = 511;
using PrefArgs = records::PreferencesArgs;

class UserPreferencesTest : public ModelFixture {
 protected:
  // The commands and flags were built with the context's address before this body runs, so the
  // pointers set here must be read when a command runs and not when it is built. The factor 50.0
  // is the one for mm, which gives the dialog a known unit to open on.
  UserPreferencesTest() {
    context.config = config;
    context.controlFlags = &flags;
    context.pageWindow = &pageWindow;
    context.activeUnitsToQvUnits = 50.0;
    flags.doNotSaveConfig = true;
    commands.Register(router);
  }
  void Load(const std::string& toml) {
    std::istringstream in(toml);
    config->Load(in);
  }
  // ASSERT_TRUE in a helper leaves the helper and not the test, so the expectations after a failed
  // run are still evaluated.
  void Run() { ASSERT_TRUE(router.Run(kUserPreferences)); }
  void RunWith(std::function<void(PrefArgs&)> edit) {
    dialog.script = std::move(edit);
    Run();
  }
  [[nodiscard]] int ImportantChanges() const {
    return static_cast<int>(std::ranges::count_if(notifier.topics, [](const auto& topic) {
      return topic.first == "Config.ImportantChange";
    }));
  }

  std::shared_ptr<Config> config = std::make_shared<Config>(nullptr);
  ControlFlags flags{&context, config.get(), [](const std::string&) { return 8; }};
  FakePageWindow pageWindow;
  // Must come before the dialog reference and the commands: both are initialised from it, and the
  // callbacks made by Services capture its address.
  SettingsFakes fakes;
  Scripted<PrefArgs>& dialog = fakes.dialogs.preferences;
  SettingsNavigationCommands commands{fakes.Services(context, notifier)};
  CommandRouter router{false};
};

TEST_F(UserPreferencesTest, LanguageChangesAreWrittenAndAnnouncedOnce) {
  // Stored in upper case on purpose: index 0 is expected below although the names the command
  // writes are in lower case.
  Load("[Preferences]\nLanguage = \"QVWUSA\"\n");
  RunWith([](PrefArgs& args) { args.languageIndex = 1; });
  EXPECT_EQ(dialog.shown.back().languageIndex, 0) << "American, whatever the case";
  EXPECT_EQ(config->GetString("Preferences.Language", ""), "qvweng");
  ASSERT_EQ(fakes.messageBox.shown.size(), 1U);
  EXPECT_EQ(fakes.messageBox.shown[0].text,
            "Changes to language settings will take effect the next time the program is started.");
  EXPECT_EQ(fakes.messageBox.shown[0].caption, "Quavermint Solo");
  EXPECT_EQ(ImportantChanges(), 1) << "the configuration is saved at once";

  // Index 1 is already stored by now, so the count of messages has to stay at one.
  RunWith([](PrefArgs& args) { args.languageIndex = 1; });
  EXPECT_EQ(fakes.messageBox.shown.size(), 1U) << "an unchanged choice shows nothing";
  EXPECT_EQ(config->GetString("Preferences.Language", ""), "qvweng");
}

TEST_F(UserPreferencesTest, UnitsAreStoredAsTheirDecimalFactor) {
  struct Case {
    int index;
    double factor;
    const char* name;
  };
  // The fixture starts on mm, so mm comes last to be a real change back from picas. With 50 units
  // to the mm, an inch is 50 x 25.4 = 1270 and a pica, a sixth of an inch, 211.6667.
  for (const Case& row :
       {Case{2, 1270.0, "inches"}, Case{3, 211.6667, "picas"}, Case{0, 50.0, "mm"}}) {
    SCOPED_TRACE(row.name);
    RunWith([&row](PrefArgs& args) { args.unitTypeIndex = row.index; });
    EXPECT_EQ(context.activeUnitsToQvUnits, row.factor);
    EXPECT_EQ(context.activeUnitName, row.name);
    EXPECT_EQ(config->GetDouble("Preferences.Units", 0), row.factor);
  }
  std::ostringstream saved;
  // A whole factor must keep its decimal point in the saved text: "Units = 1270" would not match.
  RunWith([](PrefArgs& args) { args.unitTypeIndex = 2; });
  config->Save(saved);
  EXPECT_NE(saved.str().find("Units = 1270.0"), std::string::npos) << saved.str();
}

// 3.0 is the factor of none of the units above, and the dialog shows index 4 as held in the
// context's preferences. Accepting it untouched stores that index's own factor, 1270 / 72 =
// 17.63889, in place of the odd one.
TEST_F(UserPreferencesTest, AnUnknownUnitsFactorOpensOnTheLastIndex) {
  context.activeUnitsToQvUnits = 3.0;
  context.preferences.unitTypeIndex = 4;
  dialog.AcceptAsShown();
  Run();
  EXPECT_EQ(dialog.shown.back().unitTypeIndex, 4);
  EXPECT_EQ(config->GetDouble("Preferences.Units", 0), 17.63889);
}

TEST_F(UserPreferencesTest, WarningsOffForgetTheOneTimeWarningsAndOnKeepsThem) {
  Load("[Warnings]\nTranspose = false\n");
  // The dialog asks whether to show warnings while the setting says whether to disable them, so
  // the value is inverted on its way. The defaults passed to GetBool are the opposite of what is
  // expected, so a key that was not written fails the test.
  RunWith([](PrefArgs& args) { args.showWarnings = false; });
  EXPECT_TRUE(context.disableWarning);
  EXPECT_TRUE(config->GetBool("Preferences.DisableWarnings", false));
  EXPECT_EQ(config->GetString("Warnings", "table"), "");

  RunWith([](PrefArgs& args) { args.showWarnings = true; });
  EXPECT_FALSE(context.disableWarning);
  EXPECT_FALSE(config->GetBool("Preferences.DisableWarnings", true));
  EXPECT_EQ(config->GetString("Warnings", "table"), "");
}

TEST_F(UserPreferencesTest, PatchNumberingAndFlagsFollowTheDialog) {
  flags.oneBasedPatches = true;
  RunWith([](PrefArgs& args) {
    args.patchTypeIndex = 1;
    args.trackPlayer = false;
    args.useMidiForDisplay = false;
    args.printBlack = true;
    args.xScrollUnits = 7;
  });
  EXPECT_EQ(dialog.shown.back().patchTypeIndex, 0) << "0 based shown while the flag is set";
  EXPECT_FALSE(flags.oneBasedPatches);
  EXPECT_FALSE(flags.showPlayPosition);
  EXPECT_FALSE(flags.displayMidiMode);
  EXPECT_TRUE(flags.allColoursToBlack);
  EXPECT_TRUE(config->GetBool("Print.AllColorsToBlack", false));
  EXPECT_EQ(flags.ScrollerLine.x, 7);

  // The index runs against the flag: 1 cleared it above, and 0 must set it again.
  RunWith([](PrefArgs& args) { args.patchTypeIndex = 0; });
  EXPECT_TRUE(flags.oneBasedPatches);
}

TEST_F(UserPreferencesTest, RecentFilesUndoLimitAndHeadWidthAreApplied) {
  context.lineGap = 100;
  RunWith([](PrefArgs& args) {
    args.mruCount = 6;
    args.maxUndoListSize = 40;
  });
  EXPECT_EQ(context.numFilesToDisplay, 6U);
  EXPECT_EQ(config->GetInt32("Preferences.FileListSize", 0), 6);
  EXPECT_EQ(fakes.recentFileRefreshes, 1);
  EXPECT_EQ(Engine().GetUndoLimit(), 40);
  EXPECT_EQ(context.headWidth, 130);
  EXPECT_TRUE(displayList.needsRebuild);
  EXPECT_EQ(pageWindow.invalidations, std::vector<bool>{false});
}

TEST_F(UserPreferencesTest, HeadWidthIsWorkedOutAsOpeningAFileWorksItOut) {
  context.lineGap = 90;
  // The empty script accepts the dialog as shown, and the width is still worked out. 90 x 1.3
  // gives 117 in double precision, while a single precision 1.3 lies slightly below and would
  // truncate to 116.
  RunWith([](PrefArgs&) {});
  EXPECT_EQ(context.headWidth, 117) << "1.3 gaps in double precision, as everywhere else";
}

TEST_F(UserPreferencesTest, CancelAndRefusedNumbersChangeNothing) {
  dialog.script = nullptr;
  Run();
  // The unit index is valid here, but the refused file count must hold it back too: an answer is
  // applied whole or not at all.
  RunWith([](PrefArgs& args) {
    args.mruCount = 99;
    args.unitTypeIndex = 2;
  });
  RunWith([](PrefArgs& args) { args.maxUndoListSize = -5; });
  EXPECT_EQ(context.activeUnitsToQvUnits, 50.0);
  EXPECT_EQ(config->GetDouble("Preferences.Units", 0), 0);
  EXPECT_EQ(context.numFilesToDisplay, 0U);
  EXPECT_EQ(ImportantChanges(), 0);
  // One message for each of the two refused numbers and none for the cancelled run.
  EXPECT_EQ(fakes.messageBox.shown.size(), 2U);
}

}  // namespace
}  // namespace qv::test
