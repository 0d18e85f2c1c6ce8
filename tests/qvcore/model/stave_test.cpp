/*
 * Checks staves and the functions that work on a list of them: numbering, lookup, default names,
 * grouping into pages, moving, and finding the clefs and objects of a stave. Some tests work on
 * the song's own stave list, where positions, numbers, events and undo matter. The page tests
 * build lists by hand, as the layout functions need no more than staves, a usable height, a line
 * gap and an output device. Heights follow one rule throughout: the gap times the spaces above,
 * the spaces below and 4 for the stave itself.
 */
#include "qvcore/model/stave.h"

#include <gtest/gtest.h>

#include "qvcore/model/pagesize.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/notes/stavemiddlec.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/stavecreation.h"
#include "songfixture.h"

namespace qv::test {
namespace {

using namespace bl::StaveListUtils;
using graphics::OutputDeviceType;

// Reads the song's stave list back as names and as numbers, so a test can check the order and the
// numbering separately.
class StaveTest : public SongTest {
 protected:
  // Goes through the list function directly instead of the song's AddToList and returns the stave
  // for later comparison.
  std::shared_ptr<Stave> AddStave(const std::string& name, int number = 0) {
    auto stave = MakeTestStave(name, number);
    (void)bl::StaveListUtils::Add(song->GetStaves(), &notifier, stave);
    return stave;
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& stave : song->GetStaves()) names.push_back(stave->GetName());
    return names;
  }

  std::vector<int> Numbers() const {
    std::vector<int> numbers;
    for (const auto& stave : song->GetStaves()) numbers.push_back(stave->GetStaveNumber());
    return numbers;
  }
};

// A to D are made with the number 0 and still line up in the order of adding, numbered 0 to 3. A
// number already in use therefore does not push earlier staves down in this case.
TEST_F(StaveTest, AddNumbersAndInsertsInNumberOrder) {
  AddStave("A");
  EXPECT_EQ(Numbers(), (std::vector<int>{0}));
  AddStave("B");
  AddStave("C");
  AddStave("D");
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 2, 3}));

  auto middle = AddStave("M", 2);
  EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 2, 3, 4}));
  // Number 2 was taken by C. The test accepts a place on either side of C, but the list must be
  // numbered without gaps and M must stand at the index its number gives.
  const auto position = middle->GetStaveNumber();
  EXPECT_TRUE(position == 2 || position == 3);
  EXPECT_EQ(song->GetStaves()[static_cast<std::size_t>(position)], middle);
}

// The first insertion hands out an id and returns it. The stave keeps that id when it is removed,
// so inserting it again returns 0, meaning that no new id was given.
TEST_F(StaveTest, InsertGivesAnIdOnceAndAnnouncesTheAddition) {
  auto stave = MakeTestStave("A");
  const auto id = bl::StaveListUtils::Insert(song->GetStaves(), &notifier, stave);
  EXPECT_NE(id, 0U);
  EXPECT_EQ(stave->GetId(), id);
  ASSERT_FALSE(notifier.objectEvents.empty());
  EXPECT_EQ(notifier.objectEvents.back().action, ActionType::Added);
  // Removal drops the list's reference. The local pointer keeps the stave alive for the second
  // insertion.
  bl::StaveListUtils::Remove(song->GetStaves(), &notifier, stave.get());
  EXPECT_EQ(bl::StaveListUtils::Insert(song->GetStaves(), &notifier, stave), 0U);
}

// Names are compared without regard to letter case. An empty name finds nothing even though an
// unnamed stave is listed, and that stave can still be reached by its number.
TEST_F(StaveTest, LookUpsByNameAndNumber) {
  AddStave("Piano");
  auto unnamed = AddStave("");
  EXPECT_NE(FindByName(song->GetStaves(), "PIANO"), nullptr);
  EXPECT_EQ(FindByName(song->GetStaves(), ""), nullptr);
  EXPECT_EQ(FindByNumber(song->GetStaves(), 1), unnamed);
  EXPECT_EQ(FindByNumber(song->GetStaves(), 5), nullptr);
}

// Counting starts at 2 even in an empty list. Letter case is ignored, so "untitled stave 3" blocks
// the number 3 and the next free name ends in 4.
TEST_F(StaveTest, DefaultNamesCountFromTwo) {
  EXPECT_EQ(MakeDefaultName(song->GetStaves()), "Untitled Stave 2");
  AddStave("Untitled Stave 2");
  AddStave("untitled stave 3");
  EXPECT_EQ(MakeDefaultName(song->GetStaves()), "Untitled Stave 4");
}

