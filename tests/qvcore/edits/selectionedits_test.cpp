/*
 * Puts selected objects through edits that quantise, shift, beam, transpose or change them, and
 * checks the result and, for many of them, what undo gives back. The single tests select objects,
 * run an edit and read Operations(), the message box or the objects themselves. The second half is
 * a table test: kMovedLayouts supplies the objects, kMovingEdits the edits, and each pairing runs
 * as its own case. Such a case snapshots the song's objects before and after the edit, then
 * compares those snapshots after Undo and Redo, so the undo history must be cleared between the
 * setup and the edit.
 */
#include "qvcore/edits/selectionedits.h"

#include <gtest/gtest.h>

#include <functional>

#include "qvcore/edits/regionedits.h"
#include "qvcore/edits/transposer.h"
#include "qvcore/model/songeditsfixture.h"
#include "qvcore/notes/connectorattacher.h"
#include "qvcore/notes/soundingkeys.h"
#include "qvcore/records/editselectedargs.h"
#include "qvcore/symbols/tempo.h"
#include "qvcore/symbols/timesig.h"

namespace qv::test {
namespace {

using SelectionEditsTest = SongEditsTest;

TEST_F(SelectionEditsTest, QuantiseRunsOnlyWhenItCanChangeSomething) {
  const auto note = AddNote(10);
  Select(note);
  struct Row {
    const char* name;
    QuantiseSettings settings;
    bool runs;
  };
  // The settings are the grid, whether positions are quantised, and how durations are. Positions
  // and duration mode 2 need a grid above 0, while duration mode 1 takes its lengths from a table
  // and runs with grid 0.
  const Row rows[] = {
      {"grid 0, durations from the table", {0, false, 1}, true},
      {"grid 120, nothing to quantise", {120, false, 0}, false},
      {"grid 0, positions", {0, true, 0}, false},
      {"grid 0, durations to the grid", {0, false, 2}, false},
      {"grid 120, positions", {120, true, 0}, true},
      {"grid 120, durations to the grid", {120, false, 2}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    note->quantiseCalls.clear();
    notifier.ClearRecords();
    SelectionEdits::Quantise(*song, row.settings, 7);
    ASSERT_EQ(note->quantiseCalls.size(), row.runs ? 1U : 0U);
    EXPECT_EQ(Operations(),
              row.runs ? std::vector<std::string>{"Quantise"} : std::vector<std::string>{});
    if (row.runs) {
      EXPECT_EQ(note->quantiseCalls[0].grid, row.settings.grid);
      EXPECT_EQ(note->lastPassOn, 7);
    }
  }
}

TEST_F(SelectionEditsTest, QuantiseWithAnEmptySelectionLeavesAnEmptyOperation) {
  // The check looks at the settings, not at the selection, so the operation is opened although
  // there is no object to change.
  SelectionEdits::Quantise(*song, QuantiseSettings{120, true, 0}, 0);
  EXPECT_EQ(Operations(), std::vector<std::string>{"Quantise"});
}

TEST_F(SelectionEditsTest, ShiftMovesPlacedObjectsByBarsAndUndoRestoresThem) {
  const auto placed = AddNote(240);
  const auto unplaced = AddNote(kNoTick);
  Select(placed, unplaced);

  SelectionEdits::Shift(*song, 0, 0);
  EXPECT_TRUE(Operations().empty());

  SelectionEdits::Shift(*song, 1, 0);
  EXPECT_EQ(Operations(), std::vector<std::string>{"Shift"});
  // One bar is 960 ticks here, so 240 becomes 1200; a note without a tick is left without one.
  EXPECT_EQ(placed->GetTick(), 960 + 240);
  EXPECT_EQ(unplaced->GetTick(), kNoTick);

  song->Undo();
  EXPECT_EQ(placed->GetTick(), 240);
}

// A written D sharp late in bar 1 and plain Ds: one after it in bar 1, one in bar 2. Moving
// the sharp into bar 2 must not make the D there sound D sharp, nor the D left behind D.
TEST_F(SelectionEditsTest, ANoteMovedAcrossABarLineLeavesWhatTheOthersSoundAlone) {
  constexpr int kD = 36;
  struct Row {
    const char* name;
    std::function<void(Song&)> edit;
  };
  const Row rows[] = {
      {"quantised to quavers",
       [](Song& s) {
         SelectionEdits::Quantise(s, QuantiseSettings{120, true, 0}, 0);
       }},
      {"shifted by a quaver", [](Song& s) { SelectionEdits::Shift(s, 0, 120); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto sharp = AddRealNote(900, 0, 0, 0, kD);
    sharp->SetPitchAndAccidental({kD, accidental::kSharp});
    const auto behind = AddRealNote(930, 0, 0, 0, kD);
    const auto ahead = AddRealNote(1200, 0, 0, 0, kD);
    song->GetSelectList().DeselectAll();
    Select(sharp);
    const auto sounding = [&] {
      return SoundingKeys(*song, song->GetCrotchetDuration(), {4, 4}).Measure();
    };
    const auto before = sounding();
    // The sharp at 900 holds to the end of its bar, so the plain D at 930 sounds 63; the bar line
    // at 960 ends it, and the D at 1200 sounds 62.
    ASSERT_EQ(before.at(behind->GetId()), 63);
    ASSERT_EQ(before.at(ahead->GetId()), 62);

    row.edit(*song);
    // Must run before the sounds are compared: the sharp now stands in bar 2 ahead of the D at
    // 1200, and no longer ahead of the one at 930.
    song->KeepSounds();  // as every user action ends
    // 900 lies halfway between the grid steps 840 and 960 and is expected to go up; the shift
    // takes it to 1020.
    EXPECT_GE(sharp->GetTick(), 960);
    EXPECT_EQ(sounding(), before);
    song->Undo();
    EXPECT_EQ(sharp->GetTick(), 900);
    // Undo also takes back any accidental written on this unmoved note to keep its sound.
    EXPECT_EQ(ahead->GetAccidental(), accidental::kFromKey);
    EXPECT_EQ(sounding(), before);
    // The rows share one song, so the notes go out again before the next row adds its own.
    for (const auto& note : {sharp, behind, ahead}) song->DetachFromList(note, 2);
  }
}

TEST_F(SelectionEditsTest, StaveChangeOfAttachedNotesNeedsTheUsersYes) {
  const auto first = AddNote(0);
  const auto second = AddNote(240);
  ASSERT_TRUE(ConnectorAttacher(*first).AddTie(second, [](int) { return true; }));
  Select(first);
  records::EditSelectedArgs args;
  args.staveName = "Lower";
  args.staveChange = true;
  // Octave and note name are marked as differing between the notes, which leaves the pitch out of
  // the edit.
  args.octave = records::kMultipleValues;
  args.noteName = records::kMultipleValues;

  (void)SelectionEdits::EditSelected(*song, args, 0);
  ASSERT_EQ(messageBox.questions.size(), 1U);
  EXPECT_EQ(messageBox.questions[0],
            "Some notes have attachments. Do you wish to remove the notes from the attachments "
            "so that they can be changed to different staves?");
  EXPECT_TRUE(Operations().empty());
  EXPECT_EQ(first->GetStave(), staves[0]);

  // The box now answers yes, so the same call goes through and moves the note.
  messageBox.answer = 6;
  (void)SelectionEdits::EditSelected(*song, args, 0);
  EXPECT_EQ(Operations(), std::vector<std::string>{"Edit Selected"});
  EXPECT_EQ(first->GetStave(), staves[1]);
}

TEST_F(SelectionEditsTest, PitchTextsApplyWhenBothAreGivenOrEitherIsRelative) {
  const auto note = AddNote(0);
  Select(note);
  struct Row {
    const char* name;
    const char* octave;
    const char* noteName;
    bool applies;
  };
  // A plain octave such as 4 and a plain name such as C make a pitch only together, while +1 or -1
  // works from the pitch the note already has and can stand alone.
  const Row rows[] = {
      {"both given", "4", "C", true},
      {"octave differs between notes", records::kMultipleValues, "C", false},
      {"both differ", records::kMultipleValues, records::kMultipleValues, false},
      {"relative note name", records::kMultipleValues, "+1", true},
      {"relative octave", "-1", records::kMultipleValues, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    note->pitchEdits = 0;
    records::EditSelectedArgs args;
    args.position = records::kMultipleValues;
    args.trackName = records::kMultipleValues;
    args.staveName = records::kMultipleValues;
    args.channel = records::kMultipleValues;
    args.octave = row.octave;
    args.noteName = row.noteName;
    (void)SelectionEdits::EditSelected(*song, args, 0);
    EXPECT_EQ(note->pitchEdits, row.applies ? 1 : 0);
  }
}

TEST_F(SelectionEditsTest, AutoBeamDetachesConnectorsThatNoLongerFit) {
  const auto first = AddNote(0);
  const auto second = AddNote(240);
  ASSERT_TRUE(ConnectorAttacher(*first).AddSlur(second, [](int) { return true; }));
  const auto slur = first->GetSlurRight();
  ASSERT_TRUE(slur);
  song->StartNewOperation("move", kUndoableOperation);
  // Setting the stave directly leaves the slur in place between notes on two staves, the state
  // AutoBeam must resolve.
  second->SetStave(staves[1]);
  Select(first, slur);

  SelectionEdits::AutoBeam(*song);
  EXPECT_FALSE(song->Contains(slur));
  // The slur was selected too; it must leave the selection as well as the song, or the selection
  // would still hold an object the song has dropped.
  EXPECT_FALSE(song->GetSelectList().Contains(static_cast<const ISelectable*>(slur.get())));
}

// Several signatures or tempos moved by one edit: none may take the place of another moved with
// it, and undo and redo give back exactly the song before and after. Each case is one layout of
// objects (with a note) put through one edit.
using MovedObjects = std::vector<std::shared_ptr<MusicObjectImpl>>;

class MovedTogetherTest;

struct MovedLayout {
  const char* name;
  ObjectType type;
  MovedObjects (MovedTogetherTest::*add)();
};

struct MovingEdit {
  const char* name;
  void (*run)(Song& song);
  // The ticks the layout's objects end on, per layout in the order of kMovedLayouts.
  std::array<std::vector<Tick>, 3> ticks;
};

// Takes a layout index and an edit index. The members are public because the tables below, outside
// the class, take the addresses of the Add functions.
class MovedTogetherTest : public SongEditsTest,
                          public ::testing::WithParamInterface<std::tuple<int, int>> {
 public:
  using SongObjects = std::map<const IPersistable*, std::map<std::string, std::string>>;

  SongObjects Objects() const {
    SongObjects objects;
    for (const OrderedObjectList* list :
         {&song->GetNoteList(), &song->GetKeySigList(), &song->GetGlobalsList()}) {
      // Keyed by address, so undo must bring back the very same objects, not equal copies, with
      // the same properties.
      for (const auto& [key, object] : *list) objects[object.get()] = object->GetProperties();
    }
    return objects;
  }
  // The ticks of the listed objects of one type; key signatures of the upper stave only.
  std::vector<Tick> TicksOf(ObjectType type) const {
    const auto& list = type == ObjectType::KeySig ? song->GetKeySigList() : song->GetGlobalsList();
    std::vector<Tick> ticks;
    for (const auto& [key, object] : list) {
      const auto* music = dynamic_cast<const MusicObjectImpl*>(object.get());
      if (music->GetObjectType() != static_cast<int>(type)) continue;
      if (type == ObjectType::KeySig && music->GetStave() != staves[0]) continue;
      ticks.push_back(music->GetTick());
    }
    std::ranges::sort(ticks);
    return ticks;
  }
  MovedObjects AddTempos() {
    MovedObjects added;
    for (Tick tick : {960, 1920, 2880, 3840}) {
      // Tempos 101 to 104, one per bar: different values make a swapped or lost tempo visible.
      added.push_back(
          std::make_shared<Tempo>(&context, song, &notifier, &undoManager, tick, 100 + tick / 960));
    }
    return added;
  }
  MovedObjects AddTimeSigs() {
    // A 3/4 bar from 960 is 720 ticks long, so the 2/4 at 1680 stands on the very next bar line.
    return {std::make_shared<TimeSig>(&context, song, &notifier, &undoManager, 960, 3, 4, false),
            std::make_shared<TimeSig>(&context, song, &notifier, &undoManager, 1680, 2, 4, false)};
  }
  MovedObjects AddKeySigs() {
    return {AddKeySig(staves[0], 960, 9), AddKeySig(staves[0], 1920, 10)};
  }
};

// The order matters: a layout's position here is the index into each edit's ticks.
const MovedLayout kMovedLayouts[] = {
    {"TempoInEveryBar", ObjectType::Tempo, &MovedTogetherTest::AddTempos},
    {"AdjacentTimeSigs", ObjectType::TimeSig, &MovedTogetherTest::AddTimeSigs},
    {"KeySigsOnOneStave", ObjectType::KeySig, &MovedTogetherTest::AddKeySigs},
};

const MovingEdit kMovingEdits[] = {
    {"InsertOneBarAt960",
     [](Song& s) {
       // The expected ticks measure the bar in the meter at each time signature: the 3/4 moves 720
       // ticks to 1680, the 2/4 moves 480 ticks to 2160.
       RegionEdits::InsertRegion(s, MarkerTick(s), {1, 0, 0}, nullptr);
     },
     {{{1920, 2880, 3840, 4800}, {1680, 2160}, {0, 1920, 2880}}}},
    {"DeleteOneBarAt960",
     [](Song& s) {
       // Objects at 960 lie in the deleted bar and go, and the later ones move up: the 2/4 goes
       // from 1680 to 960.
       RegionEdits::DeleteRegion(s, MarkerTick(s), {1, 0, 0}, nullptr);
     },
     {{{960, 1920, 2880}, {960}, {0, 960}}}},
    {"ShiftOneBarLater",
     [](Song& s) { SelectionEdits::Shift(s, 1, 0); },
     {{{1920, 2880, 3840, 4800}, {1680, 2160}, {0, 1920, 2880}}}},
    // The key signature moved onto the opening one, which does not move, replaces it.
    {"ShiftOneBarEarlier",
     [](Song& s) { SelectionEdits::Shift(s, -1, 0); },
     {{{0, 960, 1920, 2880}, {0, 960}, {0, 960}}}},
    {"Quantise",
     [](Song& s) {
       // The 2/4 at 1680 is 3.5 grid steps along, yet must stay on its bar line.
       SelectionEdits::Quantise(s, QuantiseSettings{480, true, 0}, 0);
     },
     {{{960, 1920, 2880, 3840}, {960, 1680}, {0, 960, 1920}}}},
    {"TransposeWithKeys",
     [](Song& s) {
       Transposer::Transpose(s, {2, 1, true}, true, 0);
     },
     {{{960, 1920, 2880, 3840}, {960, 1680}, {0, 960, 1920}}}},
};

TEST_P(MovedTogetherTest, NoMovedObjectIsLostAndUndoRedoAreExact) {
  const auto& [layoutIndex, editIndex] = GetParam();
  const MovedLayout& layout = kMovedLayouts[layoutIndex];
  const MovingEdit& edit = kMovingEdits[editIndex];
  stateFactory.GetEditState().markerPosition.tick = 960;
  for (const auto& object : (this->*layout.add)()) {
    // The check keeps an object that its layout function has already put into the song from being
    // added twice.
    if (!song->Contains(object)) song->AddToList(object);
    Select(object);
  }
  Select(AddNote(960));
  // Drops the setup from the history, so Undo takes back the edit and nothing before it.
  undoManager.GetUndo().ClearUndo();
  const SongObjects before = Objects();

  edit.run(*song);
  EXPECT_EQ(TicksOf(layout.type), edit.ticks[static_cast<std::size_t>(layoutIndex)]);
  const SongObjects after = Objects();
  song->Undo();
  EXPECT_EQ(Objects(), before);
  song->Redo();
  EXPECT_EQ(Objects(), after);
}

// The opening tempo cannot move earlier; the one moved onto it is moved by the same edit and
// leaves it in place. An object that did not move is still replaced, and undo brings it back.
TEST_F(SelectionEditsTest, AnObjectMovedOntoAnotherMovedWithItKeepsBoth) {
  const auto opening = std::make_shared<Tempo>(&context, song, &notifier, &undoManager, 0, 90);
  const auto second = std::make_shared<Tempo>(&context, song, &notifier, &undoManager, 960, 120);
  const auto third = std::make_shared<Tempo>(&context, song, &notifier, &undoManager, 1920, 60);
  for (const auto& tempo : {opening, second, third}) song->AddToList(tempo);
  Select(opening, second);

  SelectionEdits::Shift(*song, -1, 0);
  EXPECT_TRUE(song->Contains(opening));
  EXPECT_TRUE(song->Contains(second));
  EXPECT_EQ(second->GetTick(), 0);

  song->GetSelectList().Reset();
  Select(third);
  // Two bars back from 1920 is tick 0, where both other tempos now stand. Neither is selected this
  // time, so both are replaced.
  SelectionEdits::Shift(*song, -2, 0);
  EXPECT_FALSE(song->Contains(second));
  EXPECT_FALSE(song->Contains(opening));
  song->Undo();
  EXPECT_TRUE(song->Contains(opening));
  EXPECT_TRUE(song->Contains(second));
  EXPECT_EQ(third->GetTick(), 1920);
}

// Three layouts by six edits give 18 cases, named like TempoInEveryBar_Quantise. The ranges follow
// the table sizes; googletest allows only letters, digits and underscores in these names, so the
// tables' names must keep to them.
INSTANTIATE_TEST_SUITE_P(
    LayoutsThroughEdits, MovedTogetherTest,
    ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kMovedLayouts))),
                       ::testing::Range(0, static_cast<int>(std::size(kMovingEdits)))),
    [](const auto& info) {
      return std::string(kMovedLayouts[std::get<0>(info.param)].name) + "_" +
             kMovingEdits[std::get<1>(info.param)].name;
    });

}  // namespace
}  // namespace qv::test
