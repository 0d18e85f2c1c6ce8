// The display list against a page window that records invalidations and handles, and display
// objects that record being drawn.

#include "qvcore/display/displaylist.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/surface.h"
#include "qvcore/display/displayobject.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/model/selectlist.h"
#include "support/fakepagewindow.h"
#include "support/handmadepage.h"

namespace qv::test {
namespace {

using Rect = geom::Rect<int>;

// A display object that logs its name when drawn.
class LoggedDisplay final : public DisplayObject {
 public:
  // The log is borrowed, not owned, so it has to outlive each display made with it; the fixture's
  // own vector serves for this. The display is given no tick, since these tests tell displays
  // apart by name, kind and rectangle alone.
  LoggedDisplay(const geom::Point<int>& at, const Rect& rect,
                const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
                std::vector<std::string>* log, std::string name)
      : DisplayObject(at, rect, object, kind, nullptr, kNoTick),
        log_(log),
        name_(std::move(name)) {}
  // Both overloads write the same entry, so a test sees that an object was drawn whichever way the
  // drawing came.
  void DrawObject(gdi::DeviceContext&) override { log_->push_back(name_); }
  void DrawObject(graphics::IRenderer&) override { log_->push_back(name_); }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

// A music object that makes one logged display object per rectangle it is given.
class ShownObject final : public MusicObjectImpl {
 public:
  // The default object type of 1 makes an ordinary object; the stave case in the refresh test
  // passes 0 instead. An empty rectangle list is allowed and gives an object with no displays.
  ShownObject(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
              IUndoManager* undoManager, std::vector<Rect> rects, std::vector<std::string>* log,
              std::string name, bool affectsLayout = false, int objectType = 1)
      : MusicObjectImpl(context, std::move(song), notifier, undoManager, {}, {}, 0, 35, objectType,
                        ObjectAttributes{}, 0, kNormalNote, 0, 0, 0, Links{}, false),
        rects(std::move(rects)),
        log(log),
        name(std::move(name)),
        affectsLayout(affectsLayout) {}
  int GetListType() const override { return 1; }
  int GetObjectClass() const override { return 299; }
  std::string GetClassName() const override { return "shown"; }
  std::string GetTypeName() const override { return "Shown"; }
  // The copy keeps the id, which lets a test use one as an undo snapshot: equal by id, different
  // by pointer.
  std::shared_ptr<IUndoable> Clone() const override { return std::make_shared<ShownObject>(*this); }
  bool AffectsLayout() const override { return affectsLayout; }
  // Each display is positioned at its rectangle's left top corner, which is where the tests then
  // expect its handle. The kind is read at the time of the call, so a test must set it before
  // showing the object, and changing it later leaves displays already made as they were. The
  // object must be held by a shared_ptr, because shared_from_this is called here.
  std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType) override {
    std::vector<std::shared_ptr<IDisplayable>> made;
    for (const auto& rect : rects) {
      made.push_back(std::make_shared<LoggedDisplay>(geom::Point<int>{rect.left, rect.top}, rect,
                                                     shared_from_this(), kind, log, name));
    }
    // Counts calls, not displays: an object with two rectangles adds 1, and so does one with none.
    ++creations;
    return made;
  }
  void ReDisplay() override { ++redisplays; }

  std::vector<Rect> rects;
  std::vector<std::string>* log;
  std::string name;
  bool affectsLayout;
  DisplayObjectType kind = DisplayObjectType::Note;
  int creations = 0;
  int redisplays = 0;
};

class DisplayListTest : public PageTest {
 protected:
  // The list is built before the body puts the window into the context, so its constructor must
  // not depend on the page window.
  DisplayListTest() : list(&context, &notifier) { context.pageWindow = &window; }