// The stave is hidden on screen but shown in print. A metafile follows the screen setting.
TEST_F(StaveTest, VisibilityByOutputDevice) {
  auto stave = std::make_shared<Stave>(&context, song, &notifier, &undoManager, 0, 4, 4, "Hidden",
                                       false, false, 0, 0, false, true, false, false);
  EXPECT_FALSE(stave->IsShownOn(OutputDeviceType::Display));
  EXPECT_FALSE(stave->IsShownOn(OutputDeviceType::Metafile));
  EXPECT_TRUE(stave->IsShownOn(OutputDeviceType::Printer));

  auto shown = AddStave("Shown");
  // Put in directly, so the list functions neither renumber nor announce it.
  song->GetStaves().push_back(stave);
  // One stave is shown on the display, so it is returned. The printer shows both, and with more
  // than one the answer is null.
  EXPECT_EQ(SingleShownStave(song->GetStaves(), OutputDeviceType::Display), shown);
  EXPECT_EQ(SingleShownStave(song->GetStaves(), OutputDeviceType::Printer), nullptr);
}

// Staves are stacked until the next one no longer fits, and that one opens a new group. The
// extents hold the summed height and the number of groups.
TEST_F(StaveTest, ExtentsAndLayoutGroupStavesIntoPages) {
  // Each stave is 10 × (3 + 3 + 4) = 100 high.
  auto a = MakeTestStave("A", 0, 3, 3);
  auto b = MakeTestStave("B", 1, 3, 3);
  auto c = MakeTestStave("C", 2, 3, 3);
  const StaveList staves{a, b, c};
  struct Row {
    const char* name;
    int usable;
    Extents extents;
  };
  // With 250 usable, A and B take 200 and C overflows at 300, so the sum is 300 in 2 groups. With
  // 150, B overflows, opens a group and is added again, then C overflows as the last stave and is
  // added once: 100 + 100 + 100 + 100 = 400 in 3 groups. With 90 not even one stave fits, and the
  // result is empty.
  const std::vector<Row> rows{
      {"all fit", 300, {300, 1}},
      {"the last overflows and is not examined again", 250, {300, 2}},
      {"a stave that starts a new group is counted twice", 150, {400, 3}},
      {"one stave taller than the page", 90, {0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(StaveExtents(staves, row.usable, 10, OutputDeviceType::Display), row.extents);
  }

  using Group = std::pair<std::shared_ptr<Stave>, std::shared_ptr<Stave>>;
  EXPECT_EQ(LayoutStaves(staves, 250, 10, OutputDeviceType::Display, 1), Group(a, b));
  EXPECT_EQ(LayoutStaves(staves, 250, 10, OutputDeviceType::Display, 2), Group(c, c));
  // Page numbers wrap around: there are two groups, so page 3 shows the first one again.
  EXPECT_EQ(LayoutStaves(staves, 250, 10, OutputDeviceType::Display, 3), Group(a, b));
  EXPECT_EQ(LayoutStaves(staves, 90, 10, OutputDeviceType::Display, 1), Group());
  EXPECT_EQ(LayoutStaves(StaveList{}, 250, 10, OutputDeviceType::Display, 1), Group());
}

// A group is a pair of its first and last stave. Its end is the stave just before the next group's
// first, whether that stave is shown or not.
TEST_F(StaveTest, GroupsRunFromEachGroupsFirstStaveToTheStaveBeforeTheNext) {
  auto a = MakeTestStave("A", 0, 3, 3);
  auto hidden = std::make_shared<Stave>(&context, song, &notifier, &undoManager, 0, 3, 3, "H",
                                        false, false, 0, 1, false, true, false, false);
  auto b = MakeTestStave("B", 2, 3, 3);
  auto c = MakeTestStave("C", 3, 3, 3);
  const StaveList staves{a, hidden, b, c};
  using Groups = std::vector<StaveGroup>;
  struct Row {
    const char* name;
    int usable;
    Groups groups;
  };
  // The hidden stave adds no height. With 250 usable, A and B fill 200 and C starts the second
  // group. With 150, B starts a group, so the hidden stave before it becomes the end of A's.
  const std::vector<Row> rows{
      {"one page", 300, {{a, c}}},
      {"the hidden stave ends the group before the next", 250, {{a, b}, {c, c}}},
      {"a group for every stave", 150, {{a, hidden}, {b, b}, {c, c}}},
      {"one stave taller than the page", 90, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto groups = StaveGroups(staves, row.usable, 10, OutputDeviceType::Display);
    EXPECT_EQ(groups, row.groups);
    // Three functions have to agree on the grouping: the count in the extents, the list of groups
    // and the layout of a single page.
    EXPECT_EQ(groups.size(),
              static_cast<std::size_t>(
                  StaveExtents(staves, row.usable, 10, OutputDeviceType::Display).groups));
    // Pages count from 1 and the vector from 0, hence the shift by one in the comparison.
    for (std::size_t page = 1; page <= groups.size(); ++page) {
      EXPECT_EQ(
          LayoutStaves(staves, row.usable, 10, OutputDeviceType::Display, static_cast<int>(page)),
          groups[page - 1]);
    }
  }
  // A list with nothing to show has no groups, although it is not empty.
  EXPECT_TRUE(StaveGroups(StaveList{hidden}, 250, 10, OutputDeviceType::Display).empty());
}

// What the page can hold of a stave's height.
class StaveFitTest : public StaveTest {};

// One stave that cannot fit voids the grouping of the whole list, even where the staves around it
// would fit. The lists place it alone, last and in the middle.
TEST_F(StaveFitTest, AStaveTallerThanThePageGivesNoGroupWhereverItStands) {
  // 10 × (150 + 4 + 4) = 1580 high, on a page 1000 high.
  auto tall = MakeTestStave("Tall", 0, 150, 4);
  auto a = MakeTestStave("A", 0, 3, 3);
  auto b = MakeTestStave("B", 1, 3, 3);
  auto lastTall = MakeTestStave("Tall", 2, 150, 4);
  const std::vector<StaveList> lists{{tall}, {a, b, lastTall}, {a, tall, b}};
  for (const StaveList& staves : lists) {
    SCOPED_TRACE(staves.size());
    EXPECT_EQ(StaveExtents(staves, 1000, 10, OutputDeviceType::Display), (Extents{}));
    EXPECT_TRUE(StaveGroups(staves, 1000, 10, OutputDeviceType::Display).empty());
    EXPECT_EQ(LayoutStaves(staves, 1000, 10, OutputDeviceType::Display, 1), StaveGroup());
  }
}

// The most space a stave can be given and still fit on the page. On Letter paper the usable height
// is 13970 - 2 × 635 = 12700, which is 254 gaps of 50. The stave itself takes 4, which leaves 250.
TEST_F(StaveFitTest, MostBufferSpaceKeepsAStaveOnThePage) {
  auto page = PageSize::Create();
  struct Row {
    const char* name;
    geom::Size<int> paper;
    int margin;
    int gap;
    int most;
  };
  // Without usable height the answer is 0 rather than a negative number. A gap of 0 must not be
  // divided by, and a gap of 1 would allow far more than is sensible, so both give the upper
  // limit.
  const Row rows[] = {
      {"letter at gap 50", {10795, 13970}, 635, 50, 250},
      {"margins leave no room", {10795, 13970}, 6985, 50, 0},
      {"no page", {0, 0}, 0, 50, 0},
      {"no gap", {10795, 13970}, 635, 0, kMostBufferSpace},
      {"a tiny gap", {10795, 13970}, 635, 1, kMostBufferSpace},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    page->SetPaperSize(row.paper);
    page->SetMargins({row.margin, row.margin, row.margin, row.margin});
    const int most = MostBufferSpace(*page, row.gap);
    EXPECT_EQ(most, row.most);
    // A stave of that much space fits the page, or no stave does.
    auto stave = MakeTestStave("S", 0, most, 0);
    // Where not even the 4 gaps of a bare stave fit, no amount of space would help, so the check
    // is left out. In the first row the stave is 50 × 254 = 12700 high and fills the page exactly,
    // which still counts as fitting.
    if (row.paper.height - 2 * row.margin >= 4 * row.gap) {
      EXPECT_EQ(StaveExtents(StaveList{stave}, row.paper.height - 2 * row.margin, row.gap,
                             OutputDeviceType::Display)
                    .groups,
                1);
    }
  }
}

TEST_F(StaveFitTest, ASystemTallerThanThePageTakesTheLargestStaveSizeAtWhichItFits) {
  // A stave of 4 spaces above and below is 12 gaps high; a Letter page between half-inch
  // margins is 12,700 units high: 10 staves at gap 100, 14 at 75, 21 at 50.
  constexpr int kUsable = 12700;
  struct Row {
    const char* name;
    int staves;
    int gap;
    int fitted;
  };
  // The sizes are tried from large to small. Fifteen staves need 13500 at gap 75 but 9000 at 50,
  // so they get 50. Thirty need 18000 even at 50 and still get the smallest size. A gap of 60 that
  // does not fit is kept, since shrinking it to 50 would not make the system fit either.
  const Row rows[] = {
      {"no stave", 0, 100, 100},
      {"a page of staves", 10, 100, 100},
      {"one stave more", 11, 100, 75},
      {"a page at the smaller size", 14, 100, 75},
      {"smaller still", 15, 100, 50},
      {"none fits: the smallest size", 30, 100, 50},
      {"already small, none fits", 30, 60, 60},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StaveList staves;
    for (int n = 0; n < row.staves; ++n) staves.push_back(MakeTestStave("S", n, 4, 4));
    EXPECT_EQ(LineGapForOnePageSystems(staves, kUsable, row.gap, OutputDeviceType::Printer),
              row.fitted);
  }
}

// A hidden stave adds neither height nor a group, so a list of hidden staves has the same extents
// as an empty one.
TEST_F(StaveTest, ExtentsSkipHiddenStaves) {
  auto hidden = std::make_shared<Stave>(&context, song, &notifier, &undoManager, 0, 3, 3, "H",
                                        false, false, 0, 1, false, true, false, false);
  const StaveList staves{MakeTestStave("A", 0, 3, 3), hidden};
  EXPECT_EQ(StaveExtents(staves, 250, 10, OutputDeviceType::Display), (Extents{100, 1}));
  EXPECT_EQ(StaveExtents(StaveList{hidden}, 250, 10, OutputDeviceType::Display), (Extents{}));
}

// The two staves after the list bound the system in which the move takes place, the third is the
// one to move, and the number is the screen offset it is dropped at.
TEST_F(StaveTest, MoveStavePlacesItAboveTheFirstStaveBelowTheOffset) {
  auto a = AddStave("A");
  auto b = AddStave("B");
  auto c = AddStave("C");
  // The offsets are set by hand, because nothing has laid the staves out on a screen here.
  a->SetScreenOffset(0);
  b->SetScreenOffset(100);
  c->SetScreenOffset(200);
  // Dropped at 50, C goes in front of B, the first stave below that point at 100. The staves are
  // then renumbered to match their new order.
  EXPECT_TRUE(MoveStave(song->GetStaves(), a, c, c, 50));
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C", "B"}));
  EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 2}));

  // No stave lies below 1000, so A goes to the end. The bounds follow the current order, in which
  // A is first and B last.
  EXPECT_TRUE(MoveStave(song->GetStaves(), a, b, a, 1000));
  EXPECT_EQ(Names(), (std::vector<std::string>{"C", "B", "A"}));
}

