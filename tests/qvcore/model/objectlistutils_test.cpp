/*
 * Checks the functions that count, search and collect objects from a song's ordered note list,
 * mainly by filling the list and comparing ticks or totals. The cases pin down what differs
 * between similar functions: which end of a tick range is included, whether an empty stave or
 * track means no filter, and whether hidden staves matter for the output device. The page tests
 * add a layout with one or more rulers and a function that supplies the first and last tick of the
 * page. Results are expected in list order unless the function sorts them.
 */
#include "qvcore/model/objectlistutils.h"

#include <gtest/gtest.h>

#include "qvcore/display/pagedisplayobjects.h"
#include "qvcore/layout/layout.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/model/iornament.h"
#include "qvcore/model/listutils.h"
#include "qvcore/notes/soundingpitches.h"
#include "qvcore/services/outputdevicetype.h"
#include "qvcore/symbols/clef.h"
#include "songeditsfixture.h"

namespace qv::test {
namespace {

using graphics::OutputDeviceType;
namespace olu = bl::ObjectListUtils;

// An ornament that can be told to act as a rest, so that one class feeds both sides of the split
// between rests and other ornaments. It has a stave but no track, so a count limited to a track
// would leave it out.
class FakeOrnament final : public IOrnament {
 public:
  FakeOrnament(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
               IUndoManager* undoManager, std::shared_ptr<Stave> stave, Tick tick, bool rest)
      : IOrnament(context, std::move(song), notifier, undoManager, {}, stave, tick, 40, 14,
                  ObjectAttributes{}, 0, 0, 0, 0, 0, Links{}, false),
        rest(rest) {}
  int GetObjectClass() const override { return 304; }
  std::string GetClassName() const override { return "Ornament"; }
  std::string GetTypeName() const override { return "Ornament"; }
  std::shared_ptr<IUndoable> Clone() const override {
    return std::make_shared<FakeOrnament>(*this);
  }
  bool IsRest() const override { return rest; }
  bool rest;
};

// A note that, like a real one, makes nothing away from its ruler, yet shows wherever it is asked.
class RulerBoundNote final : public EditNote {
 public:
  using EditNote::EditNote;
  bool DrawsOnlyOnItsRuler() const override { return true; }
};

// Reduces display objects to their ticks in the order received, so the comparisons check order as
// well as content.
std::vector<int> DisplayedTicks(const DisplayObjects& objects) {
  std::vector<int> ticks;
  for (const auto& object : objects) ticks.push_back(object->GetTick());
  return ticks;
}

// The cast gives null for anything that is not a music object, so this may be used only on results
// that hold nothing else, as the tick range functions return here.
std::vector<Tick> TicksOf(const SelectedObjects& objects) {
  std::vector<Tick> ticks;
  for (const auto& object : objects) {
    ticks.push_back(std::dynamic_pointer_cast<MusicObjectImpl>(object)->GetTick());
  }
  return ticks;
}

using ObjectListUtilsTest = SongEditsTest;

TEST_F(ObjectListUtilsTest, CountOfTypeSumsAfterTouchPointsAndSplitsOrnaments) {
  // The third argument is the number of aftertouch points and the fourth the stave: 3 + 4 = 7
  // points on the upper stave and 5 more on the lower make 12 in all.
  AddRealNote(0, 1, 3);
  AddRealNote(240, 1, 4);
  AddRealNote(480, 1, 5, 1);
  // One rest and two other ornaments at the same tick and pitch: the rows below expect 1, 2 and,
  // for the type that covers both, 3.
  for (bool rest : {true, false, false}) {
    song->AddToList(std::make_shared<FakeOrnament>(&context, song, &notifier, &undoManager,
                                                   staves[0], 720, rest));
  }
  struct Row {
    const char* name;
    ObjectType kind;
    std::shared_ptr<Stave> stave;
    std::shared_ptr<Track> track;
    std::int64_t count;
  };
  const Row rows[] = {
      {"aftertouch points on the upper stave", ObjectType::AfterTouch, staves[0], nullptr, 7},
      {"aftertouch points everywhere", ObjectType::AfterTouch, nullptr, nullptr, 12},
      {"aftertouch points of another track", ObjectType::AfterTouch, nullptr, tracks[1], 0},
      {"notes on the upper stave", ObjectType::Note, staves[0], tracks[0], 2},
      {"rests", ObjectType::Rest, nullptr, nullptr, 1},
      {"ornaments that are no rest", ObjectType::OrnamentSymbol, nullptr, nullptr, 2},
      {"all ornaments", ObjectType::Ornament, staves[0], nullptr, 3},
      {"ornaments on the lower stave", ObjectType::Ornament, staves[1], nullptr, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The kind is passed as a plain integer, and a null stave or track in the row leaves that
    // filter off.
    EXPECT_EQ(
        olu::CountOfType(song->GetNoteList(), static_cast<int>(row.kind), row.stave, row.track),
        row.count);
  }
  // Playable means notes and their aftertouch points together. The ornaments on the same stave add
  // nothing.
  EXPECT_EQ(song->CountPlayableOnStave(staves[0]), 2 + 7);
  // Nothing in this test adds key signatures or staves, so both totals come from what the fixture
  // has set up.
  EXPECT_EQ(song->CountObjects(static_cast<int>(ObjectType::KeySig), nullptr, nullptr), 2);
  EXPECT_EQ(song->CountObjects(static_cast<int>(ObjectType::Stave), nullptr, nullptr), 2);
}

TEST_F(ObjectListUtilsTest, EmptyStaveOrTrackCountsEveryMusicObject) {
  AddNote(0);
  // Both weak links are empty, so this note matches no particular stave or track and is counted
  // only when the filter itself is empty.
  auto loose =
      std::make_shared<EditNote>(&context, song, &notifier, &undoManager, std::weak_ptr<Track>{},
                                 std::weak_ptr<Stave>{}, 240, 35, 120);
  song->AddToList(loose);
  EXPECT_EQ(olu::CountOnStave(song->GetNoteList(), nullptr), 2);
  EXPECT_EQ(olu::CountOnStave(song->GetNoteList(), staves[0]), 1);
  EXPECT_EQ(olu::CountOnTrack(song->GetNoteList(), nullptr), 2);
  EXPECT_EQ(olu::CountOnTrack(song->GetNoteList(), tracks[1]), 0);
  EXPECT_EQ(song->CountOnStave(staves[0]), 1);
}

TEST_F(ObjectListUtilsTest, TickRangesHaveTheirOwnInclusivity) {
  // Two ticks lie on the borders 480 and 960, one between them and two outside, so each function
  // shows which borders it includes.
  for (Tick tick : {0, 480, 720, 960, 1200}) AddNote(tick);
  AddNote(720, 35, 120, 1, 0);  // another track
  AddNote(720, 35, 120, 0, 1);  // another stave
  SelectedObjects halfOpen, closed, open, from;
  // Takes a stave but no track, so the note on the second track at 720 is collected too and 720
  // appears twice; the end, 960, is left out.
  olu::CollectInTickRange(song->GetNoteList(), staves[0], 480, 960, halfOpen);
  // This function and the next also filter by track, which drops the second 720. They differ only
  // at the borders: the first keeps 480 and 960, the strict one leaves just 720.
  olu::CollectNotesWithin(song->GetNoteList(), tracks[0], staves[0], 480, 960, closed);
  olu::CollectNotesStrictlyWithin(song->GetNoteList(), tracks[0], staves[0], 480, 960, open);
  // The starting tick is included, and there is no upper limit.
  olu::CollectFromTick(song->GetNoteList(), staves[0], 960, from);
  EXPECT_EQ(TicksOf(halfOpen), (std::vector<Tick>{480, 720, 720}));
  EXPECT_EQ(TicksOf(closed), (std::vector<Tick>{480, 720, 960}));
  EXPECT_EQ(TicksOf(open), (std::vector<Tick>{720}));
  EXPECT_EQ(TicksOf(from), (std::vector<Tick>{960, 1200}));
}

TEST_F(ObjectListUtilsTest, EarliestSearchesAndLatestEnd) {
  OrderedObjectList list;
  // An empty list is a valid input: the latest end is 0 and the search returns the end iterator,
  // which must not be dereferenced.
  EXPECT_EQ(olu::LatestEndTick(list), 0);
  EXPECT_EQ(olu::EarliestObject(list), list.end());
  // One clef stands at tick 0 and the other at tick 1. Only the first counts as initial, so the
  // later clef is a valid answer for the search that skips opening clefs.
  auto openingClef = MakeClef(&context, song, &notifier, &undoManager, staves[0], 0, 0, 100);
  auto laterClef = MakeClef(&context, song, &notifier, &undoManager, staves[0], 1, 0, 100);
  bl::ListUtils::Add(list, openingClef, 0);
  bl::ListUtils::Add(list, laterClef, 0);
  EXPECT_EQ(olu::EarliestExceptInitialClefs(list)->second, laterClef);
  EXPECT_EQ(olu::EarliestObject(list)->second, openingClef);
  // A key signature at tick 0 wins over the clef at tick 1, so the search skips opening clefs and
  // not everything at the opening tick.
  const auto keySig = AddKeySig(staves[0], 0, 9);
  bl::ListUtils::Add(list, keySig, 0);
  EXPECT_EQ(olu::EarliestExceptInitialClefs(list)->second, keySig);

  // The first note ends at 0 + 500 = 500 and the later one at 240 + 120 = 360. Looking only at the
  // last object of the list would give the wrong answer.
  AddNote(0, 35, 500);
  AddNote(240, 36, 120);
  EXPECT_EQ(olu::LatestEndTick(song->GetNoteList()), 500);
}

TEST_F(ObjectListUtilsTest, SelectedAttachableComeSortedByTick) {
  const auto late = AddNote(480);
  const auto early = AddNote(0);
  const auto loose = AddNote(240);
  loose->attachable = false;
  // The later note is selected first, so the order of the result has to come from sorting. The
  // unattachable note and the stave must both be left out.
  Select(late, early, loose, staves[0]);
  const auto attachable = olu::CollectSelectedAttachable(song->GetSelectList());
  ASSERT_EQ(attachable.size(), 2U);
  EXPECT_EQ(attachable[0], early);
  EXPECT_EQ(attachable[1], late);
}

TEST_F(ObjectListUtilsTest, SoundingPitchesFollowKeyAndTrackOffset) {
  // The same written pitch sounds a semitone higher after this signature, so the function has to
  // use the key in force at each note's own tick.
  AddKeySig(staves[0], 480, 10);  // D major from tick 480: F and C sharp
  // The offset is added to the sounding pitch: F is 65 and F sharp is 66, and 12 semitones lower
  // they become 53 and 54.
  tracks[0]->SetPitchOffset(-12);
  AddRealNote(0, 1, 0, 0, 38);    // F
  AddRealNote(480, 1, 0, 0, 38);  // F sharp
  // Lies on the second track, so it must not show up in the result for the first.
  AddRealNote(0, 1, 0, 0, 42, 1);
  EXPECT_EQ(olu::CollectSoundingPitches(*song, tracks[0]), (std::vector<int>{53, 54}));
  // The pair holds the highest pitch first and the lowest second.
  EXPECT_EQ(olu::PitchRange(*song, tracks[0]), (std::pair{54, 53}));
  // No track gives no range at all here, unlike the counting functions, where a null track means
  // every track.
  EXPECT_EQ(olu::PitchRange(*song, nullptr), std::nullopt);
}

TEST_F(ObjectListUtilsTest, PageRangeIncludesBothEnds) {
  // The outer two ticks miss the page by one on either side, while 960 and 1919 lie exactly on its
  // borders.
  for (Tick tick : {959, 960, 1500, 1919, 1920}) AddNote(tick);
  const auto objects =
      olu::CollectDisplayObjectsInRange(song->GetNoteList(), OutputDeviceType::Display, [] {
        return std::pair<Tick, Tick>{960, 1919};
      });
  EXPECT_EQ(DisplayedTicks(objects), (std::vector<int>{960, 1500, 1919}));
}

// Ticks set in place leave objects out of tick order in their list: the page still takes
// exactly those on it, in list order.
TEST_F(ObjectListUtilsTest, PageRangeTakesObjectsOutOfTickOrder) {
  std::vector<std::shared_ptr<MusicObjectImpl>> notes;
  for (Tick tick : {100, 960, 1500, 2500, 3000}) notes.push_back(AddNote(tick));
  const auto shown = [&] {
    return DisplayedTicks(
        olu::CollectDisplayObjectsInRange(song->GetNoteList(), OutputDeviceType::Display, [] {
          return std::pair<Tick, Tick>{960, 1919};
        }));
  };
  EXPECT_EQ(shown(), (std::vector<int>{960, 1500}));
  // The raw setter changes the tick but not the place in the list. The ticks now run 1200, 4000,
  // 1500, 2500, 1919, so a walk that stopped at the first tick past the page would lose two
  // objects, and one that trusted the order could start too late.
  notes[0]->SetTickRaw(1200);
  notes[1]->SetTickRaw(4000);
  notes[4]->SetTickRaw(1919);
  EXPECT_EQ(shown(), (std::vector<int>{1200, 1500, 1919}));
}

TEST_F(ObjectListUtilsTest, TrackDisplayObjectsRunFromTheStartToThePageEnd) {
  Layout layout(&context, &notifier);
  // The ruler spans the first stave only, which is why the note on the second stave never appears
  // below.
  layout.AddRuler(Ruler::Make(&context, &notifier, 0, 400, staves[0], staves[0]));
  AddNote(0);  // an earlier page still goes through
  AddNote(960);
  AddNote(1000, 35, 120, 0, 1);  // a stave outside the current ruler
  AddNote(1200, 35, 120, 1);     // another track
  AddNote(2000);                 // after the page
  // Has a track but no stave. It therefore passes the stave checks and stays in the result even
  // after the stave is hidden.
  const auto loose = std::make_shared<EditNote>(&context, song, &notifier, &undoManager, tracks[0],
                                                std::weak_ptr<Stave>{}, 1500, 35, 120);
  song->AddToList(loose);
  const PageRangeFn page = [] { return std::pair<Tick, Tick>{960, 1919}; };
  const auto& notes = song->GetNoteList();

  EXPECT_EQ(DisplayedTicks(olu::CollectTrackDisplayObjects(layout, page, notes,
                                                           OutputDeviceType::Display, tracks[0])),
            (std::vector<int>{0, 960, 1500}));
  // A null track lifts the track filter, which adds the note at 1200 from the second track.
  EXPECT_EQ(DisplayedTicks(olu::CollectTrackDisplayObjects(layout, page, notes,
                                                           OutputDeviceType::Display, nullptr)),
            (std::vector<int>{0, 960, 1200, 1500}));
  // Hiding the stave removes its notes on the display. The printer result further down is
  // unaffected and lists them again.
  staves[0]->SetHidden(true);
  EXPECT_EQ(DisplayedTicks(olu::CollectTrackDisplayObjects(layout, page, notes,
                                                           OutputDeviceType::Display, tracks[0])),
            (std::vector<int>{1500}));
  EXPECT_EQ(DisplayedTicks(olu::CollectTrackDisplayObjects(layout, page, notes,
                                                           OutputDeviceType::Printer, tracks[0])),
            (std::vector<int>{0, 960, 1500}));
  // Without a ruler nothing is collected, not even the note that has no stave.
  layout.Clear();
  EXPECT_TRUE(
      olu::CollectTrackDisplayObjects(layout, page, notes, OutputDeviceType::Display, tracks[0])
          .empty());
}

TEST_F(ObjectListUtilsTest, TrackWalksPassRulerBoundObjectsBeforeThePagesFirstSystem) {
  Layout layout(&context, &notifier);
  // Two systems make up the page. The limit for ruler-bound notes must be the start of the first
  // one, 960: measured from the current system, 1440, the note at 960 would be lost.
  for (const auto& [start, end] : {std::pair<Tick, Tick>{960, 1440}, {1440, 1920}}) {
    auto ruler = Ruler::Make(&context, &notifier, 0, 400, staves[0], staves[0]);
    ruler->SetStartTick(start);
    ruler->SetEndTick(end);
    layout.AddRuler(ruler);  // the later system ends up current
  }
  AddNote(0);  // may draw onto a later page: still asked
  // The ticks 0 and 959 lie before the first system, so these notes are passed over; 960 and 1500
  // stay. The 0 in the expected list comes from the plain note above.
  for (Tick tick : {0, 959, 960, 1500}) {
    song->AddToList(std::make_shared<RulerBoundNote>(&context, song, &notifier, &undoManager,
                                                     tracks[0], staves[0], tick, 35, 120));
  }
  const PageRangeFn page = [] { return std::pair<Tick, Tick>{960, 1919}; };
  const std::vector<int> expected{0, 960, 1500};
  EXPECT_EQ(DisplayedTicks(olu::CollectTrackDisplayObjects(layout, page, song->GetNoteList(),
                                                           OutputDeviceType::Printer, tracks[0])),
            expected);
  const auto perTrack = olu::CollectPageDisplayObjectsByTrack(layout, page, song->GetNoteList(),
                                                              OutputDeviceType::Printer,
                                                              [](const Track&) { return true; });
  // The second track has nothing to show and gets no entry at all, not an empty one.
  ASSERT_EQ(perTrack.size(), 1U);
  EXPECT_EQ(perTrack[0].track, tracks[0].get());
  EXPECT_EQ(DisplayedTicks(perTrack[0].objects), expected);
}

TEST_F(ObjectListUtilsTest, PageWalkByTrackKeepsListOrderWithinEachTrack) {
  Layout layout(&context, &notifier);
  auto ruler = Ruler::Make(&context, &notifier, 0, 400, staves[0], staves[0]);
  ruler->SetStartTick(960);
  ruler->SetEndTick(1920);
  layout.AddRuler(ruler);
  // Bound to a ruler that is not on this page, so it must be skipped. If it were taken, the first
  // track would also come first in the result.
  song->AddToList(std::make_shared<RulerBoundNote>(&context, song, &notifier, &undoManager,
                                                   tracks[0], staves[0], 0, 35, 120));
  AddNote(0, 35, 120, 1);        // an earlier page: asked, as it may draw here
  AddNote(960);                  // the first track's first object comes after the second's
  AddNote(1000, 35, 120, 0, 1);  // a stave outside the ruler
  AddNote(1200, 35, 120, 1);
  AddNote(1919);
  AddNote(1920);  // past the page
  const PageRangeFn page = [] { return std::pair<Tick, Tick>{960, 1919}; };

  const auto all = olu::CollectPageDisplayObjectsByTrack(layout, page, song->GetNoteList(),
                                                         OutputDeviceType::Printer,
                                                         [](const Track&) { return true; });
  // Tracks come in the order in which their first collected object appears in the list. The second
  // track contributes tick 0 and so precedes the first, whose earliest object is at 960.
  ASSERT_EQ(all.size(), 2U);
  EXPECT_EQ(all[0].track, tracks[1].get());
  EXPECT_EQ(DisplayedTicks(all[0].objects), (std::vector<int>{0, 1200}));
  EXPECT_EQ(all[1].track, tracks[0].get());
  EXPECT_EQ(DisplayedTicks(all[1].objects), (std::vector<int>{960, 1919}));

  const auto firstOnly = olu::CollectPageDisplayObjectsByTrack(
      layout, page, song->GetNoteList(), OutputDeviceType::Printer,
      [&](const Track& track) { return &track == tracks[0].get(); });
  ASSERT_EQ(firstOnly.size(), 1U);
  EXPECT_EQ(DisplayedTicks(firstOnly[0].objects), (std::vector<int>{960, 1919}));
}

}  // namespace
}  // namespace qv::test
