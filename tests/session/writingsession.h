#pragma once
// What the sessions that write music share: the numbers of the tool bar's tools, as the
// program's tool buttons carry them, and the colour of a palette's caption bar.
#include <cstdint>

namespace qv::test {

constexpr int kPointerTool = 1;
constexpr int kNoteTool = 2;
constexpr int kTieTool = 4;
constexpr int kSlurTool = 6;
constexpr int kTupletTool = 8;
constexpr int kBeamTool = 10;
constexpr int kLyricTool = 13;
// RGB(77, 96, 130).
constexpr std::uint32_t kPaletteCaption = 0x4D6082;

}  // namespace qv::test
