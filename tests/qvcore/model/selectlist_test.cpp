/*
 * Checks what a selection list holds after a change and what it announces to the notifier. The
 * full list announces its changes and listens for deletions, the simple one stays silent, and
 * MakeSelectList picks between them. Tests that count announcements clear the notifier's records
 * after the set-up, so that only the calls under test are compared. Deletion is tried on the
 * song's own list, since it takes the objects out of the song too.
 */
#include "qvcore/model/selectlist.h"

#include <algorithm>
#include <vector>

#include "modelfixture.h"
#include "qvcore/model/simpleselectlist.h"

namespace qv::test {
namespace {

using Actions = std::vector<ActionType>;

class SelectListTest : public ModelFixture {
 protected:
  // A list of its own, apart from the one in song->GetSelectList() that the ClearObjects tests
  // use.
  SelectList selection{&context, &notifier, &undoManager};
};

// PushBack announces nothing by itself: two calls and a DeselectAll give just SelectionCleared.
// RemoveEach passes over c, which is not selected, and announces a once although it is named
// twice, leaving b.
TEST_F(SelectListTest, AnnouncementSequences) {
  auto a = Object(0, 0);
  auto b = Object(0, 1);
  auto c = Object(0, 2);
  struct Row {
    const char* name;
    std::function<void()> act;
    Actions announced;
    std::size_t size;
  } rows[] = {
      {"add twice announces once",
       [&] {
         selection.Add(a);
         selection.Add(a);
       },
       {ActionType::Selected},
       1},
      {"toggle twice",
       [&] {
         selection.Toggle(a);
         selection.Toggle(a);
       },
       {ActionType::Selected, ActionType::Deselected},
       0},
      {"removing an unselected object", [&] { selection.Remove(b.get()); }, {}, 0},
      {"deselect all when empty", [&] { selection.DeselectAll(); }, {}, 0},
      {"deselect all announces once",
       [&] {
         selection.PushBack(a);
         selection.PushBack(b);
         selection.DeselectAll();
       },
       {ActionType::SelectionCleared},
       0},
      {"swap",
       [&] {
         SelectedObjects other{a};
         selection.Swap(other);
       },
       {ActionType::SelectionReplaced},
       1},
      {"remove each announces the selected ones",
       [&] {
         selection.PushBack(a);
         selection.PushBack(b);
         selection.PushBack(a);
         selection.RemoveEach({a.get(), c.get(), a.get()});
       },
       {ActionType::Deselected},
       1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The rows share one list. Reset comes before ClearRecords, so anything it announces is not
    // counted for the row.
    selection.Reset();
    notifier.ClearRecords();
    row.act();
    EXPECT_EQ(notifier.Actions(), row.announced);
    EXPECT_EQ(selection.Size(), row.size);
  }
}

TEST_F(SelectListTest, ObjectDeletedFromTheSongLeavesSilently) {
  auto a = Object(0, 0);
  selection.Add(a);
  // Taken while the object is still selected, so the clone holds it too and can show the
  // difference.
  auto clone = selection.Clone();
  notifier.ClearRecords();
  // Sent by hand, without a real deletion: the list drops the object on hearing this and adds no
  // Deselected of its own.
  notifier.Notify(ActionType::Deleted, a.get());
  EXPECT_FALSE(selection.Contains(a.get()));
  EXPECT_EQ(notifier.Actions(), Actions{ActionType::Deleted});
  EXPECT_TRUE(clone->Contains(a.get()));  // a clone is not subscribed
}

TEST_F(SelectListTest, SimpleToggleMovesASelectedObjectToTheEnd) {
  auto a = Object(0, 0);
  auto b = Object(0, 1);
  SimpleSelectList simple(&context, &undoManager, {a, b});
  // a is already selected, so it is taken out and put back at the end, giving b, a. In the full
  // list a second toggle deselects instead.
  simple.Toggle(a);
  EXPECT_EQ(simple.GetObjects(), (SelectedObjects{b, a}));
  simple.Remove(a.get());
  EXPECT_EQ(simple.GetObjects(), SelectedObjects{b});
  EXPECT_TRUE(notifier.objectEvents.empty());
}

TEST_F(SelectListTest, TimedObjectSearches) {
  auto late1 = Object(480, 0);
  auto early = Object(0, 0);
  auto late2 = Object(480, 0);
  auto untimed = Object(kNoTick, 0);
  for (const auto& object : {untimed, late1, early, late2}) {
    selection.PushBack(object);
  }
  // The latest object comes first in the pair. Two objects share tick 480 and the one added last
  // is given; the untimed one is passed over.
  const auto [latest, earliest] = selection.TickRange();
  EXPECT_EQ(latest, late2);
  EXPECT_EQ(earliest, early);
  EXPECT_EQ(selection.FirstByTick(), early);
  EXPECT_EQ(selection.TickSpan(), (std::pair<Tick, Tick>{480, 0}));
  EXPECT_EQ(selection.FirstOnStaveByTick(), nullptr);  // no object has a stave

  selection.Reset();
  selection.PushBack(untimed);
  // With no timed object left there is no range, and the span falls back to 0 and 0 rather than to
  // kNoTick.
  EXPECT_EQ(selection.TickRange().first, nullptr);
  EXPECT_EQ(selection.TickRange().second, nullptr);
  EXPECT_EQ(selection.TickSpan(), (std::pair<Tick, Tick>{0, 0}));
}

TEST_F(SelectListTest, ClearObjectsDeletesAllButOpeningTimeSignatureAndClef) {
  auto note = Object(240, 3);
  auto openingTimeSig = Object(0, -1, ObjectType::TimeSig);
  auto openingClef = Object(0, -1, ObjectType::Clef);
  auto laterTimeSig = Object(960, -1, ObjectType::TimeSig);
  for (const auto& object : {note, openingTimeSig, openingClef, laterTimeSig}) {
    song->AddToList(object, 0);
    song->GetSelectList().Add(object);
  }
  notifier.ClearRecords();

  // All four objects leave the selection, but only the note and the time signature at 960 leave
  // the song, and the display list is cleared of just those two.
  song->GetSelectList().ClearObjects();

  EXPECT_TRUE(song->GetSelectList().Empty());
  EXPECT_FALSE(song->Contains(note));
  EXPECT_FALSE(song->Contains(laterTimeSig));
  EXPECT_TRUE(song->Contains(openingTimeSig));
  EXPECT_TRUE(song->Contains(openingClef));
  EXPECT_EQ(std::ranges::count(notifier.Actions(), ActionType::Deselected), 4);
  EXPECT_EQ(displayList.clearedObjects,
            (std::vector<const MusicObjectImpl*>{note.get(), laterTimeSig.get()}));
}

// A page shows a burst of deselections by drawing itself whole: deleting a large selection
// announces its clearing once, and each object's deletion.
TEST_F(SelectListTest, ClearObjectsOfALargeSelectionAnnouncesTheClearingOnce) {
  // The rows sit on both sides of a boundary: 64 objects are announced as deselected one by one,
  // while from 65 a single SelectionCleared stands for them all. The number of Deleted
  // announcements follows the objects in either case.
  const struct {
    int objects;
    std::ptrdiff_t deselected;
    std::ptrdiff_t cleared;
  } rows[] = {{64, 64, 0}, {65, 0, 1}, {500, 0, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.objects);
    for (int n = 0; n < row.objects; ++n) {
      auto object = Object(240 + 10 * n, n % 12);
      song->AddToList(object, 0);
      song->GetSelectList().Add(object);
    }
    notifier.ClearRecords();

    // Empties the song's notes as well as the selection, so the next row counts only the objects
    // it adds.
    song->GetSelectList().ClearObjects();

    EXPECT_TRUE(song->GetSelectList().Empty());
    EXPECT_TRUE(song->GetNoteList().empty());
    const auto& actions = notifier.Actions();
    EXPECT_EQ(std::ranges::count(actions, ActionType::Deselected), row.deselected);
    EXPECT_EQ(std::ranges::count(actions, ActionType::SelectionCleared), row.cleared);
    EXPECT_EQ(std::ranges::count(actions, ActionType::Deleted), row.objects);
  }
}

TEST_F(SelectListTest, MakeSelectListChoosesTheClass) {
  auto a = Object(0, 0);
  // Passing true gives the simple list, which sends nothing even though a notifier is handed in.
  auto simple = MakeSelectList(true, &context, &notifier, &undoManager);
  simple->Add(a);
  EXPECT_TRUE(notifier.objectEvents.empty());
  auto full = MakeSelectList(false, &context, &notifier, &undoManager);
  full->Add(a);
  EXPECT_EQ(notifier.Actions(), Actions{ActionType::Selected});
}

}  // namespace
}  // namespace qv::test