  // Puts the object into the song only, where the list can find it by id. It is not displayed
  // until Show or one of the list's own methods adds it.
  std::shared_ptr<ShownObject> AddShown(const std::string& name, std::vector<Rect> rects,
                                        bool affectsLayout = false) {
    auto object = std::make_shared<ShownObject>(&context, song, &notifier, &undoManager,
                                                std::move(rects), &drawn, name, affectsLayout);
    song->AddToList(object);
    return object;
  }
  // Adds fresh displays directly, without the check for an id already shown, so calling it twice
  // for one object lists its displays twice. The tests also count on it invalidating nothing: the
  // rectangles recorded later come from the call under test.
  void Show(const std::shared_ptr<ShownObject>& object) {
    list.AddObjects(object->CreateDisplayObjects(graphics::OutputDeviceType::Display));
  }
  static ObjectId Id(const std::shared_ptr<MusicObjectImpl>& object) { return object->GetId(); }
  // Gives one name per display in list order, so an object with two rectangles appears twice. The
  // cast is unchecked and holds only while every listed display belongs to a ShownObject.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& display : list.GetObjects()) {
      names.push_back(static_cast<ShownObject&>(*display->GetObject()).name);
    }
    return names;
  }

  FakePageWindow window;
  // The log shared by all displays of a test, in drawing order. It grows over successive draws
  // unless the test clears it.
  std::vector<std::string> drawn;
  DisplayList list;
};

TEST_F(DisplayListTest, StartsEmptyAndMarkedAndFlushMarksAgain) {
  EXPECT_TRUE(list.NeedsRebuild());
  // Cleared first, so that the mark seen at the end can only come from Flush.
  list.SetNeedsRebuild(false);
  Show(AddShown("a", {{0, 0, 10, 10}}));
  list.Flush();
  EXPECT_EQ(list.GetObjectCount(), 0U);
  EXPECT_TRUE(list.NeedsRebuild());
}

TEST_F(DisplayListTest, StaveEditsTrackRestoresAndDivisionTopicsMarkForRebuild) {
  const std::vector<std::function<void()>> notices{
      [&] { notifier.Notify(0); }, [&] { notifier.Notify(1); },
      [&] { notifier.Notify("Context.TicksPerDivision", "120"); },
      [&] { notifier.Notify("Context.DivisionFactor", "0.500000"); }};
  // The mark is cleared before each notice, so each one has to set it by itself.
  for (const auto& notice : notices) {
    list.SetNeedsRebuild(false);
    notice();
    EXPECT_TRUE(list.NeedsRebuild());
  }
  list.SetNeedsRebuild(false);
  // The counterpart: an event number other than 0 and 1 must leave the mark alone.
  notifier.Notify(2);
  EXPECT_FALSE(list.NeedsRebuild());
}

TEST_F(DisplayListTest, AddingAShownIdChangesNothing) {
  auto a = AddShown("a", {{0, 0, 10, 10}});
  list.AddObjectToDisplay(Id(a));
  ASSERT_EQ(list.GetObjectCount(), 1U);
  EXPECT_EQ(window.invalidatedRects, (std::vector<Rect>{{0, 0, 10, 10}}));

  list.AddObjectToDisplay(Id(a));
  list.AddObjectToDisplay(123456);  // not in the song
  EXPECT_EQ(list.GetObjectCount(), 1U);
  // Still one creation, so a repeated add has to be recognised before any displays are made, not
  // discarded afterwards.
  EXPECT_EQ(a->creations, 1);
  EXPECT_EQ(window.invalidatedRects.size(), 1U);
}

TEST_F(DisplayListTest, RefreshMovesTheObjectToTheEndOrAddsAnUnshownOne) {
  auto a = AddShown("a", {{0, 0, 10, 10}, {20, 0, 30, 10}});
  auto b = AddShown("b", {{40, 0, 50, 10}});
  auto c = AddShown("c", {{60, 0, 70, 10}});
  Show(a);
  Show(b);
  list.SetNeedsRebuild(false);

  // Both displays of a leave the front and come back behind b. Two invalidated rectangles are
  // expected, one for each display, not a further pair for the new ones.
  list.RefreshObject(Id(a));
  EXPECT_EQ(Names(), (std::vector<std::string>{"b", "a", "a"}));
  EXPECT_EQ(a->redisplays, 1);
  EXPECT_EQ(window.invalidatedRects.size(), 2U);
  EXPECT_EQ(window.unhighlightedHandles.size(), 2U);  // not selected: handles erased

  // The object c is in the song but was never shown; as the list is not empty, refreshing adds it
  // at the end.
  list.RefreshObject(Id(c));
  EXPECT_EQ(Names(), (std::vector<std::string>{"b", "a", "a", "c"}));
  EXPECT_FALSE(list.NeedsRebuild());
  EXPECT_TRUE(window.invalidations.empty());
}

