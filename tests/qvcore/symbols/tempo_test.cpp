/*
 * Checks when a tempo mark appears, where its symbols are drawn and how it is moved. The tests put
 * a mark into the song and read back its display objects, the drawing calls the renderer recorded
 * or the undo history. Display objects depend on the event filter and the output device, while
 * DrawSymbols works from the point it is given. A drop is a call of Start followed by Finish,
 * judged by the mark's tick and by the undo entries.
 */
#include "qvcore/symbols/tempo.h"

#include <gtest/gtest.h>

#include "symbolfixture.h"

namespace qv::test {
namespace {

using Call = RecordingRenderer::Call;
using Device = graphics::OutputDeviceType;
using Point = geom::Point<int>;

class TempoTest : public SymbolFixture {
 protected:
  // The mark is both filed in the song and handed back, so what song->Undo() does to it shows
  // through the returned pointer.
  std::shared_ptr<Tempo> AddTempo(Tick tick, int tempo) {
    auto made = std::make_shared<Tempo>(&context, song, &notifier, &undo, tick, tempo);
    song->AddToList(made);
    return made;
  }
};

TEST_F(TempoTest, AMarkIsMadeOnlyOnTheScreenWhileAllEventsShow) {
  BuildPage();
  auto tempo = AddTempo(480, 96);
  struct Row {
    int filter;
    Device device;
    bool shown;
  };
  // -1 has the 128 bit set and still gives no mark, so a plain bit test of the filter would fail
  // here. The Printer row repeats the 128 that works on the Display, which leaves the device as
  // the cause.
  for (const auto& row : std::vector<Row>{{-1, Device::Display, false},
                                          {0, Device::Display, false},
                                          {127, Device::Display, false},
                                          {128, Device::Display, true},
                                          {128, Device::Printer, false},
                                          {255, Device::Metafile, false}}) {
    SCOPED_TRACE(row.filter);
    displaySettings.midiEvents = row.filter;
    EXPECT_EQ(tempo->CreateDisplayObjects(row.device).size(), row.shown ? 1U : 0U);
  }
}

TEST_F(TempoTest, MarkStandsOneLineGapBelowTheSystemTopAndShowsItsNumber) {
  BuildPage();
  displaySettings.midiEvents = 128;
  const auto objects = AddTempo(480, 120)->CreateDisplayObjects(Device::Display);
  ASSERT_EQ(objects.size(), 1U);
  const int x = kFirstNoteX + 100;
  EXPECT_EQ(objects[0]->GetDisplayType(), DisplayObjectType::Tempo);
  EXPECT_EQ(objects[0]->GetPosition(), (Point{x, 110}));

  // The drawing point comes from the caller, so this mark at tick 960 can be drawn at the x of
  // tick 480 and compared with the first mark's rectangle.
  auto tempo = AddTempo(960, 120);
  tempo->DrawSymbols(renderer, {x, 110});
  const auto drawn = renderer.Of(Call::Symbol);
  ASSERT_EQ(drawn.size(), 4U) << "the note and its sign, then 1, 2 and 0";
  EXPECT_EQ(drawn[0].symbol, Tempo::kTempoSymbol);
  EXPECT_EQ(drawn[0].points.front(), (Point{x - 10, 110}));
  const int numberX = drawn[1].points.front().x;
  EXPECT_EQ(numberX, x + 12) << "the number follows the note and its sign";
  // Symbol i takes character i - 1 of "120": '1' at x + 12, '2' at x + 24, '0' at x + 36.
  for (std::size_t i = 1; i < drawn.size(); ++i) {
    EXPECT_EQ(drawn[i].symbol, static_cast<SymbolIndex>("120"[i - 1]));
    EXPECT_EQ(drawn[i].points.front(), (Point{numberX + static_cast<int>(i - 1) * 12, 110}));
  }
  // The mark's area reaches to the end of the number, so it is drawn again and found whole:
  // a click on the note or on the last digit finds it, one beside the mark does not.
  EXPECT_EQ(objects[0]->GetRect(), (geom::Rect<int>{x - 20, 90, numberX + 36, 130}));
  const auto pick = [](int px, int py) { return geom::Rect<int>{px - 3, py - 3, px + 3, py + 3}; };
  EXPECT_TRUE(objects[0]->HitTest(pick(x - 8, 100))) << "the note";
  EXPECT_TRUE(objects[0]->HitTest(pick(numberX + 30, 96))) << "the last digit";
  EXPECT_FALSE(objects[0]->HitTest(pick(numberX + 50, 100)));

  // No system holds the tick: no position, no mark.
  EXPECT_FALSE(AddTempo(5000, 120)->GetY(Device::Display).has_value());
  EXPECT_TRUE(AddTempo(5000, 120)->CreateDisplayObjects(Device::Display).empty());
}

TEST_F(TempoTest, DropMovesEvenToTickZero) {
  BuildPage();
  auto tempo = AddTempo(960, 0);  // an unchosen tempo is moved like any other
  tempo->Start();
  tempo->Finish(DropAt(0, stave, 40));
  EXPECT_EQ(tempo->GetTick(), 0);
  EXPECT_EQ(tempo->GetPitch(), 40);
  EXPECT_EQ(tempo->GetStave(), stave);
  EXPECT_EQ(UndoName(), "Move Tempo");
  song->Undo();
  EXPECT_EQ(tempo->GetTick(), 960);
  // The drop set tick and pitch in one step, so a single undo also takes the pitch from 40 back to
  // -1.
  EXPECT_EQ(tempo->GetPitch(), -1);
}

TEST_F(TempoTest, RefusedDropsChangeNothing) {
  BuildPage();
  auto tempo = AddTempo(960, 120);
  const auto before = UndoCount();
  context.playerStatus = 0;
  tempo->Start();
  tempo->Finish(DropAt(0, stave));
  // The first drop had a stave but status 0; this one has status 2 but no stave, so each refusal
  // has its own cause.
  context.playerStatus = 2;
  tempo->Start();
  tempo->Finish(DropAt(0, nullptr));
  EXPECT_EQ(tempo->GetTick(), 960);
  EXPECT_EQ(UndoCount(), before);
}

TEST_F(TempoTest, SetTempoAndProperties) {
  auto tempo = AddTempo(0, 96);
  EXPECT_EQ(tempo->GetProperties()["tempo"], "96");
  song->StartNewOperation("Edit Tempo", kUndoableOperation);
  tempo->SetTempo(140);
  song->Undo();
  EXPECT_EQ(tempo->GetTempo(), 96);
}

}  // namespace
}  // namespace qv::test
