/*
 * Holds the tool bar's buttons as a constant table and turns their fractional columns into pixels.
 * Two small builders fill the rows, so a command row has tool number 0 and a tool row has posted
 * command 0, which is how a click tells them apart.
 */
#include "qvcore/palettes/iconbuttons.h"

#include "qvcore/foundation/commandids.h"

namespace qv {

namespace {

// Five pixels as a fraction of a 36-pixel column; each later group adds one more gap.
constexpr double kGap = 5.0 / 36;

constexpr ToolButton Command(int id, double column, std::uint16_t bitmap, int command, int tip) {
  return {id, column, 0, bitmap, 0, 0, 0, 0, command, tip};
}

constexpr ToolButton Tool(int id, double column, std::uint16_t bitmap, std::uint16_t pressed,
                          std::uint16_t alternate, int tool, int alternateTool, int tip) {
  return {id, column, 0, bitmap, pressed, alternate, tool, alternateTool, 0, tip};
}

// A row's place is also the button number that the controller reports, so reordering rows
// renumbers the buttons.
constexpr std::array kButtons{
    Command(4073, 0, 132, cmd::FileNew, 42),
    Command(4001, 1, 2088, cmd::FileOpen, 43),
    Command(4002, 2, 2240, cmd::FileSave, 44),
    Command(4003, 3, 2190, cmd::Print, 45),
    Tool(2001, 4 + kGap, 2187, 2188, 0, 1, 0, 46),
    Tool(2002, 5 + kGap, 2129, 2130, 0, 2, 0, 47),
    Tool(2015, 6 + kGap, 2017, 2018, 5005, 10, 11, 48),
    Tool(2014, 7 + kGap, 2259, 2260, 5002, 4, 5, 49),
    Tool(2018, 8 + kGap, 2243, 2244, 5003, 6, 7, 50),
    Tool(2012, 9 + kGap, 2269, 2270, 5004, 8, 9, 51),
    Tool(2019, 10 + kGap, 2091, 2092, 0, 13, 0, 52),
    Tool(2013, 11 + kGap, 2257, 2258, 0, 14, 0, 53),
    Tool(2006, 12 + 2 * kGap, 2289, 2290, 0, 12, 0, 54),
    Command(2007, 13 + 2 * kGap, 2291, cmd::ZoomOut, 55),
    Command(2021, 14 + 2 * kGap, 2293, cmd::ZoomPageWidth, 56),
    Command(2020, 15 + 2 * kGap, 2292, cmd::ZoomPage, 57),
    Command(2008, 16 + 3 * kGap, 2024, cmd::DoubleDivisionFactor, 58),
    Command(2009, 17 + 3 * kGap, 2022, cmd::HalveDivisionFactor, 59),
    Command(2010, 18 + 3 * kGap, 2262, cmd::DecreaseSpacing, 60),
    Command(2011, 19 + 3 * kGap, 2090, cmd::IncreaseSpacing, 61),
};
static_assert(kButtons.size() == 20);

}  // namespace

std::span<const ToolButton> IconButtons() { return kButtons; }

int ToolButtonX(const ToolButton& button) {
  // Column 4 + 5/36 should give 149. The tiny addition keeps a product that rounds just below a
  // whole number from being cut to 148.
  return static_cast<int>(button.column * kToolButtonWidth + 1e-9);
}

}  // namespace qv
