/*
 * Runs the display, layout, page setup and composition information commands against scripted
 * dialogs and checks what reaches the settings, the config, the song and the page window. The
 * context points at the fixture's own display settings and page size, so a command's changes can
 * be read straight from the members. Three outcomes recur: accepted values are stored, bad layout
 * or page values are refused with one message box and no change, and Cancel leaves everything
 * alone. Several tests loop over rows on one fixture, so whatever a row changes carries over to
 * the next unless it is reset.
 */
#include "qvcore/frame/settingscommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qvcore/foundation/config.h"
#include "qvcore/frame/commandrouter.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/model/songfixture.h"
#include "qvcore/model/songsettings.h"
#include "qvcore/records/displaysettings.h"
#include "settingsservices.h"
#include "support/fakepagewindow.h"

namespace qv::test {
namespace {

constexpr int kDisplay = 136, kLayout = 510, kPageSetup = 114, kCompositionInfo = 517;

class SettingsCommandsTest : public SongTest {
 protected:
  SettingsCommandsTest() {
    // A pointer without ownership: the empty owner keeps the context from deleting the fixture's
    // config member.
    context.config = std::shared_ptr<IConfig>(std::shared_ptr<IConfig>(), &config);
    context.displaySettings = &display;
    context.pageSize = pageSize.get();
    context.pageWindow = &pageWindow;
    context.ticksPerDivision = 60;
    // Assigns into the object whose address the context already holds, so the pointer set above
    // stays valid and sees the values read here.
    display = records::DisplaySettings::Read(config);
    commands.Register(router);
  }
  void Run(int id) { ASSERT_TRUE(router.Run(id)); }

