#include "qvcore/events/eventimpl.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qvcore/foundation/cursorpos.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/songfixture.h"
#include "qvcore/notes/note.h"

namespace qv::test {
namespace {

// A controller event as the event kinds build on the base.
class TestEvent final : public EventImpl {
 public:
  using EventImpl::EventImpl;
  int GetObjectClass() const override { return 300; }
  std::string GetClassName() const override { return "Event"; }
  std::string GetTypeName() const override { return "Controller"; }
  std::shared_ptr<IUndoable> Clone() const override { return std::make_shared<TestEvent>(*this); }
  DisplayObjectType GetDisplayKind() const override { return DisplayObjectType::Event; }
  int GetMarkerSymbol() const override { return 58; }
};

constexpr int kController = static_cast<int>(ObjectType::Event);
constexpr int kPitchWheel = static_cast<int>(ObjectType::PitchWheel);

class EventImplTest : public SongTest {
 protected:
  std::shared_ptr<TestEvent> MakeEvent(Tick tick, EventData data, std::uint8_t channel = 2) {
    auto event = std::make_shared<TestEvent>(&context, song, &notifier, &undoManager,
                                             std::weak_ptr<Track>{}, std::weak_ptr<Stave>{}, tick,
                                             channel, 0xB0, std::move(data), kController);
    song->AddToList(event);
    notifier.ClearRecords();
    return event;
  }
};

TEST(EventImplStatic, ByteTexts) {
  EXPECT_EQ(EventImpl::ByteToString(true, 10), "0x0A");
  EXPECT_EQ(EventImpl::ByteToString(false, 10), "10");
  EXPECT_EQ(EventImpl::ByteToString(true, 255), "0xFF");
}

TEST(EventImplStatic, DisplayFilterDecidesWhichMarkersShow) {
  using graphics::OutputDeviceType;
  struct Row {
    const char* name;
    int objectType;
    EventData data;
    int filter;
    OutputDeviceType device;
    bool shown;
  };
  const std::vector<Row> rows = {
      {"-1 hides controllers", kController, {7, 100}, -1, OutputDeviceType::Display, false},
      {"-1 hides other events", kPitchWheel, {0, 64}, -1, OutputDeviceType::Display, false},
      {"7 shows controller 7", kController, {7, 100}, 7, OutputDeviceType::Display, true},
      {"7 hides controller 10", kController, {10, 100}, 7, OutputDeviceType::Display, false},
      {"7 hides other events", kPitchWheel, {7, 64}, 7, OutputDeviceType::Display, false},
      {"200 shows controllers", kController, {10, 1}, 200, OutputDeviceType::Display, true},
      {"200 shows other events", kPitchWheel, {0, 64}, 200, OutputDeviceType::Display, true},
      {"printers show no event", kController, {7, 1}, 200, OutputDeviceType::Printer, false},
      {"metafiles show no event", kPitchWheel, {7, 1}, 200, OutputDeviceType::Metafile, false},
      {"an event without data shows", kController, {}, -1, OutputDeviceType::Printer, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(EventImpl::IsShownUnderFilter(row.objectType, row.data, row.filter, row.device),
              row.shown);
  }
}

TEST(EventImplStatic, ChannelTextsOfTheDialogs) {
  struct Row {
    const char* name;
    std::string text;
    std::uint8_t current;
    bool oneBased;
    std::optional<std::uint8_t> expected;
  };
  const std::vector<Row> rows = {
      {"one-based absolute", "5", 9, true, 4},
      {"zero-based absolute", "5", 9, false, 5},
      {"relative up, one-based", "+2", 3, true, 5},
      {"relative up, zero-based", "+2", 3, false, 5},
      {"relative down", "-1", 3, true, 2},
      {"track channel", "[Use Channel from Layer]", 3, true, 255},
      {"several values keep the channel", "[multiple]", 3, true, std::nullopt},
      {"no number, one-based wraps to the low byte", "x", 3, true, 255},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(BaseNoteImpl::ChannelFromSelectedText(row.text, row.current, row.oneBased).value(),
              row.expected);
  }
  EXPECT_EQ(BaseNoteImpl::ChannelFromNoteText("5"), 5);
  EXPECT_EQ(BaseNoteImpl::ChannelFromNoteText("[Use Channel from Layer]"), 255);
}

TEST_F(EventImplTest, PropertiesHoldEveryDataByte) {
  EXPECT_EQ(MakeEvent(0, {7, 100})->GetProperties().at("data"), "7 100");
  EXPECT_EQ(MakeEvent(0, {0xF0, 0x43, 0x10, 0xF7})->GetProperties().at("data"), "240 67 16 247");
  EXPECT_FALSE(MakeEvent(0, {})->GetProperties().contains("data"));
}

TEST_F(EventImplTest, SetDataAnnouncesOnlyARealChange) {
  auto event = MakeEvent(0, {7, 100});
  event->SetData({7, 100});
  EXPECT_TRUE(notifier.objectEvents.empty());
  event->SetData({7, 101});
  EXPECT_EQ(event->GetData(), (EventData{7, 101}));
  EXPECT_EQ(notifier.objectEvents.size(), 1U);
}

TEST_F(EventImplTest, UndoRestoresChannelAndData) {
  auto event = MakeEvent(0, {7, 100}, 2);
  song->StartNewOperation("Edit Event", kUndoableOperation);
  event->BuildUndoObject();
  event->SetData({7, 20});
  event->SetChannel(9);
  song->Undo();
  EXPECT_EQ(event->GetData(), (EventData{7, 100}));
  EXPECT_EQ(event->GetChannel(), 2);
}

TEST_F(EventImplTest, PitchTypedAsTexts) {
  auto stave = MakeTestStave("Melody");
  song->AddToList(stave);
  NoteFields fields;
  fields.stave = stave;
  fields.pitch = 30;
  auto note = qv::MakeNote(&context, song, &notifier, &undoManager, fields);
  song->AddToList(note);

  note->BaseNoteImpl::SetPitch("4", "", 3);
  EXPECT_EQ(note->GetPitch(), 30);
  note->BaseNoteImpl::SetPitch("4", "C", 3);
  EXPECT_EQ(note->GetPitch(), NotePitch::kMiddleC);
  EXPECT_EQ(note->GetAccidental(), 3);
  // An octave and a tone up from the C sharp it sounds, in C major: D sharp.
  note->BaseNoteImpl::SetPitch("+1", "+2", 0);
  EXPECT_EQ(note->GetPitch(), NotePitch::kMiddleC + 8);
  EXPECT_EQ(note->GetAccidental(), 3);

  auto event = MakeEvent(0, {});
  event->BaseNoteImpl::SetPitch("4", "C", 3);
  EXPECT_EQ(event->GetPitch(), -1);  // events have no pitch
}

TEST_F(EventImplTest, ShiftByBarsKeepsThePlaceInTheBarAndStopsAtZero) {
  auto event = MakeEvent(960 + 100, {});
  event->Shift(-3, 0);
  EXPECT_EQ(event->GetTick(), 100);
  event->Shift(0, -500);
  EXPECT_EQ(event->GetTick(), 0);
  event->Shift(2, 10);
  EXPECT_EQ(event->GetTick(), 1930);
}

TEST_F(EventImplTest, FinishMovesTheEventUnlessThePlayerPlays) {
  auto stave = MakeTestStave("Melody");
  song->AddToList(stave);
  auto event = MakeEvent(0, {7, 1});
  CursorPos position({}, {}, {}, CursorLocation(480, nullptr, stave, 0));

  context.playerStatus = 0;
  event->Finish(position);
  EXPECT_EQ(event->GetTick(), 0);

  context.playerStatus = 2;
  event->Finish(position);
  EXPECT_EQ(event->GetTick(), 480);
  EXPECT_EQ(event->GetStave(), stave);
}

}  // namespace
}  // namespace qv::test
