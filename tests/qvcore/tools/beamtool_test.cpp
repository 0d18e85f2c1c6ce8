// A beam dragged from the first to the last of a group takes in the notes between, so every
// note under the beam is drawn beamed (no stem and tail of its own).

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "qvcore/edits/connectoredits.h"
#include "qvcore/model/ibeam.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/notes/connectorattacher.h"
#include "qvcore/tools/toolfixture.h"

namespace qv::test {
namespace {

constexpr int kBeamTool = 10;
constexpr int kTupletTool = 8;
constexpr Tick kQuaver = 120;

class BeamUnderTest : public ToolTest {
 protected:
  void DragBetween(const std::shared_ptr<Note>& from, const std::shared_ptr<Note>& to,
                   int toolId = kBeamTool) {
    auto tool = Make(toolId);
    const auto a = AnchorOf(from);
    const auto b = AnchorOf(to);
    tool->LButtonDown(*dc, a, kMkLeftButton);
    tool->MouseMove(*dc, b, kMkLeftButton);
    tool->LButtonUp(*dc, b, 0);
  }
  [[nodiscard]] int TailsOn(const std::vector<std::shared_ptr<Note>>& notes) const {
    int tails = 0;
    for (const auto& display : list.GetObjects()) {
      const bool ours = std::ranges::any_of(
          notes, [&](const auto& note) { return display->GetObject() == note; });
      if (ours && display->GetDisplayType() == Kind::NoteTail) ++tails;
    }
    return tails;
  }
};

TEST_F(BeamUnderTest, FourQuaversBeamedFromFirstToLastAreAllBeamedInOneStep) {
  std::vector<std::shared_ptr<Note>> group;
  for (int i = 0; i < 4; ++i) group.push_back(AddNote(i * kQuaver, 41 + i, kQuaver));
  const auto chordNote = AddNote(0, 38, kQuaver);
  const auto crotchetBetween = AddNote(kQuaver, 36, 240);
  const auto otherStave = AddNote(kQuaver, 29, kQuaver, lower);
  Rebuild();
  song->ClearUndoHistory();
  const SongState before = State();

  DragBetween(group.front(), group.back());
  Rebuild();
  const auto beam = group.front()->GetBeam();
  ASSERT_TRUE(beam);
  for (const auto& note : group) EXPECT_EQ(note->GetBeam(), beam);
  EXPECT_EQ(chordNote->GetBeam(), beam);
  EXPECT_FALSE(crotchetBetween->GetBeam());  // no tail to beam: left as it is, without a box
  EXPECT_FALSE(otherStave->GetBeam());
  EXPECT_TRUE(box.texts.empty());
  EXPECT_EQ(TailsOn(group), 0);
  ExpectOneStep(before, "Beam Notes");

  song->Undo();
  Rebuild();
  for (const auto& note : group) EXPECT_FALSE(note->GetBeam());
  EXPECT_EQ(TailsOn(group), 4);
}

// A triplet whose beam names only its ends, whatever made it, has its middle note beamed too:
// beamed by the beam tool or by beaming the selected ends after the triplet was made, or a
// beam over the ends (as a file may hold) before the tuplet tool made the triplet.
TEST_F(BeamUnderTest, ATripletBeamedFromItsEndsDrawsNoTailUnderTheBeam) {
  enum class Route { BeamTool, BeamSelected, BeamBeforeTuplet };
  constexpr std::array kRoutes{Route::BeamTool, Route::BeamSelected, Route::BeamBeforeTuplet};
  for (const Route route : kRoutes) {
    SCOPED_TRACE(static_cast<int>(route));
    std::vector<std::shared_ptr<Note>> group;
    const Tick start = 960 * static_cast<Tick>(route);
    for (int i = 0; i < 3; ++i) group.push_back(AddNote(start + i * kQuaver, 41 + i, kQuaver));
    Rebuild();
    if (route == Route::BeamBeforeTuplet) {
      ASSERT_TRUE(ConnectorAttacher(*group.front()).AddBeam(group.back(), true, {}));
      Rebuild();
    }
    DragBetween(group.front(), group.back(), kTupletTool);
    Rebuild();
    ASSERT_EQ(group[1]->GetTick(), start + 80);
    if (route == Route::BeamSelected) {
      song->GetSelectList().PushBack(group.front());
      song->GetSelectList().PushBack(group.back());
      ConnectorEdits::BeamSelectedNotes(*song, 0, [](int) { return true; });
    } else if (route == Route::BeamTool) {
      DragBetween(group.front(), group.back());
    }
    Rebuild();
    ASSERT_TRUE(group.front()->GetBeam());
    EXPECT_EQ(group[1]->GetBeam(), group.front()->GetBeam());
    EXPECT_EQ(TailsOn(group), 0);
  }
  Render(Device::Display, "beamed_triplets.png");
}

// A slur's or a tuplet's handle standing beside a head does not hide the note from the beam
// tool, at the start or at the end of the drag.
TEST_F(BeamUnderTest, NotesWithCurveHandlesBesideTheirHeadsAreBeamed) {
  const auto first = AddNote(0, 41, kQuaver);
  const auto middle = AddNote(kQuaver, 42, kQuaver);
  const auto last = AddNote(2 * kQuaver, 41, kQuaver);
  for (const auto& note : {first, middle, last}) note->SetOrientation(Orientation::Up);
  ASSERT_TRUE(ConnectorAttacher(*first).AddSlur(middle, {}));
  ASSERT_TRUE(ConnectorAttacher(*middle).AddSlur(last, {}));
  Rebuild();
  DragBetween(first, last);
  Rebuild();
  ASSERT_TRUE(first->GetBeam());
  EXPECT_EQ(last->GetBeam(), first->GetBeam());
  EXPECT_TRUE(box.texts.empty());
}

}  // namespace
}  // namespace qv::test