  records::DisplaySettings display;
  // The context gets only the raw pointer, so this member is what keeps the page size alive.
  std::shared_ptr<PageSize> pageSize = PageSize::Create();
  FakePageWindow pageWindow;
  SettingsFakes fakes;
  ScriptedDialogs& dialogs = fakes.dialogs;
  SettingsNavigationCommands commands{fakes.Services(context, notifier)};
  CommandRouter router{false};
};

TEST_F(SettingsCommandsTest, DisplayValuesAreClampedStoredAndWritten) {
  struct Case {
    const char* name;
    // A pointer to member lets each row name the field it types into; the script applies it to the
    // record with args.*row.field.
    int records::DisplayPreferencesArgs::*field;
    int typed;
    const char* key;
    int kept;
  };
  using A = records::DisplayPreferencesArgs;
  // Three rows lie outside their ranges and are pulled to the nearest end: 25 to 20, -1 to 0 and
  // 1000 to 960. The stem value 3 is within range and stays.
  const Case cases[] = {
      {"bar line 25", &A::barLineThickness, 25, "Display.BarLineThickness", 20},
      {"curve -1", &A::curvePrecision, -1, "Display.CurveAccuracy", 0},
      {"region span 1000", &A::minimumRegionSpan, 1000, "Display.MinimumRegionSpan", 960},
      {"stem 3", &A::stemLineThickness, 3, "Display.StemLineThickness", 3},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    dialogs.display.script = [&row](A& args) { args.*row.field = row.typed; };
    Run(kDisplay);
    // The fallback of -99 matches none of the expected values, so a key that was never written
    // fails the check.
    EXPECT_EQ(config.GetInt32(row.key, -99), row.kept);
    // Reads all the settings back from the config and compares them with those in memory, which
    // also covers the fields this row did not edit.
    EXPECT_EQ(records::DisplaySettings::Read(config), display) << "every key is written";
  }
  EXPECT_TRUE(displayList.needsRebuild);
  EXPECT_EQ(pageWindow.invalidations.back(), false);
}

TEST_F(SettingsCommandsTest, MidiEventsOpenAsTheirChoiceAndStoreBack) {
  struct Case {
    int stored;
    bool shown;
    int choice;
    int number;
    int afterOk;
  };
  // -1 opens with the events hidden and stays -1. 0 and 64 open as the single-event choice with
  // that number, and OK stores the 0 as 1. 128 and anything above it, such as 500, open as the
  // other choice and are stored as 128.
  for (const Case& row :
       {Case{-1, false, 0, 0, -1}, Case{0, true, 1, 0, 1}, Case{64, true, 1, 64, 64},
        Case{128, true, 0, 0, 128}, Case{500, true, 0, 0, 128}}) {
    SCOPED_TRACE(row.stored);
    // Only the settings in memory are changed, not the config, because the dialog is filled from
    // memory; OK then writes both.
    display.midiEvents = row.stored;
    dialogs.display.AcceptAsShown();
    Run(kDisplay);
    const auto& shown = dialogs.display.shown.back();
    EXPECT_EQ(shown.showMidiEvents, row.shown);
    EXPECT_EQ(shown.midiEventsChoice, row.choice);
    EXPECT_EQ(shown.singleMidiEvent, row.number);
    EXPECT_EQ(display.midiEvents, row.afterOk);
    EXPECT_EQ(config.GetInt32("Display.MidiEvents", -99), row.afterOk);
  }
}

TEST_F(SettingsCommandsTest, BarNumbersKeepTheIntervalWithinRangeAndTheCustomText) {
  SongSettings& settings = song->GetSettings();
  settings.barNumberInterval = 7;
  struct Case {
    int type;
    int interval;
    int storedType;
    int storedInterval;
  };
  // The rows build on each other. Type 3 stores its interval within 2 to 999, so 1 becomes 2 and
  // 5000 becomes 999. Types 4 and 9 ignore the typed 12 and keep the 999 of the second row, and
  // the unknown type 9 is stored as 0.
  for (const Case& row :
       {Case{3, 1, 3, 2}, Case{3, 5000, 3, 999}, Case{4, 12, 4, 999}, Case{9, 12, 0, 999}}) {
    SCOPED_TRACE(row.type);
    dialogs.display.script = [&row](records::DisplayPreferencesArgs& args) {
      args.barNumberType = row.type;
      args.barNumberInterval = row.interval;
      args.customBarNumbers = "A B C";
    };
    Run(kDisplay);
    EXPECT_EQ(settings.barNumberType, row.storedType);
    EXPECT_EQ(settings.barNumberInterval, row.storedInterval);
  }
  // The text is kept although the last row ended on type 0.
  EXPECT_EQ(settings.customBarNumbers, "A B C");
}

TEST_F(SettingsCommandsTest, CancelChangesNothing) {
  dialogs.display.script = nullptr;
  dialogs.layout.script = nullptr;
  dialogs.pageSetup.script = nullptr;
  const records::DisplaySettings before = display;
  // The information dialog has had no script set, so it answers Cancel like the other three.
  for (int id : {kDisplay, kLayout, kPageSetup, kCompositionInfo}) Run(id);
  EXPECT_EQ(display, before);
  // The fallback comes back, which shows that the key was not written even with its unchanged
  // value.
  EXPECT_EQ(config.GetInt32("Display.BarLineThickness", -99), -99);
  EXPECT_EQ(context.lineGap, 50);
  EXPECT_TRUE(pageWindow.invalidations.empty());
  // The layout dialog did open, so the unchanged values above come from Cancel and not from a
  // command that never ran.
  EXPECT_EQ(dialogs.layout.shown.size(), 1U);
}

bool Announced(const RecordingNotifier& notifier, const std::string& value) {
  // Looks for the pair anywhere in the record, so announcements made before or after it do not
  // matter. Topics are kept until cleared, so clear them before the step under test.
  return std::ranges::find(notifier.topics, std::pair<std::string, std::string>{
                                                kModifiedTopic, value}) != notifier.topics.end();
}

// What the score file keeps marks the song edited when a dialog changes it, so closing asks
// and a termination writes a recovery copy; OK on a dialog left as shown marks nothing.
TEST_F(SettingsCommandsTest, AChangeTheScoreFileKeepsMarksTheSongEdited) {
  struct Case {
    const char* name;
    int command;
    std::function<void(ScriptedDialogs&)> answer;
  };
  const Case cases[] = {
      {"stave size", kLayout,
       [](ScriptedDialogs& d) {
         d.layout.script = [](records::LayoutArgs& args) { args.staveSizeStep = 3; };
       }},
      {"width", kLayout,
       [](ScriptedDialogs& d) {
         d.layout.script = [](records::LayoutArgs& args) { args.widthFactor = 150; };
       }},
      {"song title", kCompositionInfo,
       [](ScriptedDialogs& d) {
         d.information.script = [](records::InformationArgs& args) { args.songTitle = "Sonatina"; };
       }},
      {"first page number", kCompositionInfo,
       [](ScriptedDialogs& d) {
         d.information.script = [](records::InformationArgs& args) { args.startPageNumber = 7; };
       }},
      {"left margin", kPageSetup,
       [](ScriptedDialogs& d) {
         // Two hundredths make one page unit, so this is the smallest edit that moves the margin:
         // 1000 units show as 2000, and 2002 comes back as 1001.
         d.pageSetup.script = [](records::PageSetupArgs& args) { args.marginLeft += 2; };
       }},
      {"bar numbers", kDisplay,
       [](ScriptedDialogs& d) {
         d.display.script = [](records::DisplayPreferencesArgs& args) { args.startBarNumber = 5; };
       }},
  };
  pageSize->SetPaperSize({10500, 14850});
  pageSize->SetMargins({1000, 1000, 1000, 1000});
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // Ends the edited state left by the previous row; otherwise IsModified would already be true
    // and the row would prove nothing.
    undoManager.MarkSaved();
    notifier.topics.clear();
    row.answer(dialogs);
    Run(row.command);
    EXPECT_TRUE(undoManager.IsModified());
    EXPECT_TRUE(Announced(notifier, "true"));
  }
  undoManager.MarkSaved();
  EXPECT_FALSE(undoManager.IsModified()) << "a save ends the edited state";
  notifier.topics.clear();
  // The scripts of the rows above are still set and would edit the records again, so all four are
  // replaced before the commands run once more.
  dialogs.layout.AcceptAsShown();
  dialogs.information.AcceptAsShown();
  dialogs.pageSetup.AcceptAsShown();
  dialogs.display.AcceptAsShown();
  for (int id : {kDisplay, kLayout, kPageSetup, kCompositionInfo}) Run(id);
  EXPECT_FALSE(undoManager.IsModified()) << "OK on dialogs left as shown";
  EXPECT_FALSE(Announced(notifier, "true"));
}

TEST_F(SettingsCommandsTest, LayoutSetsTheStaveSizeAndTheHeadWidthFollows) {
  struct Case {
    int lineGap;
    int step;
    int newGap;
    int headWidth;
  };
  // Gaps of 60 and 40 match no offered size and open as step 0, and OK then sets the gap of that
  // step, 50. A gap of 100 is step 2 and stays. The head width is 1.3 times the gap: 65 for 50 and
  // 130 for 100.
  for (const Case& row : {Case{60, 0, 50, 65}, Case{40, 0, 50, 65}, Case{100, 2, 100, 130}}) {
    SCOPED_TRACE(row.lineGap);
    context.lineGap = row.lineGap;
    dialogs.layout.AcceptAsShown();
    Run(kLayout);
    EXPECT_EQ(dialogs.layout.shown.back().staveSizeStep, row.step);
    EXPECT_EQ(context.lineGap, row.newGap);
    EXPECT_EQ(context.headWidth, row.headWidth);
  }
}

TEST_F(SettingsCommandsTest, LayoutOffersTheDivisionFactorsAndTakesTheChosenOne) {
  context.divisionFactor = 2.0;
  dialogs.layout.script = [](records::LayoutArgs& args) {
    args.divisionFactorIndex = 0;
    args.widthFactor = 150;
    args.ticksPerDivision = 60;
  };
  Run(kLayout);
  const records::LayoutArgs& shown = dialogs.layout.shown.back();
  EXPECT_EQ(shown.divisionFactors, (std::vector<std::string>{"0.25", "0.5", "1", "2", "4"}));
  // The current factor 2.0 is the fourth entry of the list, hence index 3. The record was copied
  // before the script chose index 0, which gives the 0.25 below.
  EXPECT_EQ(shown.divisionFactorIndex, 3);
  EXPECT_EQ(context.divisionFactor, 0.25);
  EXPECT_EQ(context.widthFactor, 150);
  EXPECT_EQ(context.ticksPerDivision, 60);
  EXPECT_TRUE(displayList.needsRebuild);
}

TEST_F(SettingsCommandsTest, LayoutRefusesBadNumbersBeforeAnySetterRuns) {
  struct Case {
    const char* name;
    std::function<void(records::LayoutArgs&)> edit;
  };
  const Case cases[] = {
      {"unreadable factor",
       [](records::LayoutArgs& a) {
         // The list is part of the record, so the script can swap an entry for a text that is not
         // a plain number and then choose it.
         a.divisionFactors[0] = "1/4";
         a.divisionFactorIndex = 0;
       }},
      {"no factor chosen", [](records::LayoutArgs& a) { a.divisionFactorIndex = -1; }},
      {"zero width", [](records::LayoutArgs& a) { a.widthFactor = 0; }},
      {"negative stave size", [](records::LayoutArgs& a) { a.staveSizeStep = -3; }},
      {"no ticks per division", [](records::LayoutArgs& a) { a.ticksPerDivision = 0; }},
  };
  context.ticksPerDivision = 120;
  context.divisionFactor = 1.0;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    fakes.messageBox.shown.clear();
    // Every row also makes good edits to the width, triplets and stave size. If a setter ran
    // before all values were checked, one of these would show up in the context below.
    dialogs.layout.script = [&row](records::LayoutArgs& args) {
      args.widthFactor = 170;
      args.triplets = true;
      args.staveSizeStep = 2;
      // Comes last so that the row's bad value replaces the good one set above for the same field.
      row.edit(args);
    };
    Run(kLayout);
    EXPECT_EQ(context.widthFactor, 100);
    EXPECT_FALSE(context.useTriplets);
    EXPECT_EQ(context.lineGap, 50);
    EXPECT_EQ(context.ticksPerDivision, 120);
    EXPECT_EQ(context.divisionFactor, 1.0);
    // One message for each refusal; the box is cleared at the top of the loop, so earlier rows do
    // not count.
    ASSERT_EQ(fakes.messageBox.shown.size(), 1U);
  }
}