TEST_F(DisplayListTest, RefreshRefusesStavesAndRebuildsForLayoutObjects) {
  auto stave =
      std::make_shared<ShownObject>(&context, song, &notifier, &undoManager,
                                    std::vector<Rect>{{0, 0, 10, 10}}, &drawn, "stave", true, 0);
  song->AddToList(stave);
  auto clefLike = AddShown("layout", {{20, 0, 30, 10}}, true);
  Show(stave);
  Show(clefLike);
  list.SetNeedsRebuild(false);

  // This stave also affects layout, so it must be refused before the layout check; otherwise the
  // rebuild mark would be set. The single creation is the one made by Show.
  list.RefreshObject(Id(stave));
  EXPECT_FALSE(list.NeedsRebuild());
  EXPECT_EQ(stave->creations, 1);

  // A layout object is not replaced in the list: its old display stays in place, the list is
  // marked, and the window is invalidated as a whole instead of by rectangle.
  list.RefreshObject(Id(clefLike));
  EXPECT_TRUE(list.NeedsRebuild());
  EXPECT_EQ(window.invalidations, (std::vector<bool>{false}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"stave", "layout"}));
  EXPECT_TRUE(window.invalidatedRects.empty());
}

TEST_F(DisplayListTest, RefreshOnAnEmptyListDoesNothing) {
  auto a = AddShown("a", {{0, 0, 10, 10}});
  // Unlike an unshown object refreshed on a filled list, this one is not added, although the song
  // holds it.
  list.RefreshObject(Id(a));
  EXPECT_EQ(list.GetObjectCount(), 0U);
}

TEST_F(DisplayListTest, ClearingByObjectOrByIdRemovesOnlyItsDisplaysAndErasesSelectedHandles) {
  auto a = AddShown("a", {{0, 0, 10, 10}, {20, 0, 30, 10}});
  auto b = AddShown("b", {{40, 0, 50, 10}});
  Show(a);
  Show(b);
  // A copy with the same id, as an undo snapshot has: by object it is another object.
  auto twin = std::make_shared<ShownObject>(*a);
  // All three displays remain, two of a and one of b, because this overload compares the object
  // itself and not its id.
  list.ClearObjectFromDisplay(std::static_pointer_cast<MusicObjectImpl>(twin));
  EXPECT_EQ(list.GetObjectCount(), 3U);

  song->GetSelectList().Add(a);
  list.ClearObjectFromDisplay(std::static_pointer_cast<MusicObjectImpl>(a));
  EXPECT_EQ(Names(), (std::vector<std::string>{"b"}));
  EXPECT_EQ(window.unhighlightedHandles, (std::vector<geom::Point<int>>{{0, 0}, {20, 0}}));
  EXPECT_EQ(window.invalidatedRects, (std::vector<Rect>{{0, 0, 10, 10}, {20, 0, 30, 10}}));

  Show(a);
  // By id the twin does match, so the displays of a that were just shown again are removed.
  list.ClearObjectFromDisplay(Id(std::static_pointer_cast<MusicObjectImpl>(twin)));
  EXPECT_EQ(Names(), (std::vector<std::string>{"b"}));
}

TEST_F(DisplayListTest, ShowingAnObjectWithoutDisplaysRebuildsTheWholeWindow) {
  auto a = AddShown("a", {});
  list.SetNeedsRebuild(false);
  // With no display there is no rectangle to invalidate, so the whole window is invalidated once
  // and the list marked.
  list.ShowObjectOnDisplay(a);
  EXPECT_TRUE(list.NeedsRebuild());
  EXPECT_EQ(window.invalidations.size(), 1U);

  // A hidden object is expected to have nothing to show, so the same call must not force a
  // rebuild.
  a->SetHidden(true);
  list.SetNeedsRebuild(false);
  list.ShowObjectOnDisplay(a);
  EXPECT_FALSE(list.NeedsRebuild());
}

