// The O key's command reaching the ornament palette through the running main window.
#include <gtest/gtest.h>

#include "gui/frame/framecommandlayer.h"
#include "gui/frame/qvframewindow.h"
#include "gui/palettes/palettewindow.h"
#include "gui/palettes/workwindow.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/frame/framecommands.h"
#include "qvcore/palettes/palettebutton.h"
#include "qvcore/palettes/prototypepalettecontroller.h"
#include "qvcore/symbols/ornament.h"
#include "qvcore/view/imusictool.h"
#include "support/runningframe.h"

namespace qv::test {
namespace {

constexpr int kNextOrnamentKeyCommand = cmd::NextOrnament;  // the O key of the main accelerators
constexpr int kNoteToolId = 2;

class OrnamentKeyThroughFrame : public RunningFrameTest {
 protected:
  // Runs the command by its id instead of sending a key event, so the accelerator table is not
  // exercised here.
  void PressO() {
    ASSERT_TRUE(frame->GetCommandLayer()->GetCommands().Run(kNextOrnamentKeyCommand));
    Settle(2);
  }
  PaletteController& Ornaments() {
    return frame->GetWorkWindow()->GetPalette(PaletteKind::Ornament)->Controller();
  }
};

TEST_F(OrnamentKeyThroughFrame, EachPressChoosesTheNextOrnamentForTheNoteTool) {
  Start();
  // The cast is unchecked: it relies on the ornament palette having a PrototypePaletteController.
  auto& ornaments = static_cast<PrototypePaletteController&>(Ornaments());
  const std::size_t before = ornaments.GetOrnamentIndex();
  PressO();
  const std::size_t chosen = ornaments.GetOrnamentIndex();
  // Both presses are expected to step up by one without wrapping, so the starting index needs two
  // ornaments after it: from 0 the presses choose 1 and then 2.
  EXPECT_EQ(chosen, before + 1);
  EXPECT_EQ(ornaments.GetButtonState(chosen), kButtonPressed);
  EXPECT_EQ(context->GetCurrentTool()->GetToolId(), kNoteToolId);
  EXPECT_NE(dynamic_cast<Ornament*>(ornaments.GetPrototype().get()), nullptr);
  PressO();
  // Only one of the two may stay pressed: choosing the next ornament has to release the button of
  // the one before.
  EXPECT_EQ(ornaments.GetButtonState(chosen), 0);
  EXPECT_EQ(ornaments.GetButtonState(chosen + 1), kButtonPressed);
}

}  // namespace
}  // namespace qv::test