TEST_F(SettingsCommandsTest, PageSetupShowsHundredthsAndKeepsTheExactPageUnits) {
  // The odd values 10501, 1001 and 999 make a loss of precision visible: doubled they are 21002,
  // 2002 and 1998, and halving these must give the same units back.
  pageSize->SetPaperSize({10501, 14850});
  pageSize->SetMargins({1001, 1000, 999, 1000});
  dialogs.pageSetup.AcceptAsShown();
  Run(kPageSetup);
  EXPECT_EQ(dialogs.pageSetup.shown.back(),
            (records::PageSetupArgs{21002, 29700, 2002, 2000, 1998, 2000}));
  EXPECT_EQ(pageSize->GetPaperSize(), (geom::Size<int>{10501, 14850}));
  EXPECT_EQ(pageSize->GetMargins(), (geom::Rect<int>{1001, 1000, 999, 1000}));
  EXPECT_TRUE(displayList.needsRebuild);
  // Page setup invalidates the window with true, where the display settings do so with false.
  EXPECT_EQ(pageWindow.invalidations.back(), true);
}

TEST_F(SettingsCommandsTest, PageSetupInWholeMillimetresKeepsTheValuesLeftAsShown) {
  // A dialog that shows millimetres: 21002 hundredths shows as 210 and comes back as 21002;
  // a margin typed as 15 mm is 1500 hundredths.
  EXPECT_EQ(records::ToMillimetres(21002), 210);
  EXPECT_EQ(records::FromMillimetres(210, 21002), 21002);
  // The stored 2002 would show as 20, so 15 counts as a new value and the odd 2 hundredths are
  // dropped.
  EXPECT_EQ(records::FromMillimetres(15, 2002), 1500);
}