TEST_F(DisplayListTest, AddObjectsTakesOverAnEmptyListAndAppendsOtherwise) {
  auto a = AddShown("a", {{0, 0, 10, 10}});
  auto b = AddShown("b", {{0, 0, 10, 10}});
  const auto first = a->CreateDisplayObjects(graphics::OutputDeviceType::Display);
  list.AddObjects(first);
  list.AddObjects(b->CreateDisplayObjects(graphics::OutputDeviceType::Display));
  // Compares pointers: the list holds the very display it was given, not a copy.
  EXPECT_EQ(list.GetObjects().front(), first.front());
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
}

class DisplayListPaintTest : public DisplayListTest {
 protected:
  DisplayListPaintTest() : surface(gdi::Surface::MakeImage({50, 50}, 96).value()), dc(*surface) {}

  // Declared before the device context, which is built on it and must be destroyed first.
  std::unique_ptr<gdi::Surface> surface;
  gdi::DeviceContext dc;
};

// With the region's right edge at 100, a display from 95 to 120 meets it and one starting at 100
// does not. Of the two selected objects only the one drawn gets a handle.
TEST_F(DisplayListPaintTest, UpdateRegionDrawsOnlyObjectsMeetingItAndTheirHandles) {
  auto inside = AddShown("inside", {{0, 0, 10, 10}});
  auto across = AddShown("across", {{95, 95, 120, 120}});
  auto outside = AddShown("outside", {{200, 200, 210, 210}});
  auto touching = AddShown("touching", {{100, 0, 110, 10}});  // right edge is outside
  for (const auto& object : {inside, across, outside, touching}) Show(object);
  auto& selection = song->GetSelectList();
  selection.Add(across);
  selection.Add(outside);
  context.showHandles = true;
  context.redrawing = true;

  list.ShowObjects(dc, {0, 0, 100, 100});
  EXPECT_EQ(drawn, (std::vector<std::string>{"inside", "across"}));
  EXPECT_EQ(window.drawnHandles, (std::vector<geom::Point<int>>{{95, 95}}));
  EXPECT_EQ(window.handleShows, 1);
  EXPECT_FALSE(context.redrawing);

  drawn.clear();
  window.drawnHandles.clear();
  context.redrawing = true;
  // Even when nothing meets the region, the handle display is restored and the redrawing flag
  // cleared.
  list.ShowObjects(dc, {500, 500, 600, 600});
  EXPECT_TRUE(drawn.empty());
  EXPECT_TRUE(window.drawnHandles.empty());
  EXPECT_EQ(window.handleShows, 2);
  EXPECT_FALSE(context.redrawing);
}

TEST_F(DisplayListPaintTest, AnAbortedPrintStopsAtTheNextObject) {
  auto printerSurface =
      gdi::Surface::MakeImage({50, 50}, 96, graphics::OutputDeviceType::Printer).value();
  gdi::DeviceContext printer(*printerSurface);
  Show(AddShown("a", {{0, 0, 10, 10}}));
  // Set before both draws: the first, on the image surface, still logs a; the second, on the
  // printer surface, adds nothing, so the count stays at 1.
  context.abortPrint = true;
  list.ShowObjects(dc, {0, 0, 100, 100});
  EXPECT_EQ(drawn, (std::vector<std::string>{"a"}));  // the screen ignores the flag
  list.ShowObjects(printer, {0, 0, 100, 100});
  EXPECT_EQ(drawn.size(), 1U);
}

