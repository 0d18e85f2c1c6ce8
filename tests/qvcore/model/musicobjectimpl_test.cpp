/*
 * Drives the common base of music objects through the test note and checks three things together:
 * the stored value, the number of undo records and the announcements sent. Most cases put a note
 * into the song, start an operation, change the note and compare against counts taken just before.
 * Others cover typed bar and beat positions, placing a note through clef and layout, asking for
 * page coordinates, and changes that travel along ties. Numbers are in ticks, with 240 to a
 * quarter note and 960 to a bar of four quarters.
 */
#include "qvcore/model/musicobjectimpl.h"

#include <gtest/gtest.h>

#include <functional>

#include "qvcore/layout/layout.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/musicobjectfixture.h"
#include "qvcore/notes/connectorattacher.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/timesig.h"
#include "support/fakedisplaylist.h"

namespace qv::test {
namespace {

TEST_F(MusicObjectTest, SettersSnapshotOnceAnnounceEachChangeAndSkipUnchangedValues) {
  struct Row {
    const char* name;
    std::function<void(TestNote&)> set;
    std::function<bool(const TestNote&)> changed;
  };
  // Each row pairs a setter with a check of the matching getter. The values must differ from what
  // a new note holds, or the first call would already count as unchanged.
  const std::vector<Row> rows{
      {"grace type", [](TestNote& n) { n.SetGraceType(1); },
       [](const TestNote& n) { return n.GetGraceType() == 1; }},
      {"play tick offset", [](TestNote& n) { n.SetPlayTickOffset(5); },
       [](const TestNote& n) { return n.GetPlayTickOffset() == 5; }},
      {"play duration offset", [](TestNote& n) { n.SetPlayDurationTickOffset(-80); },
       [](const TestNote& n) { return n.GetPlayDurationTickOffset() == -80; }},
      {"triplet flag", [](TestNote& n) { n.SetTripletFlag(1); },
       [](const TestNote& n) { return n.GetTripletFlag() == 1; }},
      {"tail hidden", [](TestNote& n) { n.SetTailHidden(true); },
       [](const TestNote& n) { return n.IsTailHidden(); }},
      {"object type", [](TestNote& n) { n.SetObjectType(14); },
       [](const TestNote& n) { return n.GetObjectType() == 14; }},
      {"x adjust", [](TestNote& n) { n.SetXAdjust(7.0); },
       [](const TestNote& n) { return n.GetXAdjust() == 7; }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Added before the operation starts, so that neither its insertion nor its announcement enters
    // the counts.
    auto note = AddNote(0, 35);
    StartOperation();
    const auto before = UndoCount();
    row.set(*note);
    // Repeats the same value, which must do nothing. Together with the pitch change below this
    // gives two Changed announcements, one for the row's setter and one for the pitch, but a
    // single undo record.
    row.set(*note);
    note->SetPitch(36);  // a second change in the same operation takes no second snapshot
    EXPECT_TRUE(row.changed(*note));
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_EQ(ChangedCount(note.get()), 2);
  }
}

// Objects of one track and stave share their links: moving one must leave the others.
TEST_F(MusicObjectTest, MovingOneObjectLeavesItsNeighboursAndUndoMovesItBack) {
  FakeDisplayList displayList;  // undo and redo rebuild the display
  context.displayList = &displayList;
  auto moved = AddNote(0, 35);
  auto stays = AddNote(240, 35);
  StartOperation();
  // Both moves fall into one operation, so the single Undo further down has to take back the track
  // and the stave together.
  moved->SetTrack(tracks[1]);
  moved->SetStave(staves[1]);
  EXPECT_EQ(moved->GetTrack(), tracks[1]);
  EXPECT_EQ(moved->GetStave(), staves[1]);
  // Changing track and stave must not lose the third link, the one to the song.
  EXPECT_EQ(moved->GetSongLink().lock().get(), song.get());
  EXPECT_EQ(stays->GetTrack(), tracks[0]);
  EXPECT_EQ(stays->GetStave(), staves[0]);

  // Undo and redo are checked through the pointer held since the start, so they must restore the
  // state into the same object and not replace it by a copy.
  song->Undo();
  EXPECT_EQ(moved->GetTrack(), tracks[0]);
  EXPECT_EQ(moved->GetStave(), staves[0]);
  song->Redo();
  EXPECT_EQ(moved->GetTrack(), tracks[1]);
  EXPECT_EQ(moved->GetStave(), staves[1]);
  EXPECT_EQ(stays->GetTrack(), tracks[0]);
  // The display list is local to this test while the context lives on in the fixture, so the
  // pointer is taken back before it would dangle.
  context.displayList = nullptr;
}

TEST_F(MusicObjectTest, LockedTrackBlocksSettersButNotVisibilityOrPrintability) {
  auto note = AddNote(0, 35);
  // Locking the track comes before StartOperation, so its own announcement is not mistaken for one
  // from the note.
  tracks[0]->SetEditable(false);
  StartOperation();
  const auto before = UndoCount();
  note->SetGraceType(1);
  note->SetTick(480);
  note->SetPitch(40);
  note->SetXAdjust(3.0);
  EXPECT_EQ(note->GetGraceType(), 0);
  EXPECT_EQ(note->GetTick(), 0);
  EXPECT_EQ(note->GetPitch(), 35);
  EXPECT_EQ(UndoCount(), before);
  EXPECT_TRUE(announcements.empty());

  // The repeated call changes nothing, so hiding counts once and printability once, which makes
  // the two announcements expected below. Both changes go through although the track is still
  // locked.
  note->SetHidden(true);
  note->SetHidden(true);
  note->SetPrintable(false);
  EXPECT_FALSE(note->IsVisible());
  EXPECT_FALSE(note->IsPrintable());
  EXPECT_EQ(ChangedCount(note.get()), 2);
}

// The setter takes a double but an integer is stored: 2.5 becomes 3 and -2.5 becomes -3, so the
// rounding is symmetric about zero, while -0.4 ends as 0.
TEST_F(MusicObjectTest, XAdjustRoundsHalvesAwayFromZero) {
  const struct {
    const char* name;
    double value;
    int stored;
  } rows[] = {{"2.5", 2.5, 3}, {"-2.5", -2.5, -3}, {"2.4", 2.4, 2}, {"-0.4", -0.4, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto note = AddNote(0, 35);
    note->SetXAdjust(row.value);
    EXPECT_EQ(note->GetXAdjust(), row.stored);
  }
  auto note = AddNote(0, 35);
  note->SetXAdjust(2.0);
  announcements.clear();
  note->SetXAdjust(2.0);
  EXPECT_TRUE(announcements.empty());
}

TEST_F(MusicObjectTest, CopyKeepsIdAndPropertiesListBaseKeys) {
  auto note = AddNote(120, 35);
  ASSERT_NE(note->GetId(), 0U);
  const TestNote copy(*note);
  EXPECT_TRUE(copy.HasSameId(*note));

  auto props = note->GetProperties();
  // The exact size makes this check fail as soon as the base gains or loses a property, even one
  // not named below.
  EXPECT_EQ(props.size(), 18U);
  EXPECT_EQ(props["accidental"], "None");
  EXPECT_EQ(props["tick"], "120");
  EXPECT_EQ(props["graceType"], "NormalNote");
  EXPECT_EQ(props["track"], "Piano");
  EXPECT_EQ(props["stave"], "Upper");
  EXPECT_EQ(props["objectType"], "Note");
  // A note without connectors still lists its seven link names, each with a placeholder, in this
  // fixed order.
  EXPECT_EQ(props["links"],
            "tieLeft <unknown> tieRight <unknown> slurLeft <unknown> slurRight <unknown> "
            "tripletLeft <unknown> tripletRight <unknown> beam <unknown>");
  // 7 has no grace type name. The setter stores it all the same and the property comes out as
  // empty text, not as an error.
  note->SetGraceType(7);
  EXPECT_EQ(note->GetProperties()["graceType"], "");
}

// The song's list is ordered by a key derived from the position, so a changed tick has to move the
// entry as well as the field. Otherwise a lookup by the note's current key would miss it.
TEST_F(MusicObjectTest, SetTickRekeysTheObjectAndAnUnchangedTickRecordsNothing) {
  auto note = AddNote(0, 35);
  StartOperation();
  const auto before = UndoCount();
  note->SetTick(0);
  EXPECT_EQ(UndoCount(), before);
  EXPECT_TRUE(announcements.empty());

  note->SetTick(480);
  EXPECT_EQ(UndoCount(), before + 1);
  const auto& list = song->GetNoteList();
  const auto found = list.find(note->GetOrderKey());
  ASSERT_NE(found, list.end());
  EXPECT_EQ(found->second.get(), static_cast<IPersistable*>(note.get()));
  // 200 * 0 + 35 + 300 = 335 is the key the note had at tick 0. Finding nothing there, and a list
  // size of one, shows that the old entry was removed and not merely joined by a second.
  EXPECT_EQ(list.find(200U * 0 + 35 + 300), list.end());
  EXPECT_TRUE(InList(list, note));
  EXPECT_EQ(list.size(), 1U);
}

TEST_F(MusicObjectTest, TypedPositionCountsFromOneAndMovesRelativeBars) {
  auto note = AddNote(700, 35);
  StartOperation();
  // Bar 3 starts at 2 * 960 = 1920, beat 2 adds 240 and the part after the colon adds 10 ticks,
  // giving 2170.
  ASSERT_TRUE(note->SetTick("3", "2:10"));
  EXPECT_EQ(note->GetTick(), 2 * 960 + 240 + 10);
  // A sign makes the bar relative, and an empty beat keeps the place within the bar: 2170 + 960 =
  // 3130.
  ASSERT_TRUE(note->SetTick("+1", ""));
  EXPECT_EQ(note->GetTick(), 3 * 960 + 240 + 10);
  // Without a colon the second text is a plain number of ticks from the start of the bar, not a
  // beat, so 480 means tick 480.
  ASSERT_TRUE(note->SetTick("1", "480"));
  EXPECT_EQ(note->GetTick(), 480);
}

TEST_F(MusicObjectTest, TypedBeatIsCountedInTheMeterOfTheTargetBar) {
  // The first bar keeps its 960 ticks. The 6/8 bar after it lasts 6 * 120 = 720, so bar 3 starts
  // at 1680, and its second beat, an eighth later, is at 1800.
  song->AddToList(
      std::make_shared<TimeSig>(&context, song, &notifier, &undoManager, 960, 6, 8, false));
  auto note = AddNote(0, 35);
  ASSERT_TRUE(note->SetTick("3", "2:0"));
  EXPECT_EQ(note->GetTick(), 960 + 6 * 120 + 120);
}

// Both texts must be read completely before anything is touched. "12abc" is refused here, although
// StringToInt would read the same text as 12, and a number too long for the type is refused like a
// letter.
TEST_F(MusicObjectTest, GarbageInATypedPositionLeavesObjectAndUndoListUnchanged) {
  const struct {
    const char* name;
    const char* bar;
    const char* beat;
  } rows[] = {{"letter as tick", "2", "2:x"},
              {"letter as beat", "2", "x:1"},
              {"thirty digits", "2", "123456789012345678901234567890"},
              {"trailing garbage", "1", "12abc"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto note = AddNote(700, 35);
    StartOperation();
    const auto before = UndoCount();
    const auto result = note->SetTick(row.bar, row.beat);
    // The call reports failure through its result, and the note, undo count and announcements must
    // all look as if it had never been made.
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, Error::kDefaultCode);
    EXPECT_EQ(note->GetTick(), 700);
    EXPECT_EQ(UndoCount(), before);
    EXPECT_TRUE(announcements.empty());
  }
}

// Tick 2020 is 100 ticks into the bar that starts at 1920. Going back five bars stops at the first
// one and keeps the 100; two bars and 20 ticks forward then give 1920 + 120 = 2040.
TEST_F(MusicObjectTest, ShiftByBarsKeepsThePlaceInTheBarAndStopsAtBarZero) {
  auto note = AddNote(2 * 960 + 100, 35);
  note->Shift(-5, 0);
  EXPECT_EQ(note->GetTick(), 100);
  note->Shift(2, 20);
  EXPECT_EQ(note->GetTick(), 2 * 960 + 120);
}

TEST_F(MusicObjectTest, IncorporateReadsThePitchThroughTheClefAndAddsUnderOneOperation) {
  song->AddToList(
      std::make_shared<Clef>(&context, song, &notifier, &undoManager, staves[1], 0, 1, 100));
  Layout layout(&context, &notifier);
  context.layout = &layout;
  auto ruler = Ruler::Make(&context, &notifier, 0, 200, staves[0], staves[1]);
  // The one system on the page runs up to tick 960, and that end tick itself no longer belongs to
  // it.
  ruler->SetEndTick(960);
  layout.AddRuler(ruler);
  context.useTriplets = true;
  context.adjustNoteLengths = true;
  auto offPage = std::make_shared<TestNote>(&context, song, &notifier, &undoManager, tracks[0],
                                            staves[1], 960, 0, 240);
  offPage->Incorporate(staves[1], 960, 35);  // no system of the page holds tick 960
  EXPECT_FALSE(InList(song->GetNoteList(), offPage));
  EXPECT_EQ(offPage->GetPitch(), 0);

  auto note = std::make_shared<TestNote>(&context, song, &notifier, &undoManager, tracks[0],
                                         staves[1], 480, 0, 240);
  note->Incorporate(staves[1], 480, 35);
  EXPECT_EQ(note->GetPitch(), 35 - 6);  // bass clef: middle line is D below middle C
  // With triplets on, a note of 240 sounds for two thirds of its length, 160, so the stored offset
  // is 160 - 240 = -80.
  EXPECT_EQ(note->GetPlayDurationTickOffset(), -80);
  EXPECT_EQ(note->GetTripletFlag(), 1);
  EXPECT_TRUE(InList(song->GetNoteList(), note));
  EXPECT_EQ(undoManager.GetUndo().GetUndoName(), "Add Note");

  context.playerStatus = 0;
  // Repeats the accepted call with a new note after the player status has changed. InList compares
  // identity, so the earlier note at the same place cannot be mistaken for this one.
  auto ignored = std::make_shared<TestNote>(&context, song, &notifier, &undoManager, tracks[0],
                                            staves[1], 480, 0, 240);
  ignored->Incorporate(staves[1], 480, 35);
  EXPECT_FALSE(InList(song->GetNoteList(), ignored));
}

// Line gap 20: the upper stave (two gaps above) has its middle line 80 below the ruler's top.
TEST_F(MusicObjectTest, PositionIsAskedOfThePageLayout) {
  auto note = AddNote(480, 37);
  Layout layout(&context, &notifier);
  context.layout = &layout;
  // With a layout but no rulers the horizontal and vertical questions fail with different
  // messages, so callers get an error and not a made-up position.
  EXPECT_EQ(note->GetX().error().description, "expected ruler, but got nullptr");
  EXPECT_EQ(note->GetY(graphics::OutputDeviceType::Display).error().description,
            "rulers don't exist in CalcPosition");
  EXPECT_FALSE(note->GetLowerEdgeY(graphics::OutputDeviceType::Display));

  auto ruler = Ruler::Make(&context, &notifier, 100, 300, staves[0], staves[1]);
  ruler->SetEndTick(960);
  // The marks tie x 100 to tick 0 and x 500 to tick 960, so the note at tick 480 falls on 300.
  ruler->AddRuleMark({100, 0, RuleMarkType::Division});
  ruler->AddRuleMark({500, 960, RuleMarkType::Bar});
  layout.AddRuler(ruler);
  note->SetXAdjust(7);
  EXPECT_EQ(*note->GetX(), 300 + 7);  // half-way between the marks, then the adjustment
  // The middle line is at 100 + 80 = 180 and holds pitch 35. Pitch 37 is two steps higher at half
  // a line gap each, so y shrinks by 20; the lower edge then lies two gaps further down, at 200.
  EXPECT_EQ(*note->GetY(graphics::OutputDeviceType::Display), 180 - 20);  // a third up
  EXPECT_EQ(*note->GetLowerEdgeY(graphics::OutputDeviceType::Display), 160 + 40);
  staves[0]->SetHidden(true);
  EXPECT_EQ(note->GetY(graphics::OutputDeviceType::Display).error().description,
            "request not expected when stave is hidden CalcPosition");
}

TEST(StringToIntTest, ReadsLeniently) {
  // Reading stops at the first character that does not fit, and text without digits gives 0.
  // Values outside 32 bits also give 0 instead of the nearest limit. The smallest value is written
  // as a subtraction because 2147483648 does not fit an int before the minus is applied.
  const struct {
    const char* text;
    std::int32_t value;
  } rows[] = {{"42", 42},
              {"+7", 7},
              {"-12", -12},
              {"+-3", -3},
              {"12abc", 12},
              {"abc", 0},
              {"", 0},
              {"2147483647", 2147483647},
              {"2147483648", 0},
              {"-2147483648", -2147483647 - 1},
              {"-2147483649", 0},
              {"99999999999999999999", 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(StringToInt(row.text), row.value);
  }
}

TEST_F(MusicObjectTest, TransposingAlongTiesMovesTheTiedNotesNotTheTies) {
  auto a = AddNote(0, 35), b = AddNote(240, 35), c = AddNote(480, 35);
  // The ties chain a to b and b to c, so a change made at one end has to pass through the middle
  // note to reach the other.
  ASSERT_TRUE(ConnectorAttacher(*a).AddTie(b, {}));
  ASSERT_TRUE(ConnectorAttacher(*b).AddTie(c, {}));
  const auto firstTie = a->GetTieRight();
  StartOperation();
  a->TransposeAlongTies(2, MusicObjectImpl::kDirectionRight);
  EXPECT_EQ(a->GetPitch(), 37);
  EXPECT_EQ(b->GetPitch(), 37);
  EXPECT_EQ(c->GetPitch(), 37);
  // The walk passes through the tie objects to reach the next note. Their pitch must stay at the
  // -1 they were made with.
  EXPECT_EQ(firstTie->GetPitch(), -1);

  // Started from the last note and given no direction to the right, the shift must also reach back
  // to the first. The leading argument counts ticks here, whereas Shift takes bars first.
  c->ShiftAlongTies(10, 0);
  EXPECT_EQ(a->GetTick(), 10);
  EXPECT_EQ(b->GetTick(), 250);
  EXPECT_EQ(c->GetTick(), 490);
  // The tie itself does not move, but it is announced as changed along the way. The count covers
  // the transposition as well as the shift, hence a lower bound and not an exact number.
  EXPECT_GE(ChangedCount(firstTie.get()), 1);
}

}  // namespace
}  // namespace qv::test
