/*
 * Keeps constant tables that tie command ids to the bars, palettes and editing tools, with the
 * lookups over them. Callers walk a whole table through its span, or search it by command or by
 * kind. A search by command answers null for an id that is not in the table, while a search by
 * kind throws. The tables live as long as the program, so the spans, pointers and references
 * handed out stay valid.
 */
#include "qvcore/frame/framechildren.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "qvcore/foundation/commandids.h"

namespace qv {
namespace {

constexpr std::array kBars{
    BarRow{FrameBar::Player, cmd::ShowPlayer, "Pl&ayer", "Layout.Player.Visible"},
    BarRow{FrameBar::Ruler, cmd::ShowRuler, "&Ruler", "Layout.Ruler.Visible"},
    BarRow{FrameBar::ToolBar, cmd::ShowToolBar, "Tool &Bar", "Layout.ToolBar.Visible"},
};

using P = PaletteKind;
// Lookups compare the fields of a row and never use its index, so a new palette needs a row here
// as well as its PaletteKind value; without the row PaletteOf throws for it.
constexpr std::array kPalettes{
    PaletteRow{P::Dynamic, "Dyn.", cmd::ToggleDynamicPalette, "&Dynamics",
               "Layout.DynamicPalette.Visible"},
    PaletteRow{P::GuitarTab, "Guitar Chords", cmd::ToggleGuitarTabPalette, "G&uitar Chords",
               "Layout.GuitarTabPalette.Visible"},
    PaletteRow{P::KeySignature, "Key Sigs", cmd::ToggleKeySignaturePalette, "&Key Signatures",
               "Layout.KeySignaturePalette.Visible"},
    PaletteRow{P::MidiEvent, "Midi", cmd::ToggleMidiEventPalette, "&MIDI Events",
               "Layout.MidiEventPalette.Visible"},
    PaletteRow{P::Note, "Notes", cmd::ToggleNotePalette, "&Notes", "Layout.NotePalette.Visible"},
    PaletteRow{P::Ornament, "Ornaments", cmd::ToggleOrnamentPalette, "&Ornaments",
               "Layout.OrnamentPalette.Visible"},
    PaletteRow{P::Player, "Play Marks", cmd::TogglePlayerPalette, "&Play Marks",
               "Layout.PlayerPalette.Visible"},
    PaletteRow{P::Region, "Regions", cmd::ToggleRegionPalette, "Re&gions",
               "Layout.RegionPalette.Visible"},
    PaletteRow{P::Rest, "Rests", cmd::ToggleRestPalette, "&Rests", "Layout.RestPalette.Visible"},
    PaletteRow{P::Stave, "Staves", cmd::ToggleStavePalette, "&Staves",
               "Layout.StavePalette.Visible"},
    PaletteRow{P::Symbol, "Symbols", cmd::ToggleSymbolPalette, "S&ymbols",
               "Layout.SymbolPalette.Visible"},
    PaletteRow{P::TimeSignature, "Time Signatures", cmd::ToggleTimeSignaturePalette,
               "T&ime Signatures", "Layout.TimeSignaturePalette.Visible"},
    PaletteRow{P::Track, "Tracks", cmd::ShowTrackPalette, "&Tracks", "Layout.TrackPalette.Visible"},
    PaletteRow{P::Clef, "Clefs", cmd::ShowClefPalette, "C&lefs", "Layout.ClefPalette.Visible"},
};

// Tool ids do not follow the row order: Beam is the third row but has id 10, so an index into this
// table is not a tool id.
constexpr std::array kTools{
    ToolRow{cmd::PointerTool, "Pointer", 1},
    ToolRow{cmd::NoteTool, "Note", 2},
    ToolRow{cmd::BeamTool, "&Beam", 10},
    ToolRow{cmd::TieTool, "T&ie", 4},
    ToolRow{cmd::SlurTool, "S&lur", 6},
    ToolRow{cmd::TupletTool, "T&uplet", 8},
    ToolRow{cmd::LyricTool, "Lyric", 13},
    ToolRow{cmd::TextTool, "Text", 14},
    ToolRow{cmd::ZoomIn, "Zoom &In", kZoomInToolId},
};

// The return type comes from rows[0], a pointer to a const row, so one template serves all three
// tables. The first match wins if two rows share a command.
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

// Returns a reference, so there is no null to test for; a value without a row, such as one cast
// from a bad number, ends in std::out_of_range.
const PaletteRow& PaletteOf(PaletteKind palette) {
  for (const PaletteRow& row : kPalettes) {
    if (row.palette == palette) return row;
  }
  throw std::out_of_range("no such palette");
}

}  // namespace qv