// Looks upwards from a stave to the nearest one shown on the device, but not beyond the first
// index of the system.
TEST_F(StaveTest, PreviousShownStaveWithinTheSystem) {
  auto a = AddStave("A");
  auto b = AddStave("B");
  auto c = AddStave("C");
  b->SetHidden(true);
  // B is hidden on screen, so the search passes over it to A. With the system starting at index 1,
  // A lies outside and there is no result.
  EXPECT_EQ(PreviousShownStave(song->GetStaves(), OutputDeviceType::Display, c.get(), 0, 2), a);
  EXPECT_EQ(PreviousShownStave(song->GetStaves(), OutputDeviceType::Display, c.get(), 1, 2),
            nullptr);
  // Hiding a stave on screen leaves it shown in print, so the printer finds B.
  EXPECT_EQ(PreviousShownStave(song->GetStaves(), OutputDeviceType::Printer, c.get(), 0, 2), b);
  EXPECT_EQ(PreviousShownStave(song->GetStaves(), OutputDeviceType::Display, nullptr, 0, 2),
            nullptr);
}

// Undo restores the stave numbers, and the list has to be put back in the matching order too. The
// staves are added before the operation is opened, so undo reverses the move and not the
// additions.
TEST_F(StaveTest, UndoOfARenumberingMovesTheStaveBack) {
  auto a = MakeTestStave("A");
  auto b = MakeTestStave("B");
  song->AddToList(a);
  song->AddToList(b);
  song->StartNewOperation("Move Stave", kUndoableOperation);
  // The offset -10 lies above A, so B is placed in front of it.
  EXPECT_TRUE(MoveStave(song->GetStaves(), a, b, b, -10));
  ASSERT_EQ(Names(), (std::vector<std::string>{"B", "A"}));
  song->Undo();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Numbers(), (std::vector<int>{0, 1}));
}

