/*
 * Tests the logic behind the status line, ruler strip, tool bar and player bar with no real
 * window. Layouts, labels and button tables are compared with fixed numbers, while the controllers
 * get recording callbacks or a recording view whose entries show what was done and in which order.
 * Context, song and notifier come from the playback fixture, and most controller tests act by
 * sending a notification or a button click. Player bar tests also involve a timer, so they must
 * run the queue dispatcher by hand before its reports reach the view.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/midi/fakemidisystem.h"
#include "qvcore/context/statefactory.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/config.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/model/iplaymarkers.h"
#include "qvcore/palettes/barbuttonpictures.h"
#include "qvcore/palettes/iconbarcontroller.h"
#include "qvcore/palettes/iconbuttons.h"
#include "qvcore/palettes/playwindowcontroller.h"
#include "qvcore/palettes/rulerlabels.h"
#include "qvcore/palettes/statusbuttons.h"
#include "qvcore/palettes/statusedit.h"
#include "qvcore/palettes/statuslinelayout.h"
#include "qvcore/palettes/statusreadouts.h"
#include "qvcore/palettes/transportbuttons.h"
#include "qvcore/playback/mididevicemanager.h"
#include "qvcore/playback/playbackfixture.h"
#include "qvcore/playback/playwindowmodel.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/stavecreation.h"
#include "qvcore/view/currenttoolproperties.h"
#include "support/logcapture.h"
#include "support/nulltool.h"
#include "support/queuedispatcher.h"

namespace qv::test {
namespace {

using Lines = std::vector<std::string>;

// A tool that records the status field's keys and text.
class EditingTool final : public test::NullTool {
 public:
  explicit EditingTool(int id) : test::NullTool(id) {}
  void EditNext() override { calls.push_back("next"); }
  void EditPrevious() override { calls.push_back("previous"); }
  void AcceptEdit() override { calls.push_back("accept"); }
  void CancelEdit() override { calls.push_back("cancel"); }
  Lines calls;
};

// Adds a helper for staves that can show a pitch, since the pitch readout needs a clef as well as
// a stave.
class BarsTest : public PlaybackFixture {
 protected:
  // A treble stave with its clef and C major key at tick 0.
  std::shared_ptr<Stave> AddTrebleStave(const std::string& name) {
    auto [stave, clef, key] = MakeStave(&context, song, &notifier, &undo, 0, 2, 2, name, false,
                                        false, 0, 0, true, true, false, false);
    song->AddToList(stave);
    song->AddToList(clef);
    song->AddToList(key);
    return stave;
  }
};

// --- Status line

TEST_F(BarsTest, TheStatusLineReadsPositionAndPitchUnderTheCursor) {
  const auto stave = AddTrebleStave("Melody");
  context.currentPage = 2;
  // With 960 ticks to a bar and 240 to a beat, this is bar 2, beat 3, tick 10 when counted from
  // one, hence "2:3:10" below.
  const CursorLocation middleC(960 + 480 + 10, nullptr, stave, NotePitch::kMiddleC - 6);
  const auto texts = StatusTextsAt(context, middleC, false);
  EXPECT_EQ(texts.page, "2");
  EXPECT_EQ(texts.stave, "Melody");
  EXPECT_EQ(texts.beat, "2:3:10");
  EXPECT_EQ(texts.pitch, "60");
  flags.displayMidiMode = false;
  EXPECT_EQ(StatusPitchText(context, middleC, false), "5C");
  // One more in the cursor's pitch is one step up the stave, so C becomes D.
  EXPECT_EQ(StatusPitchText(context, middleC.WithPitch(NotePitch::kMiddleC - 5), false), "5D");
  flags.showBarBeatTick = false;
  EXPECT_EQ(StatusBeatText(context, 1450), "1450");
  // The list is indexed by MIDI pitch, so entry 60 names the same middle C that was read as "60"
  // above. The last argument of StatusPitchText asks for the drum name.
  context.drumList.assign(128, "");
  context.drumList[60] = "Hi Bongo";
  EXPECT_EQ(StatusPitchText(context, middleC, true), "Hi Bongo");
}

// No stave, or one of a song shown before, leaves the pitch; a stave of a song still being
// made, before its clef, shows no pitch. Neither is an error worth a log line.
TEST_F(BarsTest, APositionWithoutAKnownStaveOrClefHasNoPitch) {
  // The stave is taken out of the tuple and not added to the song, which makes it one that the
  // context does not know.
  const auto earlier = std::get<0>(MakeStave(&context, song, &notifier, &undo, 0, 2, 2, "Earlier",
                                             false, false, 0, 0, true, true, false, false));
  const auto bare = AddStave("Bare", 0);  // a stave without a clef
  // Capturing starts after the staves are made, so the final check covers just the readout calls.
  const LogCapture log;
  // The two results differ: nullopt leaves the pitch field as it was, while an empty text clears
  // it.
  EXPECT_EQ(StatusPitchText(context, CursorLocation(0, nullptr, nullptr, 35), false), std::nullopt);
  EXPECT_EQ(StatusPitchText(context, CursorLocation(0, nullptr, earlier, 35), false), std::nullopt);
  EXPECT_EQ(StatusPitchText(context, CursorLocation(960, nullptr, bare, 35), false), "");
  EXPECT_EQ(StatusTextsAt(context, CursorLocation(0, nullptr, bare, 35), false).stave, "Bare");
  EXPECT_EQ(log.Text(), "");
}

TEST_F(BarsTest, TheEditFieldPublishesItsTextAndGivesTheToolItsKeys) {
  auto tool = std::make_shared<EditingTool>(13);
  context.currentTool = tool;
  StatusEdit edit(&context, &notifier);
  Lines seen;
  std::vector<int> tables;
  // Text and visibility go into one list so that their relative order is checked; accelerator
  // tables are kept apart.
  edit.SetView({.show = [&](bool show) { seen.push_back(show ? "show" : "hide"); },
                .setText = [&](const std::string& text) { seen.push_back("text '" + text + "'"); },
                .useAccelerators = [&](int table) { tables.push_back(table); }});
  const auto connection = notifier.Subscribe(
      "StatusEdit.Char", false, [&](std::string text) { seen.push_back("char " + text); });
  notifier.Notify("LyricTool.EditText", "begin");
  EXPECT_TRUE(edit.IsShown());
  edit.TypeText("l");
  edit.TypeText("la");
  EXPECT_EQ(edit.GetText(), "la");
  // Each command is first translated to a key of the field. The result is dereferenced unchecked,
  // so all four commands must have a key; ClickAtMarker at the end has none.
  for (const int command : {cmd::MarkerRight, cmd::MarkerLeft, cmd::EnterKey, cmd::EscapeKey})
    edit.PressKey(*StatusEditKeyOfCommand(command));
  EXPECT_EQ(tool->calls, (Lines{"next", "previous", "accept", "cancel"}));
  EXPECT_EQ(edit.GetText(), "");
  // A value other than "begin" or "end" must not hide the field.
  notifier.Notify("LyricTool.EditText", "other");
  EXPECT_TRUE(edit.IsShown());
  notifier.Notify("LyricTool.EditText", "end");
  notifier.Notify("LyricTool.EditText", "end");  // a hidden field stays as it is
  EXPECT_FALSE(edit.IsShown());
  // "begin" empties the field before showing it, so old text does not flash up. Typing publishes
  // the text without setting it in the view again, each of the four keys empties the field once,
  // and the first "end" just hides it.
  EXPECT_EQ(seen, (Lines{"text ''", "show", "char l", "char la", "text ''", "text ''", "text ''",
                         "text ''", "hide"}));
  // The first table is set by "begin" and the second by "end"; the repeated "end" adds no entry.
  EXPECT_EQ(tables, (std::vector<int>{133, 1000}));
  EXPECT_EQ(StatusEditKeyOfCommand(cmd::ClickAtMarker), std::nullopt);
}

TEST(StatusLineLayoutTest, FieldsShowWhileTheyFitAndThePageButtonsStayRightOf120) {
  const Config config(nullptr);
  auto layout = StatusLineLayout::FromConfig(config);
  EXPECT_EQ(layout.track.x, 124);
  EXPECT_EQ(layout.beat.x, 314);
  EXPECT_EQ(layout.pitch.x, 424);
  layout.Fit(1000, 30, false);
  // The pitch field ends at 524 and the next one starts 10 further on.
  EXPECT_EQ(layout.stave.x, 534);
  EXPECT_TRUE(layout.stave.shown);
  // The page buttons take the last 90 pixels: 1000 - 90 = 910.
  EXPECT_EQ(layout.pageButtonX, 910);
  layout.Fit(600, 30, false);  // pitch ends at 524: 524 + 5 + 90 is not below 600
  EXPECT_TRUE(layout.beat.shown);
  EXPECT_FALSE(layout.pitch.shown);
  EXPECT_FALSE(layout.stave.shown);
  layout.Fit(700, 30, true);  // the drum field is wider and moves the stave field
  EXPECT_EQ(layout.pitch.width, 180);
  // 424 + 180 = 604, plus the gap of 10. The stave field therefore has to be placed again whenever
  // the drum mode changes.
  EXPECT_EQ(layout.stave.x, 614);
  // 50 - 90 would be negative, so the page buttons stop at their smallest position.
  layout.Fit(50, 30, false);
  EXPECT_FALSE(layout.track.shown);
  EXPECT_EQ(layout.pageButtonX, 120);
}

// --- Ruler strip

TEST_F(BarsTest, RulerLabelsNumberBeatsAndBarsFromOne) {
  const RulerLabels labels(context, {240, 4, 4});
  EXPECT_EQ(labels.BeatLabel(960 + 480), "3");
  // Tick 120 of a bar lies half way through a beat, and such a division gets no label.
  EXPECT_EQ(labels.BeatLabel(960 + 120), std::nullopt);
  EXPECT_EQ(labels.BarLabel(0), "1");
  EXPECT_EQ(labels.BarLabel(960 * 4), "5");
  // A beat label needs 10 pixels after the previous label's end (the one at 44 is 8 past
  // it); bar labels always show.
  const auto width = [](const std::string&) { return 6; };
  const std::vector<RulerMarkAt> marks{
      {0, 0, RuleMarkType::Bar},         {5, 0, RuleMarkType::Division},
      {20, 120, RuleMarkType::Division}, {30, 240, RuleMarkType::Division},
      {44, 480, RuleMarkType::Division}, {50, 720, RuleMarkType::Division},
      {60, 960, RuleMarkType::Bar}};
  // With labels 6 wide, the one at 0 ends at 6, so the beat at 5 is dropped; the mark at 20 is not
  // on a beat. The label at 30 ends at 36, which rules out 44 but allows 50. That one ends at 56,
  // and the bar at 60 shows although it is just 4 further on.
  EXPECT_EQ(labels.Labels(marks, width),
            (std::vector<RulerLabel>{
                {0, "1", true}, {30, "2", false}, {50, "4", false}, {60, "2", true}}));
}

// --- Tool bar

TEST(IconButtonsTest, TwentyButtonsInFourGroupsWithTheirTips) {
  const auto buttons = IconButtons();
  ASSERT_EQ(buttons.size(), 20u);
  // Buttons are 36 apart, with 5 more between groups: 108 + 36 + 5 = 149. The groups hold 4, 8, 4
  // and 4 buttons.
  const std::vector<int> xs{0,   36,  72,  108, 149, 185, 221, 257, 293, 329,
                            365, 401, 442, 478, 514, 550, 591, 627, 663, 699};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ToolButtonX(buttons[i]), xs[i]);
    // Tip ids run on from 42 in button order, so a button inserted in the middle would shift the
    // tips of those after it.
    EXPECT_EQ(buttons[i].tooltipText, 42 + static_cast<int>(i));
    EXPECT_FALSE(ResourceStrings::GetString(buttons[i].tooltipText).empty());
    // Comparing the two tests for zero demands that exactly one of the ids is set: a button either
    // selects a tool or posts a command.
    EXPECT_NE(buttons[i].toolId == 0, buttons[i].postedCommand == 0);
  }
  EXPECT_EQ(ResourceStrings::GetString(buttons[13].tooltipText), "Zoom out");
}

// --- Status line and player bar

TEST(StatusButtonsTest, ModeButtonsThenPageButtonsWithTheirTipsAndCommands) {
  struct Row {
    int id;
    const char* tip;
    int command;
  };
  const std::vector<Row> rows{
      {kPlayNoteButton, "Play sound when dragging notes", cmd::TogglePlayNoteWhenDragging},
      {kSnapButton, "Snap to ruler division", cmd::ToggleSnap},
      {kDivisionsMatchNoteButton, "Change ruler divisions to match note length",
       cmd::ToggleDivisionsMatchNote},
      {kShowHandlesButton, "Display handles", cmd::ToggleShowHandles},
      {kPreviousPageButton, "Go to previous page", cmd::PreviousPage},
      {kNextPageButton, "Go to next page", cmd::NextPage},
  };
  const auto buttons = StatusButtons();
  ASSERT_EQ(buttons.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].tip);
    EXPECT_EQ(buttons[i].id, rows[i].id);
    EXPECT_EQ(ResourceStrings::GetString(buttons[i].tooltipText), rows[i].tip);
    EXPECT_EQ(buttons[i].postedCommand, rows[i].command);
    // The page buttons count from 0 again because their x is relative to their own group: the mode
    // buttons are at 0, 30, 60 and 90, the page buttons at 0 and 30.
    EXPECT_EQ(buttons[i].x, 30 * static_cast<int>(i < 4 ? i : i - 4));
    // Only the mode buttons have a pressed look.
    EXPECT_EQ(buttons[i].pressedBitmapId != 0, i < 4);
  }
  // A mode topic changes the look of its button, so it has to lead to one of the first four, which
  // have a pressed picture.
  for (const auto& [topic, id] : StatusModeTopics()) {
    SCOPED_TRACE(topic);
    EXPECT_TRUE(std::ranges::any_of(buttons.first(4), [id](const auto& b) { return b.id == id; }));
  }
}

TEST(TransportButtonsTest, RewindPlayPauseStopRecordInCreationOrder) {
  // Rows are compared by index, so the order counts too. A 0 in the third place means that the
  // button has no pressed picture, as for Rewind and Stop.
  const std::vector<TransportButton> documented{
      {327, 2239, 0, "Rewind"}, {322, 2185, 2186, "Play"},   {326, 2179, 2180, "Pause"},
      {325, 2252, 0, "Stop"},   {323, 2195, 2196, "Record"},
  };
  const auto buttons = TransportButtons();
  ASSERT_EQ(buttons.size(), documented.size());
  for (std::size_t i = 0; i < documented.size(); ++i) {
    SCOPED_TRACE(documented[i].tooltip);
    EXPECT_EQ(buttons[i].id, documented[i].id);
    EXPECT_EQ(buttons[i].bitmapId, documented[i].bitmapId);
    EXPECT_EQ(buttons[i].pressedBitmapId, documented[i].pressedBitmapId);
    EXPECT_EQ(std::string(buttons[i].tooltip), documented[i].tooltip);
  }
}

// Records what the tool bar posts and how its buttons look, starting from a current tool that is
// outside the beam family.
class IconBarTest : public BarsTest {
 protected:
  IconBarTest() {
    context.currentToolProperties = &properties;
    context.currentTool = std::make_shared<test::NullTool>(1);
  }
  // The bar is made on request, not as a member, because it sets button looks while being
  // constructed and a test may need to send a notification first. The callbacks hold this
  // fixture's address, so the bar must not outlive it.
  IconBarController Make() {
    return IconBarController(
        &context, &notifier, [this](int command) { posted.push_back(command); },
        [this](std::size_t button, int state) {
          looks.push_back(std::to_string(button) + "=" + std::to_string(state));
        });
  }
  CurrentToolProperties properties{&context, &notifier};
  std::vector<int> posted;
  Lines looks;
};

TEST_F(IconBarTest, ToolButtonsSelectToolsAndOthersPostTheirCommand) {
  auto bar = Make();
  bar.ButtonClicked(2007);  // zoom out
  bar.ButtonClicked(2011);
  bar.ButtonClicked(4073);
  EXPECT_EQ(posted, (std::vector<int>{cmd::ZoomOut, cmd::IncreaseSpacing, cmd::FileNew}));
  bar.ButtonClicked(2019);  // lyric
  // The beam family: from another tool the remembered variant, then flipping.
  bar.ButtonClicked(2015);
  // Selecting a tool is just recorded in selectedTools here, so the test has to change the current
  // tool itself before the next click.
  context.currentTool = std::make_shared<test::NullTool>(10);
  bar.ButtonClicked(2015);
  context.currentTool = std::make_shared<test::NullTool>(11);
  bar.ButtonClicked(2015);
  // The lyric button gives 13. The first beam click starts from tool 1 and takes the value
  // remembered under 10; after that tool 10 leads to 11 and tool 11 back to 10.
  EXPECT_EQ(context.selectedTools, (std::vector<int>{13, properties.GetValue(10), 11, 10}));
  // Clicks alone leave the looks as they are; a button changes when the Context.MusicTool
  // notification arrives.
  EXPECT_TRUE(looks.empty());
  // An id that belongs to no button posts nothing, so the count stays at the three commands above.
  bar.ButtonClicked(9999);
  EXPECT_EQ(posted.size(), 3u);
}

TEST_F(IconBarTest, TheCurrentToolsButtonIsPressedWithItsAlternateLook) {
  // Sent before the bar exists, so the bar has to pick up the last value when it subscribes.
  notifier.Notify("Context.MusicTool", "Pointer");
  auto bar = Make();  // the last tool is pressed at once
  EXPECT_EQ(looks, (Lines{"4=1"}));
  notifier.Notify("Context.MusicTool", "InvertedBeam");
  EXPECT_EQ(bar.State(4), 0);
  // States are 0 for released, 1 for pressed and 2 for the alternate look. Both beam variants
  // share button 6, and the inverted one uses the alternate.
  EXPECT_EQ(bar.State(6), 2);
  notifier.Notify("Context.MusicTool", "Beam");
  EXPECT_EQ(bar.State(6), 1);
  looks.clear();
  notifier.Notify("Context.MusicTool", "Marker");  // no button: nothing changes
  notifier.Notify("Context.MusicTool", "no such tool");
  EXPECT_TRUE(looks.empty());
  EXPECT_EQ(bar.State(6), 1);
}

TEST(ResizeDamageTest, TheUncoveredStripAndTheOldBorderAreRepainted) {
  // The strip starts 5 pixels inside the old right edge, to cover the old border, and runs to the
  // new width. When the bar shrinks, start and end coincide and the strip is empty; when the old
  // width is below 5, the start is held at 0.
  EXPECT_EQ(ResizeDamage(700, 900), (StripDamage{695, 900}));
  EXPECT_EQ(ResizeDamage(900, 500), (StripDamage{895, 895}));
  EXPECT_EQ(ResizeDamage(3, 500), (StripDamage{0, 500}));
}

// --- Pictures

TEST(BarPicturesTest, EveryButtonHasAVisiblePictureAtBothScales) {
  // Gathers the picture ids from all three button tables, so a button added to one of them is
  // checked here without further work. Optional pictures are skipped when their id is 0.
  std::vector<std::uint16_t> needed;
  for (const auto& button : IconButtons()) {
    for (const auto id : {button.bitmapId, button.pressedBitmapId, button.alternateBitmapId}) {
      if (id != 0) needed.push_back(id);
    }
  }
  for (const auto& button : StatusButtons()) {
    needed.push_back(button.bitmapId);
    if (button.pressedBitmapId != 0) needed.push_back(button.pressedBitmapId);
  }
  for (const auto& button : TransportButtons()) {
    needed.push_back(button.bitmapId);
    if (button.pressedBitmapId != 0) needed.push_back(button.pressedBitmapId);
  }
  for (const auto id : needed) {
    SCOPED_TRACE(id);
    // Iterators from two calls are compared, which needs BarPictureIds to return the same
    // underlying range each time.
    EXPECT_NE(std::ranges::find(BarPictureIds(), id), BarPictureIds().end());
    for (const int scale : {1, 2}) {
      const auto picture = DrawBarPicture(id, scale);
      ASSERT_EQ(picture.width, 30 * scale);
      ASSERT_EQ(picture.height, 20 * scale);
      const auto inked =
          std::ranges::count_if(picture.pixels, [](std::uint32_t p) { return (p >> 24) > 128; });
      // The top byte is the pixel's opacity. The limit grows with the area, from 12 of 600 pixels
      // at scale 1 to 48 of 2400 at scale 2.
      EXPECT_GT(inked, 12 * scale * scale);
    }
  }
  EXPECT_TRUE(DrawBarPicture(1, 1).IsEmpty());
}

// --- Player bar

class RecordingPlayView final : public IPlayWindowView {
 public:
  // Packs the three states into one short text, with a dash for each that is off: "PH-" is playing
  // and paused, "---" is stopped.
  void SetTransportStates(bool playing, bool paused, bool recording) override {
    states.push_back(std::string(playing ? "P" : "-") + (paused ? "H" : "-") +
                     (recording ? "R" : "-"));
  }
  void RefreshPositionControls() override { ++refreshes; }
  void ShowPlayTick(Tick tick) override { ticks.push_back(tick); }
  Lines states;
  int refreshes = 0;
  std::vector<Tick> ticks;
};

class PlayerBarTest : public BarsTest {
 protected:
  // The MIDI system, state factory, track and stave are in place before SetContext connects the
  // controller to the context and notifier.
  PlayerBarTest() {
    play::MidiDeviceManager::InstallGlobal(system);
    context.stateFactory = &states;
    piano = AddTrack("Piano", 0, 0);
    upper = AddTrebleStave("Upper");
    controller.SetContext(&context, &notifier);
  }
  // Runs what is still queued while controller and view exist, as members are destroyed after this
  // body.
  ~PlayerBarTest() override { dispatcher.RunPending(); }

  // There is one output and no input device; the refusal to record in the last test depends on
  // that.
  std::shared_ptr<midi::FakeMidiSystem> system = std::make_shared<midi::FakeMidiSystem>(
      std::vector<midi::OutputCapabilities>{{"Synth", 2}}, std::vector<midi::InputCapabilities>{});
  StateFactory states;
  QueueDispatcher dispatcher;
  RecordingPlayView view;
  // Declared after the dispatcher and the view because it keeps their addresses; members are
  // destroyed in reverse order, so it goes first.
  PlayWindowController controller{
      std::make_unique<PlayWindowModel>([](auto, const std::string&, int) {}, &dispatcher),
      &dispatcher, &view};
  std::shared_ptr<Track> piano;
  std::shared_ptr<Stave> upper;
};

TEST_F(PlayerBarTest, PlayMovesThePositionOnTheWindowThreadAndCloseStopsInTime) {
  // Forty crotchets, so the song does not end by itself while the test is still clicking buttons.
  AddNote(piano, upper, {.duration = 240 * 40});
  // As the frame's player messages do: every position report goes to the model.
  const auto positions =
      notifier.Subscribe(EventType::PlayPosition, [this](EventType kind, int first, int second) {
        if (kind == EventType::PlayPosition) controller.GetModel().OnPlayPosition(first, second);
      });
  EXPECT_TRUE(controller.ButtonClicked(kPlayButton));
  ASSERT_TRUE(controller.GetModel().IsPlaying());
  EXPECT_EQ(view.states, (Lines{"P--"}));
  controller.ButtonClicked(kPlayButton);  // a second click while playing does nothing
  EXPECT_TRUE(controller.GetModel().IsPlaying());
  // The timer's reports reach the view only through the window thread's queue, latest first.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The test thread plays the part of the window thread and has to run the queue itself. The
  // deadline ends the loop if no report comes, and the assertion after it then fails.
  while (view.ticks.empty() && std::chrono::steady_clock::now() < deadline) {
    dispatcher.RunPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(view.ticks.empty());
  EXPECT_GE(view.ticks.back(), 0);
  controller.ButtonClicked(kPauseButton);
  EXPECT_EQ(view.states.back(), "PH-");
  const auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(controller.CanClose(std::chrono::seconds(2)));
  // Returning sooner than the allowed time shows that playback really stopped and the wait did not
  // just run out.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  EXPECT_FALSE(controller.GetModel().IsPlaying());
  EXPECT_FALSE(controller.GetModel().IsTimerRunning());
}

TEST_F(PlayerBarTest, PlayWhilePausedGoesOnWherePauseStopped) {
  AddNote(piano, upper, {.duration = 240 * 40});
  ASSERT_TRUE(controller.ButtonClicked(kPlayButton));
  controller.ButtonClicked(kPauseButton);
  ASSERT_EQ(view.states.back(), "PH-");
  ASSERT_FALSE(controller.GetModel().IsTimerRunning());
  // While paused, a click on Play resumes, unlike a click during normal playing, which is ignored.
  controller.ButtonClicked(kPlayButton);
  EXPECT_EQ(view.states.back(), "P--") << "only Play is shown pressed";
  EXPECT_FALSE(controller.GetModel().IsPaused());
  EXPECT_TRUE(controller.GetModel().IsPlaying());
  EXPECT_TRUE(controller.GetModel().IsTimerRunning()) << "the song sounds again";
  EXPECT_TRUE(controller.CanClose(std::chrono::seconds(2)));
}

TEST_F(PlayerBarTest, AtTheEndOfThePlayTheTransportStopsAndTheButtonsAreReleased) {
  AddNote(piano, upper, {.duration = 120});
  std::vector<std::string> finishes;
  const auto finish = notifier.Subscribe(
      "Play.Finish", false, [&finishes](const std::string& value) { finishes.push_back(value); });
  ASSERT_TRUE(controller.ButtonClicked(kPlayButton));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The queue has to run here too, since the end of the play is handled on the window thread.
  while (controller.GetModel().IsPlaying() && std::chrono::steady_clock::now() < deadline) {
    dispatcher.RunPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(controller.GetModel().IsPlaying());
  EXPECT_EQ(view.states.back(), "---");
  EXPECT_EQ(finishes.size(), 1U) << "the score's play tracker goes once";
  // A transport event from another thread waits for the window thread.
  view.states.clear();
  // Joining first means that the notification has been sent in full, so an empty list afterwards
  // shows that it was queued and not that it is still to come.
  std::thread([this] { notifier.Notify(EventType::TransportStateChanged, 0, 0); }).join();
  EXPECT_TRUE(view.states.empty());
  dispatcher.RunPending();
  EXPECT_EQ(view.states, (Lines{"---"}));
}

TEST_F(PlayerBarTest, MarkersAndTheEndOfTheSongRefreshThePositionControls) {
  song->GetPlayMarkers().SetRecordFromTick(480);
  notifier.Notify(ObjectType::EndMark, ActionType::Changed, 960);
  // One refresh for the moved record marker and one for the end mark; more are allowed.
  EXPECT_GE(view.refreshes, 2);
  const int before = view.refreshes;
  controller.ButtonClicked(kRecordButton);  // no input device: refused, controls refreshed
  EXPECT_EQ(view.refreshes, before + 1);
  EXPECT_EQ(context.recordMode, 0);
  // An id outside the transport buttons is reported as not handled.
  EXPECT_FALSE(controller.ButtonClicked(4000));
}

}  // namespace
}  // namespace qv::test
