/*
 * Exercises the palettes whose buttons each stand for one object to place, such as clefs, key
 * signatures, ornaments and regions. OnCommand finds the button for a command id, builds its
 * prototype, selects the note tool, makes the palette current and passes the object to the tool.
 * The frame's and the context's topics return through the relay, so a change of palette or tool
 * releases buttons elsewhere. Expected type and character codes are those the built objects
 * report.
 */
#include "qvcore/palettes/prototypepalettecontroller.h"

#include <gtest/gtest.h>

#include "palettefixture.h"
#include "qvcore/events/multibarrestregion.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/ornament.h"
#include "qvcore/symbols/playmarker.h"

namespace qv::test {
namespace {

class PrototypePalettes : public ::testing::Test, public PaletteFixture {
 protected:
  // Makes a new controller at each call, even for a kind made before; the earlier ones stay alive
  // in the fixture and go on receiving topics.
  PrototypePaletteController& Palette(PaletteKind kind) {
    return Make<PrototypePaletteController>(kind);
  }
};

TEST_F(PrototypePalettes, ClefScaleIsReadAtEveryClick) {
  auto& clefs = Palette(PaletteKind::Clef);
  clefs.OnCommand(2401);
  auto clef = std::dynamic_pointer_cast<Clef>(tool->prototypes.back());
  ASSERT_NE(clef, nullptr);
  EXPECT_EQ(clef->GetClefType(), 1);
  // The test has set no size yet, so 80 is the default.
  EXPECT_EQ(clef->GetScalePercent(), 80);
  config->SetInt32("Display.InLineClefSize", 60);
  // Neither the scale nor the prototype is kept from the first click: the same button now builds a
  // clef at 60 percent.
  clefs.OnCommand(2401);
  clef = std::dynamic_pointer_cast<Clef>(tool->prototypes.back());
  ASSERT_NE(clef, nullptr);
  EXPECT_EQ(clef->GetScalePercent(), 60);
}

TEST_F(PrototypePalettes, ClickSelectsNoteToolMakesCurrentAndPressesOneButton) {
  auto& clefs = Palette(PaletteKind::Clef);
  auto& dynamics = Palette(PaletteKind::Dynamic);
  clefs.OnCommand(2400);
  clefs.OnCommand(2406);
  // The tool is selected again on the second click, although it is already active.
  EXPECT_EQ(context.selectedTools, (std::vector<int>{2, 2}));
  EXPECT_EQ(frame.current, &clefs);
  // 2406 is the last of six buttons. Pressing it released 2400, since one button at most is down.
  EXPECT_EQ(States(clefs), (std::vector<int>{0, 0, 0, 0, 0, 1}));
  // Two clicks in one palette announce it once, because the frame skips a palette that is already
  // current.
  EXPECT_EQ(Published("QVBaseWnd.CurrentPalette"), (std::vector<std::string>{"Clefs"}));
  dynamics.OnCommand(2900);
  // The clef palette was not touched; it released its button on hearing that another palette
  // became current.
  EXPECT_EQ(States(clefs), (std::vector<int>(6, 0)));
  EXPECT_EQ(std::dynamic_pointer_cast<Ornament>(tool->prototypes.back())->GetCharCode(), 161);
}

TEST_F(PrototypePalettes, ClefPaletteHasNoDrumButton) {
  const auto& clefs = Palette(PaletteKind::Clef);
  // The ids run from 2400 to 2406 with 2404 left out, so a position cannot be computed from the id
  // alone.
  for (const auto& button : clefs.Buttons()) EXPECT_NE(button.commandId, 2404);
  EXPECT_EQ(clefs.Buttons().size(), 6U);
}

TEST_F(PrototypePalettes, NextOrnamentWrapsAndSelectsTheNoteTool) {
  auto& ornaments = Palette(PaletteKind::Ornament);
  context.SelectTool(kPointerTool);
  // The last of the 25 ornaments, at index 24, so the next step has to wrap round to index 0.
  ornaments.OnCommand(2624);
  EXPECT_EQ(std::dynamic_pointer_cast<Ornament>(tool->prototypes.back())->GetCharCode(), 160);
  ornaments.OnCommand(kNextOrnamentCommand);
  EXPECT_EQ(ornaments.GetOrnamentIndex(), 0U);
  EXPECT_EQ(std::dynamic_pointer_cast<Ornament>(tool->prototypes.back())->GetCharCode(), 130);
  ornaments.OnCommand(kNextOrnamentCommand);
  EXPECT_EQ(std::dynamic_pointer_cast<Ornament>(tool->prototypes.back())->GetCharCode(), 131);
  // The pressed button moves with the index: code 131 belongs to index 1.
  EXPECT_EQ(ornaments.GetButtonState(1), kButtonPressed);
  EXPECT_EQ(context.selectedTools.back(), kNoteTool);
  EXPECT_EQ(frame.current, &ornaments);
}

TEST_F(PrototypePalettes, EachButtonBuildsItsObject) {
  struct Case {
    PaletteKind palette;
    int command;
    int objectType;
  } cases[] = {
      {PaletteKind::KeySignature, 2213, 1}, {PaletteKind::MidiEvent, 3100, 6},
      {PaletteKind::MidiEvent, 3101, 19},   {PaletteKind::MidiEvent, 3102, 18},
      {PaletteKind::MidiEvent, 3103, 21},   {PaletteKind::MidiEvent, 3200, 5},
      {PaletteKind::Player, 2702, 16},      {PaletteKind::Region, 3000, 41},
      {PaletteKind::Region, 3001, 48},      {PaletteKind::Region, 3002, 34},
      {PaletteKind::Region, 3003, 31},      {PaletteKind::Region, 3004, 32},
      {PaletteKind::Region, 3005, 33},      {PaletteKind::Region, 3006, 42},
      {PaletteKind::Region, 3007, 43},      {PaletteKind::Region, 3008, 44},
      {PaletteKind::Region, 3009, 45},      {PaletteKind::Region, 3010, 46},
      {PaletteKind::Region, 3011, 47},      {PaletteKind::Region, 3012, 50},
      {PaletteKind::Region, 3013, 60},      {PaletteKind::Region, 3014, 72},
  };
  // Each pass makes a fresh palette, so no pressed button or prototype carries over into the next
  // case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    auto& palette = Palette(c.palette);
    palette.OnCommand(c.command);
    ASSERT_NE(palette.GetPrototype(), nullptr);
    EXPECT_EQ(palette.GetPrototype()->GetObjectType(), c.objectType);
    // The tool gets the very object the palette holds, not an equal copy: the comparison is
    // between pointers.
    EXPECT_EQ(tool->prototypes.back(), palette.GetPrototype());
  }
}

TEST_F(PrototypePalettes, KeyAndPlayMarkAndMultiBarRestValues) {
  Palette(PaletteKind::KeySignature).OnCommand(2206);
  EXPECT_EQ(
      std::dynamic_pointer_cast<KeySig>(tool->prototypes.back())->GetKeySigDetails().keySigType, 1);
  Palette(PaletteKind::Player).OnCommand(2701);
  EXPECT_EQ(std::dynamic_pointer_cast<PlayMarker>(tool->prototypes.back())->GetCharCode(), 37);
  Palette(PaletteKind::Region).OnCommand(3014);
  auto rest = std::dynamic_pointer_cast<MultiBarRestRegion>(tool->prototypes.back());
  ASSERT_NE(rest, nullptr);
  // A new multi-bar rest takes its length from minimumRegionSpan, which the fixture sets to 96.
  EXPECT_EQ(rest->GetRegionEndTick(), 96);
}

TEST_F(PrototypePalettes, OtherToolClearsCurrentPaletteAndReleases) {
  auto& clefs = Palette(PaletteKind::Clef);
  clefs.OnCommand(2402);
  // Selecting the note tool again is no reason to give up the palette, since the palette itself
  // works with that tool.
  context.SelectTool(kNoteTool);
  EXPECT_EQ(frame.current, &clefs);
  context.SelectTool(kPointerTool);
  EXPECT_EQ(frame.current, nullptr);
  EXPECT_EQ(States(clefs), (std::vector<int>(6, 0)));
  // Losing the current role releases the buttons but keeps the prototype that was built last.
  EXPECT_NE(clefs.GetPrototype(), nullptr);
}

TEST_F(PrototypePalettes, BodyClickAndDoubleClickGiveTheCurrentRoleBack) {
  auto& clefs = Palette(PaletteKind::Clef);
  auto& regions = Palette(PaletteKind::Region);
  clefs.OnCommand(2400);
  regions.OnBodyClick();
  regions.OnBodyClick();
  // The second body click finds the palette already current and announces nothing.
  EXPECT_EQ(Published("QVBaseWnd.CurrentPalette"), (std::vector<std::string>{"Clefs", "Regions"}));
  regions.OnShowOrHide();
  regions.OnDoubleClick();
  // The double click asks the frame to toggle this palette. The fake merely records that, so the
  // palette's rectangle or visibility plays no part here.
  EXPECT_EQ(frame.toggled, (std::vector<PaletteKind>{PaletteKind::Region}));
  EXPECT_EQ(frame.current, &regions);
  clefs.OnShowOrHide();
  // Showing or hiding a palette that is not current leaves the current one in its role.
  EXPECT_EQ(frame.current, &regions);
}

}  // namespace
}  // namespace qv::test
