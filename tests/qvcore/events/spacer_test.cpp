// Pads and custom spaces: their marks on screen only, a pad's stretch in half line gaps with
// undo, and a custom space's fields and texts.

#include <gtest/gtest.h>

#include <memory>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/surface.h"
#include "qvcore/events/customspace.h"
#include "qvcore/events/pad.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/services/idisplayable.h"
#include "support/handmadepage.h"

namespace qv::test {
namespace {

using Device = graphics::OutputDeviceType;
using Kind = DisplayObjectType;
using Rect = geom::Rect<int>;

// Checks the marks that pads and custom spaces show on screen and how their values are edited and
// undone. The fixture puts one of each at tick 960 with a line gap of 8, which makes a half-gap
// step 4 pixels. Stretch plays a whole drag of the pad's right arrow through Start, Drag and
// Finish, with Dragged supplying a pointer moved dx from x 600. Both objects share the context,
// song and undo manager.
class SpacerTest : public PageTest {
 protected:
  SpacerTest() {
    context.lineGap = 8;
    context.displaySettings = &display;
    display.layoutMarks = 1;
    ruler = AddFirstSystem();
    pad = std::make_shared<Pad>(&context, song, &notifier, &undoManager, 960, 2);
    song->AddToList(pad);
    space = std::make_shared<CustomSpace>(&context, song, &notifier, &undoManager,
                                          std::weak_ptr<Stave>{}, 960, 100, true, 0);
    song->AddToList(space);
  }
  CursorPos Dragged(int dx) const {
    return {{600, 110}, {600 + dx, 110}, {600 + dx, 110}, CursorLocation(960, ruler, upper, 35)};
  }
  // A drag of the right arrow.
  void Stretch(int dx) {
    pad->Start();
    pad->Drag(dc, false, Dragged(dx), Kind::PadEnd);
    pad->Finish(Dragged(dx));
  }

  records::DisplaySettings display;
  // The device context below is built on this surface, so the surface has to be declared first; it
  // is then also destroyed last.
  std::unique_ptr<gdi::Surface> surface =
      gdi::Surface::MakeImage({200, 200}, 96, Device::Display).value();
  gdi::DeviceContext dc{*surface};
  std::shared_ptr<Ruler> ruler;
  std::shared_ptr<Pad> pad;
  std::shared_ptr<CustomSpace> space;
};

TEST_F(SpacerTest, MarksShowOnScreenOnly) {
  // The marks at 960 run from the pad at 600 to the first division at 700.
  const auto arrows = pad->CreateDisplayObjects(Device::Display);
  ASSERT_EQ(arrows.size(), 2U);
  EXPECT_EQ(arrows[0]->GetDisplayType(), Kind::Pad);
  EXPECT_EQ(arrows[0]->GetRect(), (Rect{600 - 16, 100, 600 + 16, 116}));
  EXPECT_EQ(arrows[1]->GetDisplayType(), Kind::PadEnd);
  EXPECT_EQ(arrows[1]->GetPosition().x, 700);
  const auto mark = space->CreateDisplayObjects(Device::Display);
  ASSERT_EQ(mark.size(), 1U);
  EXPECT_EQ(mark[0]->GetRect(), (Rect{620 - 4, 100, 620 + 28, 116}));  // at the bar line

  EXPECT_TRUE(pad->CreateDisplayObjects(Device::Printer).empty());
  EXPECT_TRUE(space->CreateDisplayObjects(Device::Metafile).empty());
  // The setting switches the marks off on screen too, where both objects had them a moment ago.
  display.layoutMarks = 0;
  EXPECT_TRUE(pad->CreateDisplayObjects(Device::Display).empty());
  EXPECT_TRUE(space->CreateDisplayObjects(Device::Display).empty());
}

TEST_F(SpacerTest, StretchingThePadStepsHalfGapsInOneUndoStep) {
  EXPECT_EQ(pad->GetProperties().at("padSpace"), "2");
  // 13 / 4 gives 3 whole steps, the rest is dropped, and 2 + 3 = 5.
  Stretch(13);  // 13 / 4
  EXPECT_EQ(pad->GetPadSpace(), 5);
  song->Undo();
  EXPECT_EQ(pad->GetPadSpace(), 2);

  const auto events = notifier.objectEvents.size();
  Stretch(3);  // less than a step: nothing, not even an undo step
  EXPECT_EQ(pad->GetPadSpace(), 2);
  EXPECT_EQ(notifier.objectEvents.size(), events);
  // This asks for 100 steps down from 2; the pad stops at 1 instead of reaching zero or less.
  Stretch(-400);
  EXPECT_EQ(pad->GetPadSpace(), 1);
}

TEST_F(SpacerTest, APadMovedWithOtherObjectsAfterAStretchIsMoved) {
  Stretch(13);
  ASSERT_EQ(pad->GetPadSpace(), 5);
  // Moved with the selection: no drag of its own arrows, the main part finishes.
  song->StartNewOperation("Move", kUndoableOperation);
  // Finish comes without a Drag, so the earlier stretch must be forgotten. Otherwise the 100
  // pixels moved here would count as 25 more steps and the tick would stay at 960.
  pad->Finish({{600, 110}, {700, 110}, {700, 110}, CursorLocation(1440, ruler, upper, 35)});
  EXPECT_EQ(pad->GetTick(), 1440);
  EXPECT_EQ(pad->GetPadSpace(), 5);
}

TEST_F(SpacerTest, CustomSpaceFieldsAndTexts) {
  EXPECT_EQ(space->GetProperties().at("factor"), "100");
  EXPECT_EQ(space->GetProperties().at("isRelative"), "1");
  EXPECT_EQ(space->GetProperties().at("appliesTo"), "EndOfBar");
  // 0 and 1 have texts of their own; other values, even a negative one, fall back to the end of
  // the song.
  for (int appliesTo : {2, 3, -1}) EXPECT_EQ(CustomSpace::AppliesToText(appliesTo), "EndOfSong");
  EXPECT_EQ(CustomSpace::AppliesToText(1), "EndOfLine");
  song->StartNewOperation("Edit Custom Space", kUndoableOperation);
  // A negative factor is held at 0. Setting 0 again then changes nothing and so must not notify.
  space->SetFactor(-5);
  EXPECT_EQ(space->GetFactor(), 0);
  const auto events = notifier.objectEvents.size();
  space->SetFactor(0);
  EXPECT_EQ(notifier.objectEvents.size(), events);
  song->Undo();
  EXPECT_EQ(space->GetFactor(), 100);
}

}  // namespace
}  // namespace qv::test
