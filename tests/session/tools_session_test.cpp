// Session: Esc goes back to the Pointer tool whatever tool is current, also after a text was
// typed into the status line's edit field, which keeps the keyboard unless it gives it back.
#include <filesystem>
#include <string>

#include "session/sessiontest.h"
#include "session/writingsession.h"

namespace qv::test {
namespace {

constexpr int kBelowTheStave = 28;

class ToolsSession : public NoteEntrySession {
 protected:
  // Esc, then the Pointer tool's button shows it current.
  void ExpectEscChoosesThePointer(const std::string& after) {
    session.Step("Esc after " + after);
    const Image notCurrent = SettledGrab(ToolButtonArea(page_, kPointerTool));
    session.Keys("Escape");
    ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
    EXPECT_TRUE(session.WaitUntil(
        [&] {
          return Compare(ToolButtonLook(page_, kPointerTool), notCurrent, kChannelTolerance)
                     .differing > 10;
        },
        5s))
        << "Esc after " << after << " left the tool current\n"
        << session.Where();
  }

  // The Text tool, a click below the stave and the letters typed, then the key that ends it.
  void TypeText(const std::string& letters, const char* endKey) {
    session.Step("the Text tool: \"" + letters + "\" and " + endKey);
    ClickTool(kTextTool);
    session.Display().Click(textAt_.x, textAt_.y);
    ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
    for (const char letter : letters) session.Keys(std::string(1, letter));
    session.Keys(endKey);
    ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
  }

  ScreenPoint textAt_;
};

TEST_F(ToolsSession, EscAfterATextEntryEndsTheTextAndTieTools) {
  file_ = session.Home() / "tools.qvw";
  ASSERT_TRUE(Start()) << session.Where();
  SaveAs(file_);
  const auto at = Place(480, kBelowTheStave);
  ASSERT_TRUE(at) << session.Where();
  textAt_ = *at;

  ASSERT_NO_FATAL_FAILURE(TypeText("dolce", "Return"));
  ExpectEscChoosesThePointer("a text stored with Enter");
  ASSERT_NO_FATAL_FAILURE(TypeText("rit", "Escape"));
  ClickTool(kTieTool);
  ExpectEscChoosesThePointer("a text dropped with Esc and the Tie tool chosen");
}

}  // namespace
}  // namespace qv::test
