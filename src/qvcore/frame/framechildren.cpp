#include "qvcore/frame/framechildren.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace qv {
namespace {

constexpr std::array kBars{
    BarRow{FrameBar::Player, 520, "Pl&ayer", "Layout.Player.Visible"},
    BarRow{FrameBar::Ruler, 521, "&Ruler", "Layout.Ruler.Visible"},
    BarRow{FrameBar::ToolBar, 522, "Tool &Bar", "Layout.ToolBar.Visible"},
};

using P = PaletteKind;
constexpr std::array kPalettes{
    PaletteRow{P::Dynamic, "Dyn.", 420, "&Dynamics", "Layout.DynamicPalette.Visible"},
    PaletteRow{P::GuitarTab, "Guitar Chords", 419, "G&uitar Chords",
               "Layout.GuitarTabPalette.Visible"},
    PaletteRow{P::KeySignature, "Key Sigs", 415, "&Key Signatures",
               "Layout.KeySignaturePalette.Visible"},
    PaletteRow{P::MidiEvent, "Midi", 412, "&MIDI Events", "Layout.MidiEventPalette.Visible"},
    PaletteRow{P::Note, "Notes", 411, "&Notes", "Layout.NotePalette.Visible"},
    PaletteRow{P::Ornament, "Ornaments", 413, "&Ornaments", "Layout.OrnamentPalette.Visible"},
    PaletteRow{P::Player, "Play Marks", 425, "&Play Marks", "Layout.PlayerPalette.Visible"},
    PaletteRow{P::Region, "Regions", 422, "Re&gions", "Layout.RegionPalette.Visible"},
    PaletteRow{P::Rest, "Rests", 414, "&Rests", "Layout.RestPalette.Visible"},
    PaletteRow{P::Stave, "Staves", 417, "&Staves", "Layout.StavePalette.Visible"},
    PaletteRow{P::Symbol, "Symbols", 428, "S&ymbols", "Layout.SymbolPalette.Visible"},
    PaletteRow{P::TimeSignature, "Time Signatures", 416, "T&ime Signatures",
               "Layout.TimeSignaturePalette.Visible"},
    PaletteRow{P::Track, "Tracks", 418, "&Tracks", "Layout.TrackPalette.Visible"},
    PaletteRow{P::Clef, "Clefs", 429, "C&lefs", "Layout.ClefPalette.Visible"},
};

constexpr std::array kTools{
    ToolRow{364, "Pointer", 1}, ToolRow{583, "Note", 2},  ToolRow{314, "&Beam", 10},
    ToolRow{315, "T&ie", 4},    ToolRow{355, "S&lur", 6}, ToolRow{333, "T&uplet", 8},
    ToolRow{660, "Lyric", 13},  ToolRow{365, "Text", 14}, ToolRow{512, "Zoom &In", kZoomInToolId},
};

template <typename Rows>
auto FindByCommand(const Rows& rows, int command) -> decltype(&rows[0]) {
  const auto found = std::find_if(rows.begin(), rows.end(),
                                  [command](const auto& row) { return row.command == command; });
  return found == rows.end() ? nullptr : &*found;
}

}  // namespace

std::span<const BarRow> Bars() { return kBars; }
std::span<const PaletteRow> Palettes() { return kPalettes; }
std::span<const ToolRow> Tools() { return kTools; }

const BarRow* FindBar(int command) { return FindByCommand(kBars, command); }
const PaletteRow* FindPalette(int command) { return FindByCommand(kPalettes, command); }
const ToolRow* FindTool(int command) { return FindByCommand(kTools, command); }

const BarRow& BarOf(FrameBar bar) {
  for (const BarRow& row : kBars) {
    if (row.bar == bar) return row;
  }
  throw std::out_of_range("no such bar");
}

const PaletteRow& PaletteOf(PaletteKind palette) {
  for (const PaletteRow& row : kPalettes) {
    if (row.palette == palette) return row;
  }
  throw std::out_of_range("no such palette");
}

}  // namespace qv
