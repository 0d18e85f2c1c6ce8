/*
 * Runs the property editors of song objects against scripted dialogs and checks what they show,
 * what they store and which undo step they leave. A typical test adds an object to the song,
 * empties the undo list, sets a lambda in editorDialogs and calls Edit, which asks the factory for
 * the editor of the object's type and runs it. The lambda copies the record the editor filled in,
 * then changes it as a user would. The snapshot to compare with has to be taken after the object
 * is added and before Edit, so that it covers the edit alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qvcore/dlg/editorfactory.h"
#include "qvcore/editors/scriptededitordialogs.h"
#include "qvcore/events/channelpressure.h"
#include "qvcore/events/customspace.h"
#include "qvcore/events/event.h"
#include "qvcore/events/multibarrestregion.h"
#include "qvcore/events/pitchwheel.h"
#include "qvcore/events/repeatregion.h"
#include "qvcore/events/sysex.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/frame/editcommandsfixture.h"
#include "qvcore/notes/triplet.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timesig.h"

namespace qv::test {
namespace {

constexpr int kTupletiseSelected = cmd::TupletiseSelected;

class EditorsTest : public EditCommandsTest {
 protected:
  // Returns the editor's own answer, which is false for a cancelled or refused edit. EXPECT_TRUE
  // reports a missing editor but does not stop the test, so the return line checks the pointer
  // again before using it.
  bool Edit(const std::shared_ptr<MusicObjectImpl>& object) {
    dlg::EditorFactory factory(&editorDialogs, &context, &notifier);
    const auto editor = factory.Create(object->GetObjectType());
    EXPECT_TRUE(editor) << "no editor for type " << object->GetObjectType();
    return editor && editor->Edit(object);
  }
  // Puts the event on the first track and stave. The undo list is emptied after AddToList, so a
  // later check sees the edit alone. A test that needs an earlier step in the list must make it
  // after calling this.
  template <typename EventType>
  std::shared_ptr<EventType> AddEvent(Tick tick, EventData data, std::uint8_t status) {
    auto event = std::make_shared<EventType>(&context, song, &notifier, &undoManager, tracks[0],
                                             staves[0], tick, 0, status, std::move(data));
    song->AddToList(event);
    undoManager.GetUndo().ClearUndo();
    return event;
  }
  // A bpm of 0 makes a tempo that has not been chosen yet, which the editor treats differently
  // from a real one.
  std::shared_ptr<Tempo> AddTempo(Tick tick, int bpm) {
    auto tempo = std::make_shared<Tempo>(&context, song, &notifier, &undoManager, tick, bpm);
    song->AddToList(tempo);
    undoManager.GetUndo().ClearUndo();
    return tempo;
  }
  // A null stave makes the space apply to all staves. The final 5 is an applies-to value the
  // dialog does not offer, and the editor shows it as 0.
  std::shared_ptr<CustomSpace> AddSpace(const std::shared_ptr<Stave>& stave) {
    auto space = std::make_shared<CustomSpace>(&context, song, &notifier, &undoManager, stave, 480,
                                               2, false, 5);
    song->AddToList(space);
    undoManager.GetUndo().ClearUndo();
    return space;
  }
  // What a refused dialog must leave: the song, the undo list and no further step.
  void ExpectRefused(const State& before, const std::string& undoName) {
    // Exactly one refusal is expected, so a test that runs several edits must clear the list
    // between them or the count adds up.
    EXPECT_EQ(editorDialogs.refusals.size(), 1U);
    ExpectSame(Snapshot(), before, "a refused edit changed the song");
    EXPECT_EQ(undoManager.GetUndo().GetUndoName(), undoName);
  }

  // Scripts stay set from one Edit to the next within a test, until they are replaced. Most
  // capture locals by reference, so a script must not run after the block that holds those locals
  // has ended.
  ScriptedEditorDialogs editorDialogs;
};

using UnchangedEditorTest = EditorsTest;

// A type without an editor gives an empty result rather than a failure, as Note and Clef show. A
// type added to the factory belongs in this list too.
TEST_F(EditorsTest, FactoryKnowsItsElevenTypesAndNoOthers) {
  dlg::EditorFactory factory(&editorDialogs, &context, &notifier);
  for (const ObjectType type :
       {ObjectType::TimeSig, ObjectType::Tempo, ObjectType::Event, ObjectType::ChannelPressure,
        ObjectType::PitchWheel, ObjectType::SysEx, ObjectType::Triplet, ObjectType::RepeatRegion,
        ObjectType::RepeatContinue, ObjectType::Space, ObjectType::MultiBarRest}) {
    EXPECT_TRUE(factory.Create(static_cast<int>(type))) << static_cast<int>(type);
  }
  EXPECT_FALSE(factory.Create(static_cast<int>(ObjectType::Note)));
  EXPECT_FALSE(factory.Create(static_cast<int>(ObjectType::Clef)));
}

TEST_F(EditorsTest, TimeSignaturePartsAreKeptWithinOneToThirtyTwo) {
  auto timeSig =
      std::make_shared<TimeSig>(&context, song, &notifier, &undoManager, 960, 3, 4, false);
  song->AddToList(timeSig);
  undoManager.GetUndo().ClearUndo();
  records::TimeSigArgs shown;
  editorDialogs.timeSig = [&](records::TimeSigArgs& args) {
    shown = args;
    // Both parts lie outside the range: 0 is raised to 1 and 64 is lowered to 32. The OK still
    // counts, so out-of-range numbers are corrected here, not refused.
    args = {0, 64};
  };
  const State before = Snapshot();
  EXPECT_TRUE(Edit(timeSig));
  EXPECT_EQ(shown.numerator, 3);
  EXPECT_EQ(timeSig->GetNumerator(), 1);
  EXPECT_EQ(timeSig->GetDenominator(), 32);
  EXPECT_EQ(context.editMode, 0);
  ExpectOneUndoStep(before, "Edit Time Signature");
}

TEST_F(EditorsTest, TempoNotChosenTakesTheDefaultEvenWhenCancelled) {
  const auto tempo = AddTempo(0, 0);
  // Cancel makes Edit return false, yet the tempo has gone from 0 to 120 and one undo step is
  // there. A caller cannot take false to mean that the song is unchanged.
  editorDialogs.answer = false;
  int shownTempo = 0;
  editorDialogs.tempo = [&](records::TempoArgs& args) { shownTempo = args.tempo; };
  const State before = Snapshot();
  EXPECT_FALSE(Edit(tempo));
  EXPECT_EQ(shownTempo, 120);
  EXPECT_EQ(tempo->GetTempo(), 120);
  ExpectOneUndoStep(before, "Edit Tempo");
}

TEST_F(EditorsTest, TempoMovesToTheTypedBarAsOneStep) {
  // Positions read bar:beat:tick with bar and beat counted from 1. A beat here is 240 ticks and a
  // bar 960, so tick 240 shows as 1:2:0, and the typed 3:1:0 becomes 2 * 960 = 1920.
  const auto tempo = AddTempo(240, 90);
  std::string shownPosition;
  editorDialogs.tempo = [&](records::TempoArgs& args) {
    shownPosition = args.position;
    args = {"3:1:0", 132};
  };
  const State before = Snapshot();
  EXPECT_TRUE(Edit(tempo));
  EXPECT_EQ(shownPosition, "1:2:0");
  EXPECT_EQ(tempo->GetTick(), 1920);
  EXPECT_EQ(tempo->GetTempo(), 132);
  // The move and the new tempo have to share one step, or a single undo would take back half of
  // what the user confirmed.
  ExpectOneUndoStep(before, "Edit Tempo");
}

TEST_F(EditorsTest, RelativePositionCountsFromTheStartOfTheSong) {
  const auto tempo = AddTempo(1000, 90);
  // With a plus sign the parts are amounts, not places, so +1:0:0 is one bar, 960 ticks. The
  // tempo's own tick is not the base: adding to 1000 would give 1960.
  editorDialogs.tempo = [](records::TempoArgs& args) { args.position = "+1:0:0"; };
  EXPECT_TRUE(Edit(tempo));
  EXPECT_EQ(tempo->GetTick(), 960);
}

TEST_F(EditorsTest, ByteTextsFollowTheHexPreference) {
  struct Case {
    const char* name;
    bool hex;
    const char* shown;
    const char* typed;
    int stored;
  };
  // The preference sets how a stored 64 is shown and how a bare number is read. A 0x prefix means
  // hex in either mode, and without the preference a leading 0 means octal, so 017 is 8 + 7 = 15.
  // Text without a number gives 0, and 1FF keeps its low eight bits, 255.
  const Case cases[] = {
      {"hex", true, "0x40", "7F", 127},      {"hex with prefix", true, "0x40", "0x7f", 127},
      {"decimal", false, "64", "0x7F", 127}, {"octal", false, "64", "017", 15},
      {"no number", false, "64", "loud", 0}, {"wider than a byte", true, "0x40", "1FF", 255},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    flags.useHexForMidiEvents = row.hex;
    // Each row needs a new event, because the last edit has already replaced the 64 that the shown
    // text is compared with.
    const auto pressure = AddEvent<ChannelPressure>(0, {64}, 0xD0);
    std::string shown;
    editorDialogs.pressure = [&](records::ChannelPressureArgs& args) {
      shown = args.pressure;
      args.pressure = row.typed;
    };
    EXPECT_TRUE(Edit(pressure));
    EXPECT_EQ(shown, row.shown);
    // The event was made with one byte, but an edited pressure is stored as two, the second being
    // 0.
    EXPECT_EQ(pressure->GetData(), (EventData{static_cast<std::uint8_t>(row.stored), 0}));
  }
}

TEST_F(EditorsTest, PitchWheelWithOneByteShowsAndStoresTwo) {
  // The missing second byte reads as 0 in the dialog. Both bytes are stored once something
  // changes, here as 5 and 0x40, since the typed 40 is read as hex.
  const auto wheel = AddEvent<PitchWheel>(0, {5}, 0xE0);
  records::PitchWheelArgs shown;
  editorDialogs.wheel = [&](records::PitchWheelArgs& args) {
    shown = args;
    args.data2 = "40";
    // The selection is an index into the song's tracks, so 1 moves the event to Bass. The new
    // track and the new data go into the same undo step.
    args.tracks.selection = 1;
  };
  const State before = Snapshot();
  EXPECT_TRUE(Edit(wheel));
  EXPECT_EQ(shown.data1, "0x05");
  EXPECT_EQ(shown.data2, "0x00");
  EXPECT_EQ(shown.tracks.strings, (std::vector<std::string>{"Piano", "Bass"}));
  EXPECT_EQ(shown.tracks.selection, 0);
  EXPECT_EQ(wheel->GetData(), (EventData{5, 0x40}));
  EXPECT_EQ(wheel->GetTrack(), tracks[1]);
  ExpectOneUndoStep(before, "Edit Pitch Wheel");
}

TEST_F(EditorsTest, ControllerChosenByNameTakesTheLowerNumberOfTwins) {
  // The list is indexed by controller number, so it is filled for all 128 values before two of the
  // names are made twins.
  for (int i = 0; i < 128; ++i)
    context.controlChangeList.push_back("Controller " + std::to_string(i));
  context.controlChangeList[7] = "Volume";
  context.controlChangeList[9] = "VOLUME";
  const auto event = AddEvent<Event>(0, {10, 3}, 0xB0);
  records::MidiEventArgs shown;
  editorDialogs.event = [&](records::MidiEventArgs& args) {
    shown = args;
    // The editor looks the chosen name up again, ignoring case, and takes the first match.
    // Choosing entry 9, VOLUME, therefore stores controller 7, Volume. The value 0x64 is stored as
    // 100.
    args.events.selection = 9;
    args.value = "0x64";
  };
  const State before = Snapshot();
  EXPECT_TRUE(Edit(event));
  EXPECT_EQ(shown.events.selection, 10);
  EXPECT_EQ(shown.value, "0x03");
  EXPECT_EQ(event->GetData(), (EventData{7, 100}));
  // This editor names its step differently from the others, which begin with Edit.
  ExpectOneUndoStep(before, "Move Event");
}

TEST_F(EditorsTest, SysExTextRoundTripsTheMessageBytes) {
  const auto sysEx = AddEvent<SysEx>(0, {0xF0, 0x41, 0xF7}, 0xF0);
  std::string shown;
  editorDialogs.sysEx = [&](records::SysExArgs& args) { shown = args.message; };
  EXPECT_TRUE(Edit(sysEx));
  EXPECT_EQ(shown, "0xf0;0x41;0xf7");
  EXPECT_EQ(sysEx->GetData(), (EventData{0xF0, 0x41, 0xF7}));

  // Comma, blank, colon and tab all separate pieces, and the empty piece between two commas is
  // dropped. G1 does not start with a hex digit and gives 0, while 1FF is cut to FF, so five bytes
  // result.
  editorDialogs.sysEx = [](records::SysExArgs& args) { args.message = "F0, 41,, 10:G1\t1FF"; };
  const State before = Snapshot();
  EXPECT_TRUE(Edit(sysEx));
  EXPECT_EQ(sysEx->GetData(), (EventData{0xF0, 0x41, 0x10, 0x00, 0xFF}));
  ExpectOneUndoStep(before, "Edit System Exclusive");
}

TEST_F(EditorsTest, CustomSpaceWithoutAStaveShowsAllAndChoosesAStaveByName) {
  const auto space = AddSpace(nullptr);
  records::CustomSpaceArgs shown;
  editorDialogs.space = [&](records::CustomSpaceArgs& args) {
    shown = args;
    // Index 1 is the second stave, Lower. The \"[all]\" entry follows the staves, so its index
    // equals their number, 2 here, and stands for a null stave in both directions.
    args.staves.selection = 1;
    args.factor = 0;
    args.appliesTo = 1;
  };
  const State before = Snapshot();
  EXPECT_TRUE(Edit(space));
  EXPECT_EQ(shown.staves.strings, (std::vector<std::string>{"Upper", "Lower", "[all]"}));
  EXPECT_EQ(shown.staves.selection, 2);
  EXPECT_EQ(shown.appliesTo, 0);  // 5 is no choice of the dialog
  EXPECT_EQ(shown.position, "1:3:0");
  EXPECT_EQ(space->GetStave(), staves[1]);
  EXPECT_EQ(space->GetAppliesTo(), 1);
  ExpectOneUndoStep(before, "Edit Custom Space");

  // The same entry that was shown for a null stave now has to clear the stave set by the first
  // edit.
  editorDialogs.space = [](records::CustomSpaceArgs& args) { args.staves.selection = 2; };
  EXPECT_TRUE(Edit(space));
  EXPECT_FALSE(space->GetStave());
}

TEST_F(EditorsTest, RegionsOpenWithTheirFixedChoiceAndRestsWarn) {
  auto region = std::make_shared<RepeatRegion>(&context, song, &notifier, &undoManager, tracks[0],
                                               staves[0], 0, 960, 35, 3);
  auto rest = std::make_shared<MultiBarRestRegion>(&context, song, &notifier, &undoManager,
                                                   tracks[0], staves[0], 960, 1920, 35, 4);
  song->AddToList(region);
  song->AddToList(rest);
  undoManager.GetUndo().ClearUndo();
  // Starts at a value the dialog never shows, so a script that did not run cannot pass for a shown
  // choice.
  int shownChoice = -1;
  editorDialogs.region = [&](records::RepeatRegionArgs& args) {
    shownChoice = args.numberChoice;
    args.numberChoice = 2;
  };
  State before = Snapshot();
  EXPECT_TRUE(Edit(region));
  // The region was built with 3 as its last argument, yet the dialog opens on choice 1. The choice
  // the user makes, 2, is what the region then shows.
  EXPECT_EQ(shownChoice, 1);
  EXPECT_EQ(region->GetNumberToShow(), 2);
  ExpectOneUndoStep(before, "Edit " + region->GetTypeName());

  int shownNumber = -1;
  editorDialogs.rest = [&](records::MultiBarRestArgs& args) {
    shownNumber = args.numberToShow;
    args.numberToShow = 6;
  };
  // The scripted dialog now answers the warning by switching it off, which the editor must store
  // in the configuration.
  editorDialogs.tickDontShowAgain = true;
  before = Snapshot();
  EXPECT_TRUE(Edit(rest));
  EXPECT_EQ(shownNumber, 0);
  EXPECT_EQ(rest->GetNumberToShow(), 6);
  ASSERT_EQ(editorDialogs.warnings.size(), 1U);
  EXPECT_TRUE(editorDialogs.warnings[0].starts_with(
      "This object will only print if printing a single stave."));
  // The fallback passed here is true, so false can only come from a stored setting.
  EXPECT_FALSE(config->GetBool("Warnings.PrintOnSingleStave", true));
  ExpectOneUndoStep(before, "Edit " + rest->GetTypeName());
  // The second edit goes through as before, but the stored setting keeps the warning away and the
  // count stays at 1.
  EXPECT_TRUE(Edit(rest));
  EXPECT_EQ(editorDialogs.warnings.size(), 1U);
}

TEST_F(EditorsTest, TupletEditorAloneWorksWhilePlaying) {
  const auto notes = std::vector{AddNote(0), AddNote(240), AddNote(480)};
  Select(notes[0], notes[1], notes[2]);
  Run(kTupletiseSelected);
  const auto tuplet = std::dynamic_pointer_cast<Triplet>(notes[0]->GetTripletRight());
  ASSERT_TRUE(tuplet);
  // These are made before the player status changes, so that playback affects the edits and not
  // the setup. Adding them also clears the undo step left by making the tuplet.
  const auto others = std::vector<std::shared_ptr<MusicObjectImpl>>{
      AddTempo(0, 100), AddEvent<ChannelPressure>(0, {1}, 0xD0), AddEvent<SysEx>(0, {0xF0}, 0xF0),
      AddSpace(staves[0])};
  context.playerStatus = static_cast<int>(PlayerStatus::Playing);
  for (const auto& object : others) {
    SCOPED_TRACE(object->GetTypeName());
    EXPECT_FALSE(Edit(object));
  }
  // Edit also returns false after Cancel, so the count is what proves that no dialog was opened
  // during playback.
  EXPECT_EQ(editorDialogs.dialogsRun, 0);

  records::TupletArgs shown;
  editorDialogs.tuplet = [&](records::TupletArgs& args) {
    shown = args;
    // Notes and span travel as text, and the opening values 3 and 2 describe a plain triplet. The
    // tuplet is changed while the status is still Playing.
    args = {"5", "4", false};
  };
  const State before = Snapshot();
  EXPECT_TRUE(Edit(tuplet));
  EXPECT_EQ(shown.notes, "3");
  EXPECT_EQ(shown.span, "2");
  EXPECT_TRUE(shown.visible);
  EXPECT_EQ(tuplet->GetNumberToShow(), 5);
  EXPECT_EQ(tuplet->GetSpan(), 4);
  EXPECT_FALSE(tuplet->IsVisible());
  ExpectOneUndoStep(before, "Edit tuplet");
}

TEST_F(EditorsTest, BadTextsAreRefusedBeforeAnyUndoStep) {
  const auto tempo = AddTempo(240, 90);
  // Has to come before the tempo changes below, because AddEvent empties the undo list.
  const auto event = AddEvent<Event>(0, {1, 2}, 0xB0);
  const std::string lastStep = "Edit Tempo";
  tempo->SetTempo(91);  // leaves a step to compare with
  song->StartNewOperation(lastStep, kUndoableOperation);
  tempo->SetTempo(92);
  struct Case {
    const char* name;
    std::function<bool()> edit;
  };
  // The rows with a bad position carry a valid tempo of 60, so the position alone causes the
  // refusal. The beat 99999999999 is above 2^32 = 4294967296. The bar 9999999 fits an int, but its
  // tick, 9999998 * 960 = 9599998080, does not. An event value without a number is refused,
  // whereas a pressure without one becomes 0.
  const Case cases[] = {
      {"not a position",
       [&] {
         editorDialogs.tempo = [](records::TempoArgs& args) { args = {"x:1", 60}; };
         return Edit(tempo);
       }},
      {"a beat beyond 32 bits",
       [&] {
         editorDialogs.tempo = [](records::TempoArgs& args) { args = {"1:99999999999:0", 60}; };
         return Edit(tempo);
       }},
      {"a bar beyond the tick range",
       [&] {
         editorDialogs.tempo = [](records::TempoArgs& args) { args = {"9999999:1:0", 60}; };
         return Edit(tempo);
       }},
      {"an event value without a number",
       [&] {
         editorDialogs.event = [](records::MidiEventArgs& args) { args.value = "zz"; };
         return Edit(event);
       }},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    editorDialogs.refusals.clear();
    const State before = Snapshot();
    EXPECT_FALSE(row.edit());
    ExpectRefused(before, lastStep);
  }
}

// OK on a dialog left as it opened changes nothing and leaves no step to undo.
TEST_F(UnchangedEditorTest, AnOkThatChangesNothingRecordsNoUndoStep) {
  // No script is set in this test, so the dialogs answer OK and hand each record back as the
  // editor filled it.
  const auto notes = std::vector{AddNote(0), AddNote(240), AddNote(480)};
  Select(notes[0], notes[1], notes[2]);
  Run(kTupletiseSelected);
  song->GetSelectList().DeselectAll();
  const auto timeSig =
      std::make_shared<TimeSig>(&context, song, &notifier, &undoManager, 960, 3, 4, false);
  song->AddToList(timeSig);
  const auto region = std::make_shared<RepeatRegion>(&context, song, &notifier, &undoManager,
                                                     tracks[0], staves[0], 0, 960, 35, 3);
  song->AddToList(region);
  // The one-byte pressure matters here: a changed pressure is stored with two bytes, but opening
  // and confirming must not add the second.
  const std::vector<std::shared_ptr<MusicObjectImpl>> objects = {
      notes[0]->GetTripletRight(),
      timeSig,
      AddTempo(240, 90),
      AddEvent<Event>(0, {7, 100}, 0xB0),
      AddEvent<ChannelPressure>(0, {1}, 0xD0),
      AddEvent<PitchWheel>(0, {0, 0x40}, 0xE0),
      AddEvent<SysEx>(0, {0xF0, 0x41, 0xF7}, 0xF0),
      AddSpace(staves[0]),
      region};
  for (const auto& object : objects) {
    ASSERT_TRUE(object);
    SCOPED_TRACE(object->GetTypeName());
    // Clears what building the objects recorded, so that CanUndo speaks for this one edit.
    undoManager.GetUndo().ClearUndo();
    const State before = Snapshot();
    const int opened = editorDialogs.dialogsRun;
    (void)Edit(object);
    // Without this check an editor that refused to open would pass, since it changes nothing
    // either.
    EXPECT_EQ(editorDialogs.dialogsRun, opened + 1) << "the dialog did not open";
    EXPECT_FALSE(undoManager.GetUndo().CanUndo())
        << "Edit > Undo offers \"" << undoManager.GetUndo().GetUndoName() << "\"";
    ExpectSame(Snapshot(), before, "an unchanged dialog changed the song");
  }
}

}  // namespace
}  // namespace qv::test
