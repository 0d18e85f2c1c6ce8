/*
 * Runs two print commands through a router and checks what they leave in the flags, the
 * configuration, the context and the fake page window. The fixture registers the commands with a
 * router of its own, so Run reaches them by number and Enable reports their check mark. A scripted
 * object stands in for the font dialog and remembers the font it was opened on.
 */
#include "qvcore/frame/printcommands.h"

#include <gtest/gtest.h>

#include "editcommandsfixture.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/frame/commandrouter.h"
#include "qvcore/frame/commandstate.h"
#include "qvcore/frame/displayupdates.h"
#include "support/fakepagewindow.h"

namespace qv::test {
namespace {

constexpr int kBlackAndWhiteCommand = cmd::PrintBlackAndWhite;
constexpr int kCurrentFontCommand = 516;

// Answers the font dialog with a scripted font; printing is not asked.
class FontAnswer final : public PrintCommands::IDialogs {
 public:
  bool RunPrint(Printout&, const std::string&) override { return false; }
  bool ChooseFont(LogFont& font) override {
    shown = font;
    // An empty answer plays a cancel: the font stays as passed in and the result is false.
    if (answer) font = *answer;
    return answer.has_value();
  }
  LogFont shown;
  std::optional<LogFont> answer;
};

class PrintCommandsTest : public EditCommandsTest {
 protected:
  PrintCommandsTest() {
    context.pageWindow = &pageWindow;
    print.Register(router);
  }
  [[nodiscard]] std::optional<bool> Checked() const {
    return router.Enable(kBlackAndWhiteCommand)->checked;
  }

  FakePageWindow pageWindow;
  DisplayUpdates updates{&context, &notifier, &dispatcher};
  FontAnswer fonts;
  // Takes the addresses of updates and fonts, so both are declared before it.
  PrintCommands print{
      EditCommandServices{&context, &notifier, &messageBox, &updates, nullptr, {}, nullptr},
      &fonts};
  CommandRouter router{false};
};

TEST_F(PrintCommandsTest, BlackAndWhiteTogglesTheFlagTheKeyAndTheCheckMark) {
  const bool start = flags.allColoursToBlack;
  // Two runs flip the flag away from its starting value and back, so the test holds for either
  // default.
  for (const bool expected : {!start, start}) {
    SCOPED_TRACE(expected);
    pageWindow.invalidations.clear();
    ASSERT_TRUE(router.Run(kBlackAndWhiteCommand));
    EXPECT_EQ(flags.allColoursToBlack, expected);
    // The fallback is the opposite of the expected value, so a key that was never written fails
    // here.
    EXPECT_EQ(config->GetBool("Print.AllColorsToBlack", !expected), expected);
    EXPECT_EQ(Checked(), std::optional<bool>(expected));
    EXPECT_EQ(pageWindow.invalidations, std::vector<bool>{true}) << "repainted with erase";
  }
}

TEST_F(PrintCommandsTest, CurrentFontTakesTheChoiceAndKeepsItOnCancel) {
  LogFont first;
  first.height = -14;
  context.currentFont = first;
  LogFont chosen;
  chosen.height = -20;
  fonts.answer = chosen;
  ASSERT_TRUE(router.Run(kCurrentFontCommand));
  EXPECT_EQ(fonts.shown, first) << "the dialog opens on the current font";
  EXPECT_EQ(context.currentFont, chosen);
  fonts.answer.reset();
  ASSERT_TRUE(router.Run(kCurrentFontCommand));
  EXPECT_EQ(context.currentFont, chosen);
}

}  // namespace
}  // namespace qv::test
