/*
 * Runs the editors of single objects with a scripted dialog answer and checks what the song then
 * holds. A test puts its object into the song, often clears the undo list so that only the edit
 * counts, and sets a callback that changes the argument record as a user would. The editor fills
 * that record from the object, and applies it when the dialog is accepted. A snapshot taken
 * beforehand is what the undo check, or the check that nothing changed, compares with. Refused
 * texts, cancelled dialogs and edits during playback are covered as well.
 */
#include "qvcore/frame/objecteditcommands.h"

#include <gtest/gtest.h>

#include <ranges>

#include "editcommandsfixture.h"
#include "qvcore/display/font.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/guitartabdefinition.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/symbols/guitartab.h"
#include "qvcore/symbols/lyric.h"
#include "qvcore/symbols/ornament.h"
#include "qvcore/symbols/playmarker.h"
#include "qvcore/symbols/symbol.h"
#include "qvcore/symbols/text.h"

namespace qv::test {
namespace {

class ObjectEditCommandsTest : public EditCommandsTest {
 protected:
  ObjectEditCommands& Edits() { return commands->GetEditCommands().GetObjectEdits(); }
  // Clefs are kept in the key signature list, so the cast picks them out from the other objects
  // there. The first clef on the stave is returned, or null when it has none.
  std::shared_ptr<Clef> ClefOf(const std::shared_ptr<Stave>& stave) const {
    for (const auto& element : bl::StaveListUtils::ObjectsOnStave(song->GetKeySigList(), stave)) {
      if (auto clef = std::dynamic_pointer_cast<Clef>(element.second)) return clef;
    }
    return nullptr;
  }
};

TEST_F(ObjectEditCommandsTest, AfterTouchTextIsHexTickColonPressure) {
  // Each entry is a tick of four hex digits, a colon, a pressure of two hex digits and a space,
  // which follows the last entry too. Tick 300 with pressure 5 thus becomes `012C:05 `. The note
  // editor's test below types the same format back in.
  EXPECT_EQ(ObjectEditCommands::AfterTouchText({AfterTouch(0x1E0, 0x40), AfterTouch(300, 5)}),
            "01E0:40 012C:05 ");
  EXPECT_EQ(ObjectEditCommands::AfterTouchText({}), "");
}

TEST_F(ObjectEditCommandsTest, ClefSizeIsKeptWithinTenToTwoHundred) {
  const auto clef = ClefOf(staves[0]);
  ASSERT_TRUE(clef);
  for (const auto& [typed, stored] : {std::pair{5, 10}, std::pair{250, 200}, std::pair{150, 150}}) {
    SCOPED_TRACE(typed);
    // The init capture gives the lambda a copy of its own, so it does not depend on the loop's
    // binding. The three rows store 10, 200 and 150, each different from the one before, so every
    // round has a real change to undo.
    dialogs.editClef = [typed = typed](records::ClefArgs& args) {
      args.displaySize = static_cast<std::uint32_t>(typed);
    };
    const State before = Snapshot();
    EXPECT_TRUE(Edits().EditClef(clef));
    EXPECT_EQ(clef->GetScalePercent(), stored);
    ExpectOneUndoStep(before, "Edit Clef");
  }
}

TEST_F(ObjectEditCommandsTest, EditStaveAppliesTheDialogAsOneStep) {
  // The title and the clef belong to different objects, the stave and its clef, yet a single undo
  // has to take both back.
  dialogs.editStave = [](records::AddStaveArgs& args) {
    args.staveTitle = "Violin";
    args.clefTypeIndex = 1;
    args.spaceBelow = 7;
  };
  const State before = Snapshot();
  EXPECT_TRUE(Edits().EditStave(staves[1]));
  EXPECT_EQ(dialogs.shownStave.staveTitle, "Lower");
  EXPECT_TRUE(dialogs.shownStave.visible);
  EXPECT_FALSE(dialogs.shownStave.selectNotes.has_value());
  EXPECT_EQ(staves[1]->GetName(), "Violin");
  EXPECT_EQ(ClefOf(staves[1])->GetClefType(), 1);
  EXPECT_EQ(context.GetStaveDefaults()->spaceBelow, 7) << "the edited values become the defaults";
  EXPECT_EQ(context.editMode, 0);
  ExpectOneUndoStep(before, "Edit Stave");
}

// The caption follows the published modified state: a cancel, or OK on the dialog left as
// shown, after an earlier edit keeps it "edited", and undoing that edit still brings the song
// back to as saved.
TEST_F(ObjectEditCommandsTest, CancelledOrUnchangedEditStaveLeavesNoStepAndTheSongAsItWas) {
  for (const auto& [editedBefore, okAsShown] : {std::pair{false, false}, std::pair{true, false},
                                                std::pair{false, true}, std::pair{true, true}}) {
    SCOPED_TRACE(::testing::Message()
                 << "edited before " << editedBefore << ", OK as shown " << okAsShown);
    // Each round starts from a song marked as saved, so the modified state tells only of this
    // round's earlier edit.
    undoManager.MarkSaved();
    if (editedBefore) {
      dialogs.answer = true;
      dialogs.editStave = [](records::AddStaveArgs& args) { args.staveTitle = "Viola"; };
      ASSERT_TRUE(Edits().EditStave(staves[1]));
    }
    // The answer is the button pressed. With no callback set the record stays as the editor filled
    // it, so true means OK on an untouched dialog and false means Cancel.
    dialogs.answer = okAsShown;
    dialogs.editStave = nullptr;
    const State before = Snapshot();
    const std::string undoName = undoManager.GetUndo().GetUndoName();
    // Forgets what the earlier edit published, so that the topic found below must come from the
    // call under test.
    notifier.ClearRecords();
    EXPECT_FALSE(Edits().EditStave(staves[0]));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(undoManager.GetUndo().GetUndoName(), undoName);
    EXPECT_EQ(undoManager.IsModified(), editedBefore);
    // The state may be published more than once during the call; searching from the back finds the
    // last value, which is the one that stays in force. One publication is required even though
    // nothing changed.
    const auto published = std::ranges::find(notifier.topics | std::views::reverse, kModifiedTopic,
                                             &std::pair<std::string, std::string>::first);
    ASSERT_NE(published, (notifier.topics | std::views::reverse).end());
    EXPECT_EQ(published->second, editedBefore ? "true" : "false");
    if (!editedBefore) continue;
    // The earlier edit is still the newest step, so one undo reaches it, and the song is back at
    // the point marked as saved.
    Run(cmd::Undo);
    EXPECT_EQ(staves[1]->GetName(), "Lower");
    EXPECT_FALSE(undoManager.IsModified());
  }
}

TEST_F(ObjectEditCommandsTest, TitlesChangedInACancelledEditStaveStayOneStep) {
  undoManager.MarkSaved();
  dialogs.answer = false;
  // The callback renames the stave itself while the dialog is open, and the dialog is then
  // cancelled. The editor returns false, yet the rename stays in the song and must remain undoable
  // under the step's name.
  dialogs.editStave = [this](records::AddStaveArgs&) { staves[0]->SetName("Flute"); };
  EXPECT_FALSE(Edits().EditStave(staves[0]));
  EXPECT_EQ(undoManager.GetUndo().GetUndoName(), "Edit Stave");
  EXPECT_TRUE(undoManager.IsModified());
  Run(cmd::Undo);
  EXPECT_EQ(staves[0]->GetName(), "Upper");
}

// A text that is not in the list gives the list's size, one past the last valid index.
std::size_t SelectedIndex(const records::ComboData& list, const std::string& text) {
  const auto found = std::ranges::find(list.strings, text);
  return static_cast<std::size_t>(found - list.strings.begin());
}
// Sets only the index; selectionText keeps what the editor put there. The edits scripted with this
// helper therefore show that the editor goes by the index.
void Choose(records::ComboData& list, const std::string& text) {
  list.selection = static_cast<int>(SelectedIndex(list, text));
}
// The bounds-checked access makes a missing selection fail the test: -1 turns into a huge index
// and throws.
std::string ChosenName(const records::ComboData& list) {
  return list.strings.at(static_cast<std::size_t>(list.selection));
}

TEST_F(ObjectEditCommandsTest, NoteRecordShowsEveryFieldAndTakesThemBack) {
  const auto note = AddNote(240, 35, 90);
  // These two values mean that the note has no patch or channel of its own; the dialog shows them
  // as the `[Use ... from Layer]` entries checked below.
  note->SetPatch(0xFFFF);
  note->SetChannel(255);
  note->SetAfterTouch({AfterTouch(480, 64), AfterTouch(300, 5)});
  undoManager.GetUndo().ClearUndo();
  const State before = Snapshot();
  dialogs.editNote = [](records::EditNoteArgs& args) {
    // A beat is 240 ticks here and a bar has four, so the note at tick 240 is shown as `1:2:0`,
    // and `2:1:0` typed in gives tick 960.
    args.position = "2:1:0";
    args.velocity = 90;
    Choose(args.notes, "E");
    Choose(args.octaves, "5");
    Choose(args.durations, "Minim");
    Choose(args.accents, "Staccato");
    Choose(args.channels, "3");
    Choose(args.patches, "Bright Acoustic Piano");
    Choose(args.tracks, "Bass");
    args.stemDown = true;
    // Replaces the whole list: the two entries the note had are gone afterwards and one at tick 16
    // with pressure 127 is left.
    args.afterTouch = "0010:7F ";
  };
  EXPECT_TRUE(Edits().EditNote(note));
  const records::EditNoteArgs& shown = dialogs.shownNote;
  EXPECT_EQ(shown.position, "1:2:0");
  EXPECT_EQ(shown.velocity, 64);
  EXPECT_EQ(shown.midiPitch, 60);
  EXPECT_EQ(shown.afterTouch, "01E0:40 012C:05 ");
  EXPECT_EQ(shown.octaves.selectionText, "4");
  EXPECT_EQ(shown.notes.selectionText, "C");
  // A length of 90 ticks has no name of its own, so it is added at the end of the list as a number
  // and selected there.
  EXPECT_EQ(shown.durations.strings.back(), "90");
  EXPECT_EQ(shown.durations.selectionText, "90");
  EXPECT_EQ(shown.patches.selectionText, "[Use Patch from Layer]");
  EXPECT_EQ(shown.channels.selectionText, "[Use Channel from Layer]");
  EXPECT_EQ(shown.tracks.selectionText, "Piano");
  EXPECT_EQ(shown.staves.selectionText, "Upper");
  EXPECT_EQ(dialogs.shownKeyType, 8);
  EXPECT_FALSE(dialogs.shownLinked);

  EXPECT_EQ(note->GetTick(), 960);
  EXPECT_EQ(note->GetVelocity(), 90);
  // The pitch counts staff steps, seven to an octave. The note began at 35, shown as C in octave
  // 4; E in octave 5 is one octave and two steps higher, 35 + 7 + 2 = 44.
  EXPECT_EQ(note->GetPitch(), 44);
  EXPECT_EQ(note->GetDuration(), 480);
  EXPECT_EQ(note->GetAccent(), Articulation::Staccato);
  EXPECT_EQ(note->GetChannel(), 3);
  EXPECT_EQ(note->GetPatch(), 1);
  EXPECT_EQ(note->GetTrack(), tracks[1]);
  EXPECT_EQ(note->GetOrientation(), 0);
  EXPECT_EQ(ObjectEditCommands::AfterTouchText(note->GetAfterTouches()), "0010:7F ");
  EXPECT_EQ(context.editMode, 0);
  ExpectOneUndoStep(before, "Edit Note");
}

// Each row types one text that cannot be taken. The editor has to return false with a single
// message, leave the song alone and open no undo step, not even an empty one.
TEST_F(ObjectEditCommandsTest, BadTextsAreRefusedBeforeTheUndoStepOpens) {
  const auto note = AddNote(0);
  const auto ornament =
      std::make_shared<Ornament>(&context, song, &notifier, &undoManager, tracks[0], staves[0], 0,
                                 40, 220, 0, Links{}, static_cast<int>(ObjectType::Ornament));
  song->AddToList(ornament);
  const auto marker = std::make_shared<PlayMarker>(&context, song, &notifier, &undoManager, 0, 0,
                                                   static_cast<int>(ObjectType::PlayMarker));
  song->AddToList(marker);
  undoManager.GetUndo().ClearUndo();
  struct Case {
    const char* name;
    std::function<bool()> edit;
  };
  const Case cases[] = {
      {"note position",
       [&] {
         dialogs.editNote = [](records::EditNoteArgs& args) { args.position = "one:1:0"; };
         return Edits().EditNote(note);
       }},
      {"note beat beyond 32 bits",
       [&] {
         // 4294967297 is 2^32 + 1, which would turn into beat 1 if it were cut to 32 bits and then
         // pass as a valid position.
         dialogs.editNote = [](records::EditNoteArgs& args) { args.position = "1:4294967297:0"; };
         return Edits().EditNote(note);
       }},
      {"note aftertouch",
       [&] {
         dialogs.editNote = [](records::EditNoteArgs& args) { args.afterTouch = "zz:40 "; };
         return Edits().EditNote(note);
       }},
      {"ornament offset",
       [&] {
         dialogs.editOrnament = [](records::OrnamentArgs& args) { args.xOffset = "1.5mm"; };
         return Edits().EditOrnament(ornament);
       }},
      {"marker position",
       [&] {
         dialogs.editMarker = [](records::MarkerArgs& args) { args.beat = "9999999:1:0"; };
         return Edits().EditPlayMarker(marker);
       }},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // Emptied for each row, so that the count below is of this row's messages only.
    messageBox.shown.clear();
    const State before = Snapshot();
    EXPECT_FALSE(row.edit());
    EXPECT_EQ(Shown().size(), 1U);
    ExpectSame(Snapshot(), before, "a refused edit changed the song");
    EXPECT_FALSE(undoManager.GetUndo().CanUndo());
  }
}

TEST_F(ObjectEditCommandsTest, WhilePlayingOnlyClefsAndMarkersAreEdited) {
  const auto note = AddNote(0);
  const auto marker = std::make_shared<PlayMarker>(&context, song, &notifier, &undoManager, 0, 0,
                                                   static_cast<int>(ObjectType::PlayMarker));
  song->AddToList(marker);
  context.playerStatus = static_cast<int>(PlayerStatus::Playing);
  EXPECT_FALSE(Edits().EditNote(note));
  EXPECT_FALSE(Edits().EditAccidental(note));
  EXPECT_FALSE(Edits().EditTrack(tracks[0]));
  // The refusal comes before a dialog is opened, so the user never fills in values that are then
  // dropped.
  EXPECT_EQ(dialogs.dialogsRun, 0);
  dialogs.editMarker = [](records::MarkerArgs& args) { args.beat = "2:1:0"; };
  EXPECT_TRUE(Edits().EditPlayMarker(marker));
  EXPECT_EQ(marker->GetTick(), 960);
  EXPECT_TRUE(Edits().EditClef(ClefOf(staves[0])));
}

TEST_F(ObjectEditCommandsTest, RestsAreCaptionedEditRestAndEveryOrnamentIsOneStep) {
  // Both codes make an Ornament and go through the same editor. Only the dialog's caption differs;
  // the undo step is called `Edit Ornament` for the rest as well.
  for (const auto& [code, caption] :
       {std::pair{112, "Edit Rest"}, std::pair{220, "Edit Ornament"}}) {
    SCOPED_TRACE(caption);
    const auto ornament =
        std::make_shared<Ornament>(&context, song, &notifier, &undoManager, tracks[0], staves[0], 0,
                                   40, code, 0, Links{}, static_cast<int>(ObjectType::Ornament));
    song->AddToList(ornament);
    undoManager.GetUndo().ClearUndo();
    dialogs.editOrnament = [](records::OrnamentArgs& args) {
      Choose(args.staves, "Lower");
      // The offset is stored as a whole number and rounded: 2.5 becomes 3. The accidental's offset
      // further down is cut toward zero instead.
      args.xOffset = "2.5";
    };
    const State before = Snapshot();
    EXPECT_TRUE(Edits().EditOrnament(ornament));
    EXPECT_EQ(dialogs.shownCaption, caption);
    EXPECT_EQ(ornament->GetStave(), staves[1]);
    EXPECT_EQ(ornament->GetXAdjust(), 3);
    ExpectOneUndoStep(before, "Edit Ornament");
  }
}

TEST_F(ObjectEditCommandsTest, EmptyLyricOrTextIsDeletedAsOneStep) {
  const auto lyric = std::make_shared<Lyric>(&context, song, &notifier, &undoManager, tracks[0],
                                             staves[0], 0, 30, 0, "la", SharedFont(LogFont{}), 0);
  const auto text =
      std::make_shared<Text>(&context, song, &notifier, &undoManager, tracks[0],
                             geom::Point<int>{100, 200}, -2, "Allegro", SharedFont(LogFont{}), 1);
  song->AddToList(lyric);
  song->AddToList(text);
  undoManager.GetUndo().ClearUndo();
  records::TextArgs shownText;
  dialogs.editText = [&](records::TextArgs& args) {
    // Copied before the text is cleared, so that the checks see the record as the editor filled
    // it.
    shownText = args;
    args.text.clear();
  };
  dialogs.editLyric = [](records::LyricArgs& args) { args.text.clear(); };
  State before = Snapshot();
  EXPECT_TRUE(Edits().EditText(text));
  EXPECT_EQ(shownText.placement, 3);  // "Even Pages"
  EXPECT_EQ(shownText.horizontal, "100.00");
  ExpectOneUndoStep(before, "Delete Text");
  // Taken again, because the song has changed since the first snapshot: the lyric's step must be
  // measured from the state the text's deletion left.
  before = Snapshot();
  EXPECT_TRUE(Edits().EditLyric(lyric));
  ExpectOneUndoStep(before, "Delete Lyric");
}

TEST_F(ObjectEditCommandsTest, LyricLineTakesEverythingButTheTexts) {
  std::vector<std::shared_ptr<Lyric>> line;
  for (const auto& [tick, word] : {std::pair{0, "la"}, std::pair{240, "di"}}) {
    line.push_back(std::make_shared<Lyric>(&context, song, &notifier, &undoManager, tracks[0],
                                           staves[0], tick, 30, 0, word, SharedFont(LogFont{}), 0));
    song->AddToList(line.back());
  }
  undoManager.GetUndo().ClearUndo();
  int shownY = 0;
  dialogs.editLyric = [&](records::LyricArgs& args) {
    shownY = args.yPosition;
    args.text = "da";
    // With this set, the position and the alignment go to both lyrics of the line, while the typed
    // text `da` is dropped, even for the lyric that was opened.
    args.applyToLine = true;
    args.yPosition = 2;
    args.alignment = 1;
  };
  const State before = Snapshot();
  EXPECT_TRUE(Edits().EditLyric(line[0]));
  // The dialog counts the height from pitch 35: a lyric at 30 shows -5, and the 2 typed in is
  // stored as 37.
  EXPECT_EQ(shownY, -5);
  for (const auto& lyric : line) {
    EXPECT_EQ(lyric->GetPitch(), 37);
    EXPECT_EQ(lyric->GetAlignment(), 1);
  }
  EXPECT_EQ(line[0]->GetText(), "la");
  EXPECT_EQ(line[1]->GetText(), "di");
  ExpectOneUndoStep(before, "Edit Lyric");
}

// A track counts the undo steps it took part in; that count is no value the user edits.
std::map<std::string, std::map<std::string, std::string>> WithoutOpCounts(
    std::map<std::string, std::map<std::string, std::string>> state) {
  for (auto& [object, properties] : state) properties.erase("lastOpCount");
  return state;
}

TEST_F(ObjectEditCommandsTest, TrackChannelIsShownOneBasedAndStoredBack) {
  // With these switches on, the dialog shows stored numbers plus one, and the editor takes one off
  // again: channel 1 is stored as 0 and patch 2 as 1.
  flags.oneBasedChannels = true;
  flags.oneBasedPatches = true;
  records::EditTrackArgs shown;
  dialogs.editTrack = [&](records::EditTrackArgs& args) {
    shown = args;
    args.title = "Cello";
    args.channel = 1;
    args.patch = 2;
    args.editable = false;
  };
  // The operation count is left out of each snapshot compared here, since it may differ after an
  // undo although the track's values are back. For this reason undo and redo are run by hand
  // instead of through ExpectOneUndoStep.
  const State before = WithoutOpCounts(Snapshot());
  EXPECT_TRUE(Edits().EditTrack(tracks[1]));
  EXPECT_EQ(shown.channel, 1);
  EXPECT_EQ(shown.patch, 1);
  EXPECT_FALSE(shown.selectAllNotes.has_value());
  EXPECT_EQ(tracks[1]->GetName(), "Cello");
  EXPECT_EQ(tracks[1]->GetChannel(), 0);
  EXPECT_EQ(tracks[1]->GetPatch(), 1);
  EXPECT_FALSE(tracks[1]->IsEditable()) << "read-only last, so the other values are taken";
  const State after = WithoutOpCounts(Snapshot());
  EXPECT_EQ(undoManager.GetUndo().GetUndoName(), "Edit Track");
  Run(cmd::Undo);
  ExpectSame(WithoutOpCounts(Snapshot()), before, "undo did not restore the track");
  Run(cmd::Redo);
  ExpectSame(WithoutOpCounts(Snapshot()), after, "redo did not repeat the edit");
}

// The editors of single objects applying a scripted dialog answer to the song.
using ObjectEditorsApply = ObjectEditCommandsTest;

TEST_F(ObjectEditorsApply, AccidentalOffsetAndShowSwitchAreOneStep) {
  const auto note = AddNote(0);
  undoManager.GetUndo().ClearUndo();
  // The offset is typed in the user's units and multiplied by this factor: -3.75 * 2.0 = -7.5,
  // stored as -7.
  context.activeUnitsToQvUnits = 2.0;
  dialogs.editAccidental = [](records::AccidentArgs& args) {
    args.offset = -3.75;
    args.showAccidental = false;
  };
  const State before = Snapshot();
  EXPECT_TRUE(Edits().EditAccidental(note));
  EXPECT_EQ(note->GetAccidentalOffset(), -7) << "units times the factor, cut toward zero";
  EXPECT_FALSE(note->GetShowAccidental());
  ExpectOneUndoStep(before, "Edit Accidental");
}

TEST_F(ObjectEditorsApply, KeySignatureTakesKeyStaveAndOffsetAsOneStep) {
  const auto keySig =
      MakeKeySig(&context, song, &notifier, &undoManager, staves[0], 0, KeySigDetails{8, 0}, 0);
  song->AddToList(keySig);
  undoManager.GetUndo().ClearUndo();
  const std::string wanted = bl::KeySigUtils::KeySigNameFromIndex(10);
  records::KeySigArgs shown;
  dialogs.editKeySig = [&](records::KeySigArgs& args) {
    shown = args;
    // Chosen by name, so the test does not assume that a key's place in the list equals its index;
    // the stored type must still come out as 10.
    Choose(args.keys, wanted);
    Choose(args.staves, "Lower");
    args.playStartOffset = 12;
  };
  const State before = Snapshot();
  EXPECT_TRUE(Edits().EditKeySig(keySig));
  EXPECT_EQ(shown.keys.strings.size(), 15u);
  EXPECT_EQ(ChosenName(shown.keys), bl::KeySigUtils::KeySigNameFromIndex(8));
  EXPECT_EQ(keySig->GetKeySigDetails().keySigType, 10);
  EXPECT_EQ(keySig->GetStave(), staves[1]);
  EXPECT_EQ(keySig->GetPlayTickOffset(), 12);
  ExpectOneUndoStep(before, "Edit Key Signature");
}

TEST_F(ObjectEditorsApply, SymbolTakesStaveTrackAndOffsetAsOneStep) {
  const auto symbol =
      std::make_shared<Symbol>(&context, song, &notifier, &undoManager, tracks[0], staves[0], 0, 40,
                               "Segno", static_cast<int>(ObjectType::Symbol), 0);
  song->AddToList(symbol);
  undoManager.GetUndo().ClearUndo();
  // Symbols are edited through the ornament's dialog and record, so this is the callback to
  // script. The caption checked below is what tells the two apart for the user.
  dialogs.editOrnament = [](records::OrnamentArgs& args) {
    Choose(args.staves, "Lower");
    Choose(args.tracks, "Bass");
    args.xOffset = "-4";
  };
  const State before = Snapshot();
  EXPECT_TRUE(Edits().EditSymbol(symbol));
  EXPECT_EQ(dialogs.shownCaption, "Edit Symbol");
  EXPECT_EQ(symbol->GetStave(), staves[1]);
  EXPECT_EQ(symbol->GetTrack(), tracks[1]);
  EXPECT_EQ(symbol->GetXAdjust(), -4);
  ExpectOneUndoStep(before, "Edit Symbol");
}

TEST_F(ObjectEditorsApply, GuitarTabTakesEveryFieldAsOneStep) {
  // Added out of order on purpose: the dialog lists the names sorted, as Am, C, G. G is first here
  // but third in the list, so the chosen index has to be resolved through the sorted list and not
  // through this vector.
  for (const char* name : {"G", "C", "Am"})
    context.guitarTabDefinitions.push_back(
        std::make_shared<GuitarTabDefinition>(name, name, "", ""));
  const auto tab =
      std::make_shared<GuitarTab>(&context, song, &notifier, &undoManager, tracks[0], staves[0], 0,
                                  40, "C", false, false, static_cast<int>(ObjectType::GuitarTab));
  song->AddToList(tab);
  undoManager.GetUndo().ClearUndo();
  records::TabArgs shown;
  dialogs.editTab = [&](records::TabArgs& args) {
    shown = args;
    Choose(args.tabNames, "G");
    Choose(args.tracks, "Bass");
    args.beat = "2:1:0";
    // Counted from pitch 35 like a lyric's height: the tab at 40 shows 5, and 3 is stored as 38.
    args.position = 3;
    args.showName = true;
    args.showMatrix = true;
    // The record refers to the font instead of holding a copy, so the callback writes through the
    // reference.
    args.fontRef->height = 23;
  };
  const State before = Snapshot();
  EXPECT_TRUE(Edits().EditGuitarTab(tab));
  EXPECT_EQ(shown.tabNames.strings, (std::vector<std::string>{"Am", "C", "G"}));
  EXPECT_EQ(ChosenName(shown.tabNames), "C");
  EXPECT_EQ(shown.position, 5);
  EXPECT_EQ(tab->GetTabName(), "G");
  EXPECT_EQ(tab->GetTrack(), tracks[1]);
  EXPECT_EQ(tab->GetTick(), 960);
  EXPECT_EQ(tab->GetPitch(), 38);
  EXPECT_TRUE(tab->GetShowName());
  EXPECT_TRUE(tab->GetShowMatrix());
  EXPECT_EQ(context.guitarTabFont.height, 23) << "the tab font is shared by every tab";
  ExpectOneUndoStep(before, "Edit Tab");
}

TEST_F(ObjectEditorsApply, StaveTitleIsUndoneWithTheStepTheStaveOpened) {
  // The context keeps only a pointer to the font, so the font is declared here to outlive the
  // calls that use it.
  const Font titleFont{LogFont{}};
  context.font = &titleFont;
  context.titlePosition = 7;
  // The step is opened by the caller, as the stave would do it, and the editor adds its changes to
  // that step. Here the test takes the caller's part, and the single undo at the end reverts the
  // name through it.
  song->StartNewOperation("Edit Stave Title", kUndoableOperation);
  records::StaveTitleArgs shown;
  dialogs.editStaveTitles = [&](records::StaveTitleArgs& args) {
    shown = args;
    args.title = "Flute";
    args.titlePosition = 2;
    args.displayOnAllPages = true;
    args.shortTitleLength = 4;
  };
  EXPECT_TRUE(Edits().EditStaveTitles(staves[0]));
  EXPECT_EQ(shown.title, "Upper");
  // The title position 7 set above is outside the choices, so the dialog shows 3 instead; the 2
  // chosen there is then stored unchanged.
  EXPECT_EQ(shown.titlePosition, 3) << "a position out of range shows as disabled";
  EXPECT_EQ(staves[0]->GetName(), "Flute");
  EXPECT_EQ(context.titlePosition, 2);
  EXPECT_TRUE(context.repeatStaveTitles);
  EXPECT_EQ(context.GetShortStaveTitleLength(), 4);
  EXPECT_EQ(undoManager.GetUndo().GetUndoName(), "Edit Stave Title");
  Run(cmd::Undo);
  EXPECT_EQ(staves[0]->GetName(), "Upper");
}

}  // namespace
}  // namespace qv::test
