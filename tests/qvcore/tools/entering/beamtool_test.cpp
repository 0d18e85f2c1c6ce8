// A beam dragged from the first to the last of a group takes in the notes between, so every
// note under the beam is drawn beamed (no stem and tail of its own).

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "qvcore/notes/ibeam.h"
#include "qvcore/tools/toolfixture.h"

namespace qv::test {
namespace {

constexpr int kBeamTool = 10;
constexpr Tick kQuaver = 120;

class BeamUnderTest : public ToolTest {
 protected:
  void DragBetween(const std::shared_ptr<Note>& from, const std::shared_ptr<Note>& to) {
    auto tool = Make(kBeamTool);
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

}  // namespace
}  // namespace qv::test