TEST_F(SettingsCommandsTest, PageSetupRefusesMarginsThatLeaveNoPage) {
  pageSize->SetPaperSize({10500, 14850});
  pageSize->SetMargins({1000, 1000, 1000, 1000});
  // Together the margins are 24000 hundredths, or 12000 page units, which is more than the paper
  // width of 10500.
  dialogs.pageSetup.script = [](records::PageSetupArgs& args) {
    args.marginLeft = 12000;
    args.marginRight = 12000;
  };
  Run(kPageSetup);
  EXPECT_EQ(pageSize->GetMargins(), (geom::Rect<int>{1000, 1000, 1000, 1000}));
  EXPECT_EQ(fakes.messageBox.shown.size(), 1U);
}

// The page must keep room for the song's staves: at a line gap of 50 a stave with 4 gaps above
// and below is 600 high.
class PageSetupFitTest : public SettingsCommandsTest {};

TEST_F(PageSetupFitTest, RefusesMarginsThatLeaveAStaveNoRoom) {
  // Four gaps above, four below and the four between the stave's own lines make 12 gaps, and 12 *
  // 50 = 600.
  song->GetStaves().push_back(MakeTestStave("Piano", 0, 4, 4));
  context.lineGap = 50;
  pageSize->SetPaperSize({10500, 14850});
  pageSize->SetMargins({1000, 1000, 1000, 1000});
  struct Row {
    const char* name;
    int marginTop;  // hundredths of a millimetre, two to a page unit
    bool kept;
  };
  // A top margin of 13250 units leaves 14850 - 1000 - 13250 = 600, exactly the height of the
  // stave, and is kept. One unit more leaves 599 and is refused.
  const Row rows[] = {
      {"a stave still fits", 2 * (14850 - 1000 - 600), true},
      {"no stave fits", 2 * (14850 - 1000 - 599), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The first row's margin was accepted and is still set, so it is put back to 1000, the value a
    // refused row must leave in place.
    pageSize->SetMargins({1000, 1000, 1000, 1000});
    fakes.messageBox.shown.clear();
    dialogs.pageSetup.script = [&row](records::PageSetupArgs& args) {
      args.marginTop = row.marginTop;
    };
    Run(kPageSetup);
    // The row gives hundredths and the page size holds units, hence the division by two.
    EXPECT_EQ(pageSize->GetMargins().top, row.kept ? row.marginTop / 2 : 1000);
    EXPECT_EQ(fakes.messageBox.shown.size(), row.kept ? 0U : 1U);
  }
}

TEST_F(SettingsCommandsTest, CompositionInfoStoresItsTextsWithoutRepainting) {
  context.composer = "Bartók";
  song->GetSettings().startPageNumber = 3;
  // The composer is not edited here, so it must come through OK unchanged, while the title and the
  // first page number take the new values.
  dialogs.information.script = [](records::InformationArgs& args) {
    args.songTitle = "Concerto";
    args.startPageNumber = 5;
  };
  Run(kCompositionInfo);
  const records::InformationArgs& shown = dialogs.information.shown.back();
  // No title was set before, so the dialog opens with this text.
  EXPECT_EQ(shown.songTitle, "Untitled Composition");
  EXPECT_EQ(shown.composer, "Bartók");
  EXPECT_EQ(shown.startPageNumber, 3);
  EXPECT_EQ(context.songTitle, "Concerto");
  EXPECT_EQ(context.composer, "Bartók");
  EXPECT_EQ(song->GetSettings().startPageNumber, 5);
  EXPECT_TRUE(pageWindow.invalidations.empty());
}

}  // namespace
}  // namespace qv::test