// The screen offset is a result of the layout and no edit by the user. If it were recorded, laying
// out the staves would fill the undo history.
TEST_F(StaveTest, ScreenOffsetIsNeitherRecordedNorAnnounced) {
  auto stave = AddStave("A");
  song->StartNewOperation("Layout", kUndoableOperation);
  const auto entries = undoManager.GetUndo().UndoCount();
  notifier.ClearRecords();
  stave->SetScreenOffset(40);
  EXPECT_EQ(stave->GetScreenOffset(), 40);
  EXPECT_EQ(undoManager.GetUndo().UndoCount(), entries);
  EXPECT_TRUE(notifier.objectEvents.empty());
}

// A brace type without a name gives an empty text, and a stave, having no place in time, reports
// the tick -1.
TEST_F(StaveTest, PropertiesAndMiddleC) {
  auto stave = MakeTestStave("Piano", 3);
  stave->SetBraceType(7);
  const auto properties = stave->GetProperties();
  EXPECT_EQ(properties.at("staveNumber"), "3");
  EXPECT_EQ(properties.at("braceType"), "");
  EXPECT_EQ(properties.at("visible"), "1");
  EXPECT_EQ(properties.at("name"), "Piano");
  EXPECT_EQ(properties.at("tick"), "-1");
  // The first pair of values has no offset of its own and falls back to the default; the second
  // has one.
  EXPECT_EQ(MidCOffsetOn(*stave, 5, -1), DefaultMidCOffset());
  EXPECT_EQ(MidCOffsetOn(*stave, 1, 0), -6);
}

