#pragma once
// The kind code every display object carries: it picks the display class in the factory,
// sorts kinds into whole objects (main), hit-testable pieces (part) and drawn-only pieces
// (extra), and names the object in logs and in the extents overlay.

#include <cstdint>
#include <string>

namespace qv {

enum class DisplayObjectType : std::int32_t {
  Stave = 0,
  StaveObject = 2,
  Note = 10,
  Ornament = 11,
  PlayMarker = 12,
  Tie = 20,
  Beam = 30,
  Slur = 40,
  Triplet = 45,
  Lyric = 50,
  Text = 51,
  TimeSig = 60,
  KeySig = 61,
  MidiEvent = 70,
  Event = MidiEvent,  // former name, kept for the event tests
  GuitarTab = 80,
  Symbol = 85,
  Pad = 90,
  Jump = 100,
  Region = 110,
  RegionStart = 115,
  Tempo = 120,
  Space = 130,
  Clef = 131,
  ChannelPressure = 132,
  PitchWheel = 133,
  SysEx = 134,
  EndOfSong = 136,
  RepeatEnd = 137,
  RepeatStart = 138,
  RepeatEndExtra = 139,
  RepeatStartExtra = 140,
  HiddenObject = 900,
  TieLeft = 1010,
  TieRight = 1011,
  BeamLeft = 1020,
  BeamRight = 1021,
  SlurLeft = 1030,
  SlurRight = 1031,
  PadEnd = 1040,
  StaveTitle = 1050,
  StaveShortTitle = 1051,
  NoteAccident = 1100,
  TripletLeft = 1140,
  TripletRight = 1141,
  SupRegion = 2010,
  RegionEnd = 2011,
  RegionTo = 2012,
  StaveClef = 2020,
  StaveBrace = 2021,
  StaveBar = 2023,
  BarNumber = 2024,
  NoteTail = 2030,
  NoteStem = 2031,
  NoteDot = 2033,
  NoteAccent = 2034,
  NoteLedgerLines = 2035,
  JumpExtra = 2040,
  TieExtra = 2050,
  SlurExtra = 2060,
  TripletExtra = 2070,
  BeamExtra = 2080,
  GuitarTabName = 2090,
  RegionThru = 2100,
  EndOfSongExtra = 2110,
  DoubleBar = 2111,
  DoubleBarExtra = 2112,
  LowOctaveRegion = 2113,
  LowOctaveRegionTo = 2116,
  HighOctaveRegion = 2117,
  HighOctaveRegionTo = 2120,
  RepeatContinue = 2121,
  RepeatContinueTo = 2124,
  RepeatRegion = 2125,
  RepeatRegionTo = 2128,
  CrescendoRegion = 2129,
  CrescendoRegionTo = 2132,
  DecrescendoRegion = 2133,
  DecrescendoRegionTo = 2136,
  PedalRegion = 2137,
  PedalRegionTo = 2140,
  PedalUpRegion = 2141,
  PedalUpRegionTo = 2144,
  MultiBarRestRegion = 2145,
  MultiBarRestRegionTo = 2148,
  RulerClef = 2150,
  RulerKeySig = 2151,
  StaveTimeSig = 2152,
  TimeSigExtra = StaveTimeSig,  // former name, kept for the time-signature code
};

// The kind's name as logs and the extents overlay print it; "Invalid" for a kind without one
// (the repeat bars, double bars, region kinds and the ruler clef, key and time signature).
[[nodiscard]] std::string DisplayObjectTypeName(DisplayObjectType kind);
// Whole objects: hit, selected, dragged and moved.
[[nodiscard]] bool IsMainDisplayType(DisplayObjectType kind);
// Drawn pieces that are never hit. A kind that is neither main nor extra is a part kind.
[[nodiscard]] bool IsExtraDisplayType(DisplayObjectType kind);

}  // namespace qv
