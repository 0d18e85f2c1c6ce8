// A tempo placed from its palette holds for the whole song: it takes the place of the tempo
// standing at its tick, whichever stave that one is drawn over.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "qvcore/symbols/tempo.h"
#include "qvcore/tools/toolfixture.h"

namespace qv::test {
namespace {

using PlacedTempo = ToolTest;

// A new song starts with a tempo at tick 0 over no stave; a tempo placed on bar 1 of a stave
// replaces it in one step, and undo brings the opening tempo back.
TEST_F(PlacedTempo, ReplacesTheTempoAtItsTickOnAnyStave) {
  song->AddToList(std::make_shared<Tempo>(&context, song, &notifier, &undoManager, 0, 120));
  song->ClearUndoHistory();
  const auto tempos = [this] {
    std::vector<std::pair<Tick, std::int32_t>> found;
    for (const auto& [key, object] : song->GetGlobalsList()) {
      if (const auto* tempo = dynamic_cast<const Tempo*>(object.get()))
        found.emplace_back(tempo->GetTick(), tempo->GetTempo());
    }
    return found;
  };
  auto tool = Make(kNoteTool);
  tool->PrepareNewObject(std::make_shared<Tempo>(&context, song, &notifier, &undoManager, 0, 0));
  frame.onEdit = [](const std::shared_ptr<MusicObjectImpl>& object) {
    std::dynamic_pointer_cast<Tempo>(object)->SetTempo(88);
  };
  for (const auto& stave : {upper, lower}) {
    const auto at = PointAt(stave, 0, 35);
    ASSERT_TRUE(tool->MouseMove(*dc, at, 0));
    ASSERT_TRUE(tool->LButtonDown(*dc, at, 0));
    EXPECT_EQ(tempos(), (std::vector<std::pair<Tick, std::int32_t>>{{0, 88}}));
  }
  song->Undo();
  song->Undo();
  EXPECT_EQ(tempos(), (std::vector<std::pair<Tick, std::int32_t>>{{0, 120}}));
}

}  // namespace
}  // namespace qv::test