// The three objects come back unlisted, and it is up to the caller to add them. The clef takes its
// type from the number passed first and stands at tick 0 at full size, and the key signature is of
// type 8.
TEST_F(StaveTest, MakeStaveComesWithItsOpeningClefAndKey) {
  auto [stave, clef, keySig] = MakeStave(&context, song, &notifier, &undoManager, 1, 4, 4, "Bass",
                                         true, true, 1, 0, true, true, false, false);
  EXPECT_TRUE(song->GetStaves().empty());
  EXPECT_TRUE(song->GetKeySigList().empty());
  EXPECT_EQ(clef->GetStave(), stave);
  EXPECT_EQ(clef->GetClefType(), 1);
  EXPECT_EQ(clef->GetScalePercent(), 100);
  EXPECT_EQ(clef->GetTick(), 0);
  EXPECT_EQ(keySig->GetStave(), stave);
  EXPECT_EQ(keySig->GetKeySigDetails(), (KeySigDetails{8, 0}));
}

// The initial clef of a stave is the one at tick 0 on that very stave. The piano's clef is held
// back at first, so the search must not settle for the clef of the other stave.
TEST_F(StaveTest, InitialClefAndObjectsOnStave) {
  auto [piano, pianoClef, pianoKey] =
      MakeStave(&context, song, &notifier, &undoManager, 0, 4, 4, "Piano", false, false, 0, 0, true,
                true, false, false);
  auto [bass, bassClef, bassKey] = MakeStave(&context, song, &notifier, &undoManager, 1, 4, 4,
                                             "Bass", false, false, 0, 0, true, true, false, false);
  song->AddToList(piano);
  song->AddToList(bass);
  song->AddToList(pianoKey);
  song->AddToList(bassClef);
  // A reference to the song's list, so the later searches see what has been added or moved in the
  // meantime.
  const auto& list = song->GetKeySigList();
  EXPECT_EQ(FindInitialClef(list.begin(), list.end(), piano), list.end());
  EXPECT_EQ(FindInitialClef(list.begin(), list.end(), bass)->second, bassClef);

  song->AddToList(pianoClef);
  EXPECT_EQ(FindInitialClef(list.begin(), list.end(), piano)->second, pianoClef);
  // Moved away from the start, the clef no longer counts as the initial one, although it stays in
  // the list.
  pianoClef->SetTick(240);
  EXPECT_EQ(FindInitialClef(list.begin(), list.end(), piano), list.end());

  std::vector<std::shared_ptr<IPersistable>> collected;
  // Collects the piano's objects in list order, the key at tick 0 before the clef at 240, and
  // passes over the bass clef in the same list.
  AppendObjectsOnStave(collected, collected.end(), ObjectsOnStave(list, piano));
  EXPECT_EQ(collected, (std::vector<std::shared_ptr<IPersistable>>{pianoKey, pianoClef}));
  collected.clear();
  // A list with nothing on the stave yields an empty range, and appending it leaves the vector as
  // it was.
  AppendObjectsOnStave(collected, collected.end(), ObjectsOnStave(song->GetNoteList(), piano));
  EXPECT_TRUE(collected.empty());
}

}  // namespace
}  // namespace qv::test