TEST_F(DisplayListPaintTest, HandlesSkipExtrasAndPartsOfHiddenObjectsButNotHiddenMainKinds) {
  auto main = AddShown("main", {{0, 0, 10, 10}});
  auto part = AddShown("part", {{20, 0, 30, 10}});
  auto extra = AddShown("extra", {{40, 0, 50, 10}});
  // The kinds are set before Show because a display keeps the kind it was made with.
  part->kind = DisplayObjectType::TieLeft;
  extra->kind = DisplayObjectType::NoteStem;
  for (const auto& object : {main, part, extra}) {
    Show(object);
    object->SetHidden(true);
    song->GetSelectList().Add(object);
  }
  list.ShowObjects(dc);
  EXPECT_EQ(window.drawnHandles, (std::vector<geom::Point<int>>{{0, 0}}));
}

TEST_F(DisplayListPaintTest, WholeListDrawsEverythingInOrderWithoutTouchingTheSong) {
  auto a = AddShown("a", {{0, 0, 10, 10}});
  // Lies far outside the 50 by 50 image, yet is drawn, since this overload takes no region. Being
  // shown first it is also drawn first, although a entered the song earlier.
  auto b = AddShown("b", {{5000, 5000, 5010, 5010}});
  Show(b);
  Show(a);
  // Drops what the setup may have recorded, so that anything found afterwards was caused by the
  // drawing.
  notifier.ClearRecords();
  const auto operation = undoManager.GetOperation();
  list.ShowObjects(dc);
  EXPECT_EQ(drawn, (std::vector<std::string>{"b", "a"}));
  EXPECT_TRUE(notifier.topics.empty());
  EXPECT_TRUE(notifier.objectEvents.empty());
  EXPECT_TRUE(notifier.Actions().empty());
  EXPECT_EQ(undoManager.GetOperation(), operation);
  EXPECT_FALSE(undoManager.IsModified());
}

TEST_F(DisplayListTest, ApplyToObjectFindsTheFirstWholeObjectDisplayOfTheId) {
  auto a = AddShown("a", {{0, 0, 10, 10}, {20, 0, 30, 10}});
  a->kind = DisplayObjectType::TieLeft;
  // Places two TieLeft displays at indices 0 and 1; the second Show adds two Note displays at 2
  // and 3. The search must pass over the first pair and stop at index 2.
  Show(a);
  a->kind = DisplayObjectType::Note;
  Show(a);
  std::vector<std::shared_ptr<IDisplayable>> found;
  auto record = [&](const std::shared_ptr<IDisplayable>& display) { found.push_back(display); };
  list.ApplyToObject(std::make_shared<ShownObject>(*a), record);  // a snapshot: same id
  EXPECT_EQ(found, (DisplayObjects{list.GetObjects()[2]}));

  found.clear();
  // The second argument is a filter: only displays at x = 20, indices 1 and 3, pass.
  list.ForEach(record, [](const std::shared_ptr<IDisplayable>& display) {
    return display->GetPosition().x > 0;
  });
  EXPECT_EQ(found, (DisplayObjects{list.GetObjects()[1], list.GetObjects()[3]}));
}

TEST_F(DisplayListTest, RubberBandSelectsMainKindsStrictlyInsideOnEditableTracks) {
  auto in = AddShown("in", {{10, 10, 20, 20}});
  auto edge = AddShown("edge", {{0, 10, 20, 20}});
  auto part = AddShown("part", {{30, 30, 40, 40}});
  part->kind = DisplayObjectType::TieLeft;
  for (const auto& object : {in, edge, part}) Show(object);
  // The corners are given in reverse and become 0 to 100 both ways. The display from 10 to 20 lies
  // inside; the one whose left side is 0 touches the border and is left out; the third lies inside
  // but is a TieLeft.
  list.SelectObjectsInRect({100, 100, 0, 0});  // normalised first
  const auto& selection = song->GetSelectList();
  EXPECT_TRUE(selection.Contains(static_cast<const ISelectable*>(in.get())));
  EXPECT_FALSE(selection.Contains(static_cast<const ISelectable*>(edge.get())));
  EXPECT_FALSE(selection.Contains(static_cast<const ISelectable*>(part.get())));
}

}  // namespace
}  // namespace qv::test
