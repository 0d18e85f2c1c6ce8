// The four MIDI event classes, their copies at a new place, their markers' labels and which
// events get a marker on which device.

#include "qvcore/events/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qvcore/display/displayevent.h"
#include "qvcore/events/channelpressure.h"
#include "qvcore/events/pitchwheel.h"
#include "qvcore/events/sysex.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/records/displaysettings.h"
#include "support/handmadepage.h"

namespace qv::test {
namespace {

using Device = graphics::OutputDeviceType;

class EventTest : public PageTest {
 protected:
  EventTest() {
    context.displaySettings = &display;
    display.midiEvents = 128;
    AddFirstSystem();
  }

  template <typename T>
  std::shared_ptr<T> Make(std::uint8_t status, EventData data, Tick tick = 480) {
    auto event =
        std::make_shared<T>(&context, song, &notifier, &undoManager, std::weak_ptr<Track>{}, upper,
                            tick, 3, status, std::move(data));
    song->AddToList(event);
    return event;
  }

  records::DisplaySettings display;
};

TEST_F(EventTest, EachClassHasItsCodesNamesMarkerAndLabel) {
  struct Row {
    std::shared_ptr<EventImpl> event;
    ObjectType type;
    ObjectClass objectClass;
    const char* className;
    const char* typeName;
    DisplayObjectType kind;
    int symbol;
    const char* label;
  };
  const std::vector<Row> rows{
      {Make<Event>(0xB0, {7, 100}), ObjectType::Event, ObjectClass::Event, "Event", "Event",
       DisplayObjectType::MidiEvent, 58, "7"},
      {Make<ChannelPressure>(0xD0, {64}), ObjectType::ChannelPressure, ObjectClass::ChannelPressure,
       "ChannelPressure", "Channel Pressure", DisplayObjectType::ChannelPressure, 60, "CP"},
      {Make<PitchWheel>(0xE0, {0, 64}), ObjectType::PitchWheel, ObjectClass::PitchWheel,
       "PitchWheel", "Pitch Wheel", DisplayObjectType::PitchWheel, 59, "PW"},
      {Make<SysEx>(0xF0, {0x7E, 0x7F}), ObjectType::SysEx, ObjectClass::SysEx, "SysEx",
       "System Exclusive", DisplayObjectType::SysEx, 61, "SX"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.className);
    const auto& event = *row.event;
    EXPECT_EQ(event.GetObjectType(), static_cast<int>(row.type));
    EXPECT_EQ(static_cast<const IPersistable&>(event).GetObjectClass(),
              static_cast<int>(row.objectClass));
    EXPECT_EQ(event.GetClassName(), row.className);
    EXPECT_EQ(event.GetTypeName(), row.typeName);
    EXPECT_EQ(event.GetMarkerSymbol(), row.symbol);
    EXPECT_FALSE(event.AffectsLayout());
    const auto markers = row.event->CreateDisplayObjects(Device::Display);
    ASSERT_EQ(markers.size(), 1U);
    EXPECT_EQ(markers.front()->GetDisplayType(), row.kind);
    EXPECT_EQ(std::dynamic_pointer_cast<DisplayEvent>(markers.front())->GetLabel(), row.label);
  }
}

TEST_F(EventTest, AControllerWithoutDataHasAnEmptyLabelButAMarker) {
  display.midiEvents = -1;
  auto bare = Make<Event>(0xB0, {});
  const auto markers = bare->CreateDisplayObjects(Device::Printer);
  ASSERT_EQ(markers.size(), 1U);
  EXPECT_EQ(std::dynamic_pointer_cast<DisplayEvent>(markers.front())->GetLabel(), "");
}

TEST_F(EventTest, MarkerStandsAtTheTickOneGapBelowTheSystemTop) {
  auto event = Make<Event>(0xB0, {7, 100});
  const auto markers = event->CreateDisplayObjects(Device::Display);
  ASSERT_EQ(markers.size(), 1U);
  EXPECT_EQ(markers.front()->GetPosition(), (geom::Point<int>{400, 110}));  // tick 480, top 100
  EXPECT_EQ(markers.front()->GetRect(), (geom::Rect<int>{380, 90, 420, 130}));
  EXPECT_EQ(markers.front()->GetRuler(), layout.GetRulerFromTick(480));
}

// Page builds pass events of earlier pages on the strength of this.
TEST_F(EventTest, AnEventNoSystemHoldsMakesNoMarker) {
  display.midiEvents = -1;
  auto event = Make<Event>(0xB0, {7, 100}, 1920);
  EXPECT_TRUE(event->DrawsOnlyOnItsRuler());
  EXPECT_TRUE(event->CreateDisplayObjects(Device::Printer).empty());
  EXPECT_TRUE(event->CreateDisplayObjects(Device::Display).empty());
}

TEST_F(EventTest, DataEventsShowOnlyOnTheScreenAndUnderTheFilter) {
  auto controller7 = Make<Event>(0xB0, {7, 100});
  auto wheel = Make<PitchWheel>(0xE0, {0, 64});
  struct Row {
    int filter;
    Device device;
    std::size_t controllerMarkers;
    std::size_t wheelMarkers;
  };
  for (const auto& row : {Row{-1, Device::Display, 0, 0}, Row{7, Device::Display, 1, 0},
                          Row{8, Device::Display, 0, 0}, Row{128, Device::Display, 1, 1},
                          Row{128, Device::Printer, 0, 0}, Row{128, Device::Metafile, 0, 0}}) {
    SCOPED_TRACE(row.filter);
    display.midiEvents = row.filter;
    EXPECT_EQ(controller7->CreateDisplayObjects(row.device).size(), row.controllerMarkers);
    EXPECT_EQ(wheel->CreateDisplayObjects(row.device).size(), row.wheelMarkers);
  }
}

TEST_F(EventTest, PalettePrototypeHasNoPlaceAndTheChannelOfItsTrack) {
  PitchWheel prototype(&context, song, &notifier, &undoManager, 0xE0);
  EXPECT_EQ(prototype.GetTick(), kNoTick);
  EXPECT_EQ(prototype.GetStave(), nullptr);
  EXPECT_EQ(prototype.GetTrack(), nullptr);
  EXPECT_EQ(prototype.GetChannel(), 255);
  EXPECT_TRUE(prototype.GetData().empty());
  EXPECT_EQ(prototype.GetObjectType(), static_cast<int>(ObjectType::PitchWheel));
}

TEST_F(EventTest, CloneAtANewPlaceKeepsTheMessageAndDropsTheAdjustments) {
  auto wheel = Make<PitchWheel>(0xE0, {0, 64});
  wheel->SetXAdjust(12.0);
  wheel->SetHidden(true);
  const auto copy = wheel->Clone(nullptr, lower, 960);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetData(), (EventData{0, 64}));
  EXPECT_EQ(copy->GetChannel(), 3);
  EXPECT_EQ(copy->GetStatus(), 0xE0);
  EXPECT_EQ(copy->GetTick(), 960);
  EXPECT_EQ(copy->GetStave(), lower);
  EXPECT_EQ(copy->GetPitch(), -1);
  EXPECT_EQ(copy->GetXAdjust(), 0);
  EXPECT_TRUE(copy->IsVisible());

  PitchWheel orphan(&context, std::weak_ptr<ISong>{}, &notifier, &undoManager, 0xE0);
  EXPECT_EQ(orphan.Clone(nullptr, lower, 960), nullptr);
}

}  // namespace
}  // namespace qv::test
