// Display kinds, the factory's choice of class and the base display object's hit test,
// drawing guard and extents overlay.

#include "qvcore/display/displayobject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/xoroverlay.h"
#include "qvcore/display/displaychannelpressure.h"
#include "qvcore/display/displayclef.h"
#include "qvcore/display/displaydoublebar.h"
#include "qvcore/display/displayendofsong.h"
#include "qvcore/display/displayevent.h"
#include "qvcore/display/displaykeysig.h"
#include "qvcore/display/displaylyric.h"
#include "qvcore/display/displayornament.h"
#include "qvcore/display/displaypad.h"
#include "qvcore/display/displaypitchwheel.h"
#include "qvcore/display/displayplaymarker.h"
#include "qvcore/display/displayrepeatend.h"
#include "qvcore/display/displayrepeatstart.h"
#include "qvcore/display/displayslur.h"
#include "qvcore/display/displaystave.h"
#include "qvcore/display/displaysysex.h"
#include "qvcore/display/displaytempo.h"
#include "qvcore/display/displaytimesig.h"
#include "qvcore/events/event.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/model/track.h"
#include "support/fakepagewindow.h"
#include "support/handmadepage.h"
#include "support/recordingrenderer.h"
#include "support/testmusicobject.h"

namespace qv::test {
namespace {

using Kind = DisplayObjectType;

// Kinds are built by casting raw numbers, so the table can also ask about codes without a name.
// Such a code is called "Invalid" and counts as a main kind, not an extra one: 2110 is still
// extra, while 2111 falls back to main.
TEST(DisplayObjectTypeTest, NamesAndFamilies) {
  struct Row {
    int code;
    const char* name;
    bool main;
    bool extra;
  };
  // Neighbouring codes can belong to different families, so a range check is not enough: 2010 is
  // extra, but 2011 and 2012 are neither main nor extra.
  const std::vector<Row> rows{
      {0, "Stave", true, false},
      {70, "MidiEvent", true, false},
      {137, "Invalid", true, false},
      {900, "HiddenObject", true, false},
      {1010, "TieLeft", false, false},
      {1051, "StaveShortTitle", false, false},
      {2010, "SupRegion", false, true},
      {2011, "RegionEnd", false, false},
      {2012, "RegionTo", false, false},
      {2024, "BarNumber", false, true},
      {2110, "EndOfSongExtra", false, true},
      {2111, "Invalid", true, false},
      {2113, "Invalid", true, false},
      {2150, "Invalid", true, false},
      {2152, "Invalid", true, false},
      {5000, "Invalid", true, false},
  };
  for (const auto& row : rows) {
    // All rows share the same expectations, so the trace adds the code to a failure message and
    // shows which row broke.
    SCOPED_TRACE(row.code);
    const auto kind = static_cast<Kind>(row.code);
    EXPECT_EQ(DisplayObjectTypeName(kind), row.name);
    EXPECT_EQ(IsMainDisplayType(kind), row.main);
    EXPECT_EQ(IsExtraDisplayType(kind), row.extra);
  }
}

// Compares the exact dynamic type. A dynamic_cast would also accept subclasses, and the rows that
// expect plain DisplayObject would then pass for any class derived from it. The pointer must not
// be null, since typeid throws on a dereferenced null pointer.
template <typename T>
bool Is(const std::shared_ptr<IDisplayable>& display) {
  return typeid(*display) == typeid(T);
}

// Music object and ruler are both null here, which leaves the kind as the one thing the factory
// can choose by.
TEST(DisplayObjectFactoryTest, ChoosesTheClassFromTheKindAlone) {
  struct Row {
    int code;
    bool (*is)(const std::shared_ptr<IDisplayable>&);
  };
  // Codes 2150 and 2152 are "Invalid" by name, yet they get the clef and time signature classes,
  // so the choice of class does not follow the name table. Kinds without a class of their own,
  // even the unknown 5000, get the base class instead of a null pointer.
  const std::vector<Row> rows{
      {0, &Is<DisplayStave>},        {2024, &Is<DisplayStave>},
      {1050, &Is<DisplayStave>},     {11, &Is<DisplayOrnament>},
      {12, &Is<DisplayPlayMarker>},  {60, &Is<DisplayTimeSig>},
      {2152, &Is<DisplayTimeSig>},   {61, &Is<DisplayKeySig>},
      {2151, &Is<DisplayKeySig>},    {70, &Is<DisplayEvent>},
      {120, &Is<DisplayTempo>},      {131, &Is<DisplayClef>},
      {2150, &Is<DisplayClef>},      {132, &Is<DisplayChannelPressure>},
      {133, &Is<DisplayPitchWheel>}, {134, &Is<DisplaySysEx>},
      {130, &Is<DisplayObject>},     {2012, &Is<DisplayObject>},
      {5000, &Is<DisplayObject>},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code);
    const auto display =
        MakeDisplayObject({1, 2}, {0, 0, 3, 4}, nullptr, static_cast<Kind>(row.code), nullptr, 7);
    EXPECT_TRUE(row.is(display));
    // The kind is kept exactly as given, so an object of the base class still reports 5000.
    EXPECT_EQ(display->GetDisplayType(), static_cast<Kind>(row.code));
    EXPECT_EQ(display->GetTick(), 7);
  }
}

TEST(DisplayObjectFactoryTest, DragObjectsStartAtTheOriginAndHandOutThemselves) {
  const auto display = MakeDragDisplayObject(nullptr, Kind::Clef);
  EXPECT_TRUE(Is<DisplayClef>(display));
  EXPECT_EQ(display->GetPosition(), (geom::Point<int>{0, 0}));
  EXPECT_EQ(display->GetRect(), (geom::Rect<int>{0, 0, 0, 0}));
  EXPECT_EQ(display->GetRuler(), nullptr);
  EXPECT_EQ(display->GetTick(), kNoTick);
  // shared_from_this works only if a shared_ptr already owns the object, otherwise it throws.
  // Comparing it with the returned pointer shows that both name the same object.
  EXPECT_EQ(std::dynamic_pointer_cast<DisplayObject>(display)->shared_from_this(), display);
}

class DisplayObjectTest : public PageTest {
 protected:
  // Makes a new object in the fixture's song on each call, so a test can hide it or link it to a
  // track without affecting another test.
  std::shared_ptr<TestMusicObject> Object() {
    TestMusicObject::Args args;
    args.song = song;
    return TestMusicObject::Make(&context, &notifier, &undoManager, args);
  }
};

TEST_F(DisplayObjectTest, HitTestLooksAtTheAnchorOnlyAndOnlyForHittableKinds) {
  auto object = Object();
  struct Row {
    const char* name;
    Kind kind;
    geom::Rect<int> box;
    bool hit;
  };
  // The anchor is (100, 50) in every row. The first two boxes touch it with their top left and
  // bottom right corners, so all four edges count as inside. The third lies well within the
  // display rectangle of 0 to 200 but misses the anchor, so it must not hit.
  const std::vector<Row> rows{
      {"anchor on the box's edge", Kind::Note, {100, 50, 110, 60}, true},
      {"anchor on the far corner", Kind::Note, {90, 40, 100, 50}, true},
      {"box over the rectangle only", Kind::Note, {150, 150, 160, 160}, false},
      {"part kind", Kind::TieLeft, {95, 45, 105, 55}, true},
      {"extra kind", Kind::NoteStem, {95, 45, 105, 55}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto display =
        MakeDisplayObject({100, 50}, {0, 0, 200, 200}, object, row.kind, nullptr, kNoTick);
    EXPECT_EQ(display->HitTest(row.box), row.hit);
  }
}

// Asks the same display object before and after locking. The answer has to change without
// rebuilding the display, so the track's editable state must be looked up at each hit test and not
// stored at creation.
TEST_F(DisplayObjectTest, ObjectsOfALockedTrackAreNeverHit) {
  auto track = MakeTrack(&context, song, &notifier, &undoManager, "Locked", 0, 0, "", 0xff000000,
                         0x90, 100, ObjectAttributes{}, 0);
  auto object = Object();
  object->SetTrackLink(track);
  const auto display =
      MakeDisplayObject({100, 50}, {0, 0, 200, 200}, object, Kind::Note, nullptr, kNoTick);
  EXPECT_TRUE(display->HitTest({90, 40, 110, 60}));
  track->SetEditable(false);
  EXPECT_FALSE(display->HitTest({90, 40, 110, 60}));
}

// All three kinds are redisplayed at (7, 9) into one window, so a handle shown for the part or
// extra kind would appear as a second entry in the list.
TEST_F(DisplayObjectTest, RedisplayShowsTheHandleOfMainKindsOnly) {
  FakePageWindow window;
  context.pageWindow = &window;
  auto object = Object();
  for (const Kind kind : {Kind::Note, Kind::TieLeft, Kind::NoteStem}) {
    MakeDisplayObject({7, 9}, {}, object, kind, nullptr, kNoTick)->Redisplay(kind);
  }
  EXPECT_EQ(window.highlightedHandles, (std::vector<geom::Point<int>>{{7, 9}}));
}

TEST_F(DisplayObjectTest, AHiddenObjectDrawsNothing) {
  auto object = Object();
  object->SetHidden(true);
  RecordingRenderer renderer;
  MakeDisplayObject({0, 0}, {}, object, Kind::Note, nullptr, kNoTick)->DrawObject(renderer);
  EXPECT_TRUE(renderer.records.empty());
  // The renderer must not even be told which object is current, so the hidden check has to come
  // before anything is passed to it.
  EXPECT_FALSE(renderer.currentObject.has_value());
}

// Counts the pixels that are not pure white. It reads four bytes a pixel, so the surface must be
// an image in a 32-bit format.
int InkedPixels(gdi::Surface& surface) {
  cairo_surface_t* image = cairo_get_target(surface.Cairo());
  // Cairo may still hold pending drawing; without the flush the pixel data could be out of date.
  cairo_surface_flush(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  int inked = 0;
  for (int y = 0; y < cairo_image_surface_get_height(image); ++y) {
    for (int x = 0; x < cairo_image_surface_get_width(image); ++x) {
      // Rows are stepped by the stride, which can be larger than width times 4. The mask drops the
      // top byte, which is not part of the colour, so white compares equal whatever that byte
      // holds.
      inked += (*reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) & 0xffffffu) !=
               0xffffffu;
    }
  }
  return inked;
}

// The colour of the pixel, as 0xRRGGBB.
std::uint32_t PixelAt(gdi::Surface& surface, int x, int y) {
  // Same layout as in InkedPixels. The coordinates are not checked, so they must lie within the
  // image.
  cairo_surface_t* image = cairo_get_target(surface.Cairo());
  cairo_surface_flush(image);
  const unsigned char* row =
      cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
  return *reinterpret_cast<const std::uint32_t*>(row + x * 4) & 0xffffffu;
}

TEST_F(DisplayObjectTest, ExtentsOverlayOutlinesTheFamiliesOfItsBitsInTheirColours) {
  auto object = Object();
  struct Row {
    Kind kind;
    bool outlined;
    std::uint32_t colour;  // 0xRRGGBB
  };
  for (const auto& row : {Row{Kind::Note, true, 0xcf6001}, Row{Kind::TieLeft, true, 0x6001cf},
                          Row{Kind::NoteStem, false, 0}}) {
    SCOPED_TRACE(DisplayObjectTypeName(row.kind));
    // Each row gets a new surface, so the ink of one kind cannot be counted for the next.
    auto surface = gdi::Surface::MakeImage({100, 100}, 96).value();
    gdi::DeviceContext dc(*surface);
    // 5 is binary 101: the bits 1 and 4 are set and 2 is clear. With it the main and part kinds
    // are outlined and the extra kind is not.
    MakeDisplayObject({10, 10}, {10, 10, 80, 80}, object, row.kind, nullptr, kNoTick)
        ->DrawExtents(dc, 5);
    EXPECT_EQ(InkedPixels(*surface) > 0, row.outlined);
    if (row.outlined) {
      // (10, 60) lies on the left edge of the rectangle from (10, 10) to (80, 80), away from its
      // corners, so it shows the outline's own colour.
      EXPECT_EQ(PixelAt(*surface, 10, 60), row.colour);
    }
  }
}

// The overlay keeps the shapes now visible. Drawing the same shape again removes it, so each drag
// must produce exactly the same outline for the same position.
TEST_F(DisplayObjectTest, DragOutlinesStandAtTheDropAndADragAgainErasesThem) {
  AddFirstSystem();
  auto surface = gdi::Surface::MakeImage({100, 100}, 96).value();
  gdi::DeviceContext dc(*surface);
  gdi::XorOverlay overlay;
  dc.AttachOverlay(&overlay);
  auto clef =
      std::make_shared<Clef>(&context, song, &notifier, &undoManager, upper, 960, kTrebleKind, 50);
  auto event =
      std::make_shared<Event>(&context, song, &notifier, &undoManager, std::weak_ptr<Track>{},
                              upper, 240, 0, 0xB0, EventData{7, 1});
  // The drop is at (300, 160), while every display object is anchored at (0, 0), so the outlines
  // can only come from the cursor.
  const CursorPos at({0, 0}, {300, 160}, {300, 160}, CursorLocation(480, nullptr, upper, 35));
  struct Row {
    const char* name;
    std::shared_ptr<IDisplayable> display;
    bool fast;
    geom::Rect<int> outline;
  };
  // A clef's outline starts at the drop and is centred on it vertically: 300 to 340 across, 120 to
  // 200 down. An event's is a square of 40 centred on the drop, 280 to 320 by 140 to 180. Fast
  // drag must give the clef the same box.
  const std::vector<Row> rows{
      {"clef",
       MakeDisplayObject({0, 0}, {}, clef, Kind::Clef, nullptr, 960),
       false,
       {300, 120, 340, 200}},
      {"clef, several dragged",
       MakeDisplayObject({0, 0}, {}, clef, Kind::Clef, nullptr, 960),
       true,
       {300, 120, 340, 200}},
      {"event",
       MakeDisplayObject({0, 0}, {}, event, Kind::MidiEvent, nullptr, 240),
       false,
       {280, 140, 320, 180}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto drag = [&] {
      row.fast ? row.display->FastDrag(dc, false, at, Kind::Clef)
               : row.display->Drag(dc, false, at, row.display->GetDisplayType());
    };
    drag();
    // An assertion, not an expectation, because front() on an empty list below would be undefined.
    ASSERT_EQ(overlay.Shapes().size(), 1U);
    EXPECT_EQ(overlay.Shapes().front().points,
              (std::vector<geom::Point<int>>{{row.outline.left, row.outline.top},
                                             {row.outline.right, row.outline.bottom}}));
    drag();
    EXPECT_TRUE(overlay.Shapes().empty());
    // A default cursor position names no place on a stave, so nothing may be drawn. The overlay is
    // empty at this point, so any stray outline would show.
    row.display->Drag(dc, false, CursorPos{}, row.display->GetDisplayType());
    EXPECT_TRUE(overlay.Shapes().empty());
  }
}

// A stave's display object gives the drag of its lines the page window's horizontal guide at
// the drop, and nothing else: neither the vertical guide of other objects nor a guide for its
// other pieces or for a drop off the staves.
TEST_F(DisplayObjectTest, AStaveDragsOnlyTheHorizontalGuideOfItsLines) {
  FakePageWindow window;
  context.pageWindow = &window;
  auto surface = gdi::Surface::MakeImage({100, 100}, 96).value();
  gdi::DeviceContext dc(*surface);
  const CursorPos drop({0, 0}, {300, 160}, {300, 160}, CursorLocation(480, nullptr, upper, 35));
  struct Row {
    const char* name;
    Kind kind;
    CursorPos position;
    std::vector<int> guides;
  };
  // Each of the last two rows differs from the first in one respect, the kind or the position, so
  // a missing guide can be traced to that. The guide stands at 160, the y of the drop.
  for (const auto& row :
       {Row{"lines", Kind::Stave, drop, {160}}, Row{"title", Kind::StaveTitle, drop, {}},
        Row{"off the staves", Kind::Stave, CursorPos{}, {}}}) {
    SCOPED_TRACE(row.name);
    // One window serves all rows, so the guide of the row before has to go first. The vertical
    // guides are not cleared, since no row may add one.
    window.horizontalGuides.clear();
    MakeDisplayObject({0, 0}, {}, upper, row.kind, nullptr, kNoTick)
        ->Drag(dc, false, row.position, row.kind);
    EXPECT_EQ(window.horizontalGuides, row.guides);
    EXPECT_TRUE(window.verticalGuides.empty());
  }
  // The window is local to this test and is destroyed before the fixture, so the context must not
  // keep its address during teardown.
  context.pageWindow = nullptr;
}

}  // namespace
}  // namespace qv::test
