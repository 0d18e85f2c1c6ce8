/*
 * Keeps the palettes' fixed properties in one constant table and answers questions from it.
 * PaletteSpecs exposes the rows as they are written, SpecOf searches them by kind, and IsResizable
 * derives its answer from the style column. Nothing here changes at run time, so the functions
 * share no mutable state and may be called in any order.
 */
#include "qvcore/palettes/palettecatalogue.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace qv {
namespace {

using P = PaletteKind;
using S = PaletteStyle;
using G = CascadeGroup;

// The last five values of a row are construction, save and restore order, cascade group and place
// in that group. The first three columns each use 1 to 14 once; cascade places run 1 to 10 for
// Buttons and 1 to 4 for Lists. Stave, for example, is built 6th, saved 11th, restored 6th and
// cascaded third among the lists.
constexpr std::array kSpecs{
    PaletteSpec{P::KeySignature, "Key Sigs", "KeySigPalette", "KeySignaturePalette", {74, 202},
                S::PrototypeButtons, 1, 1, 1, G::Buttons, 4},
    PaletteSpec{P::Clef, "Clefs", "ClefPalette", "ClefPalette", {38, 176}, S::PrototypeButtons, 2,
                2, 2, G::Buttons, 5},
    PaletteSpec{P::Note, "Notes", "NotePalette", "NotePalette", {74, 280}, S::PropertyButtons, 3,
                4, 3, G::Buttons, 3},
    PaletteSpec{P::MidiEvent, "Midi", "MidiEventPalette", "MidiEventPalette", {38, 150},
                S::PrototypeButtons, 4, 5, 4, G::Buttons, 7},
    PaletteSpec{P::TimeSignature, "Time Signatures", "TimeSigPalette", "TimeSignaturePalette",
                {110, 124}, S::PropertyButtons, 5, 3, 5, G::Buttons, 9},
    PaletteSpec{P::Stave, "Staves", "StavePalette", "StavePalette", {254, 172}, S::List, 6, 11, 6,
                G::Lists, 3},
    PaletteSpec{P::Ornament, "Ornaments", "OrnamentPalette", "OrnamentPalette", {74, 358},
                S::PrototypeButtons, 7, 6, 9, G::Buttons, 1},
    PaletteSpec{P::Rest, "Rests", "RestPalette", "RestPalette", {74, 124}, S::PropertyButtons, 8, 7,
                10, G::Buttons, 8},
    PaletteSpec{P::Dynamic, "Dyn.", "DynamicPalette", "DynamicPalette", {38, 306},
                S::PrototypeButtons, 9, 8, 11, G::Buttons, 2},
    PaletteSpec{P::Region, "Regions", "RegionPalette", "RegionPalette", {74, 228},
                S::PrototypeButtons, 10, 9, 12, G::Buttons, 6},
    PaletteSpec{P::Track, "Tracks", "TrackPalette", "TrackPalette", {146, 172}, S::List, 11, 14, 14,
                G::Lists, 4},
    PaletteSpec{P::Symbol, "Symbols", "SymbolPalette", "SymbolPalette", {152, 170}, S::List, 12, 12,
                7, G::Lists, 2},
    PaletteSpec{P::GuitarTab, "Guitar Chords", "GuitarTabPalette", "GuitarTabPalette", {152, 170},
                S::List, 13, 13, 8, G::Lists, 1},
    PaletteSpec{P::Player, "Play Marks", "PlayerPalette", "PlayerPalette", {74, 72},
                S::PrototypeButtons, 14, 10, 13, G::Buttons, 10},
};

}  // namespace

// Nothing sorts the rows, so a new one must be written at its construction place.
std::span<const PaletteSpec> PaletteSpecs() { return kSpecs; }

// The reference points into static storage and stays valid for the whole run. A kind without a row
// throws.
const PaletteSpec& SpecOf(PaletteKind kind) {
  const auto* found =
      std::ranges::find_if(kSpecs, [kind](const PaletteSpec& spec) { return spec.kind == kind; });
  if (found == kSpecs.end()) throw std::out_of_range("palette without a specification");
  return *found;
}

bool IsResizable(const PaletteSpec& spec) { return spec.style == PaletteStyle::List; }

}  // namespace qv
