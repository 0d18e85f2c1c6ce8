// A rest put on the middle line stands where a rest is written (where the rest filler puts
// its rests): a crotchet or shorter rest is drawn up from its point, so it keeps a pitch four
// steps lower; a semibreve rest hangs from the line above; a minim rest sits on the line.

#include <gtest/gtest.h>

#include <memory>

#include "qvcore/symbols/ornament.h"
#include "qvcore/tools/toolfixture.h"

namespace qv::test {
namespace {

constexpr int kPlacingTool = 2;
constexpr int kMiddleLine = 35;

class RestPlacementTest : public ToolTest {};

TEST_F(RestPlacementTest, ARestPutOnTheMiddleLineIsDrawnInItsUsualPlace) {
  struct Case {
    const char* name;
    std::int32_t code;
    int pitch;
  };
  constexpr Case kCases[] = {
      {"crotchet rest", 116, 31}, {"quaver rest", 117, 31},    {"dotted crotchet rest", 121, 31},
      {"minim rest", 114, 35},    {"semibreve rest", 115, 37}, {"forte, no rest", 167, 35},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    auto tool = Make(kPlacingTool);
    tool->PrepareNewObject(
        std::make_shared<Ornament>(&context, song, &notifier, &undoManager, row.code, 14));
    const auto at = PointAt(upper, 480, kMiddleLine);
    ASSERT_TRUE(tool->MouseMove(*dc, at, 0));
    ASSERT_TRUE(tool->LButtonDown(*dc, at, 0));
    std::shared_ptr<Ornament> placed;
    for (const auto& [key, object] : song->GetNoteList())
      if (auto ornament = std::dynamic_pointer_cast<Ornament>(object)) placed = ornament;
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->GetPitch(), row.pitch);
    song->Undo();
  }
}

}  // namespace
}  // namespace qv::test
