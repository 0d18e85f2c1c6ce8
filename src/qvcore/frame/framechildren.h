#pragma once
// The frame's three bars and fourteen palettes, with the command, menu text, caption and
// configuration key of each.

#include <cstdint>
#include <span>
#include <string_view>

#include "qvcore/foundation/commandids.h"

namespace qv {

enum class FrameBar : std::uint8_t { Player, Ruler, ToolBar };

enum class PaletteKind : std::uint8_t {
  Dynamic,
  GuitarTab,
  KeySignature,
  MidiEvent,
  Note,
  Ornament,
  Player,
  Region,
  Rest,
  Stave,
  Symbol,
  TimeSignature,
  Track,
  Clef,
};

struct BarRow {
  FrameBar bar;
  CommandId command;
  std::string_view menuText;
  std::string_view key;  // "Layout.<Name>.Visible"; missing means visible
};

struct PaletteRow {
  PaletteKind palette;
  std::string_view caption;  // the palette window's title, also its name as current palette
  CommandId command;
  std::string_view menuText;
  std::string_view key;  // "Layout.<Name>.Visible"; missing means hidden
};

// An editing tool the Tools and View menus choose.
struct ToolRow {
  CommandId command;
  std::string_view menuText;
  int toolId;  // 1 Pointer, 2 Note, 4 Tie, 6 Slur, 8 Tuplet, 10 Beam, 12 ZoomIn, 13 Lyric, 14 Text
};

inline constexpr int kZoomInToolId = 12;

[[nodiscard]] std::span<const BarRow> Bars();
[[nodiscard]] std::span<const PaletteRow> Palettes();
[[nodiscard]] std::span<const ToolRow> Tools();
[[nodiscard]] const BarRow* FindBar(int command);
[[nodiscard]] const BarRow& BarOf(FrameBar bar);
[[nodiscard]] const PaletteRow* FindPalette(int command);
[[nodiscard]] const PaletteRow& PaletteOf(PaletteKind palette);
[[nodiscard]] const ToolRow* FindTool(int command);

}  // namespace qv
