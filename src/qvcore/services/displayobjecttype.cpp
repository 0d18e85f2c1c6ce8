/*
 * Gives display kinds their text names and sorts them into main, extra and part kinds. Everything
 * rests on three constant tables searched from the front, with no other state. The extra and part
 * lists share no kind, and a main kind is simply one found in neither, so a new extra or part kind
 * has to be entered in its list or it will count as main.
 */
#include "qvcore/services/displayobjecttype.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace qv {
namespace {

using Kind = DisplayObjectType;

// The count must match the rows: one row too many fails to compile, while one too few pads the
// table with a kind of value 0 and an empty name. Row order does not affect the result, as each
// kind appears once.
constexpr std::array<std::pair<Kind, std::string_view>, 60> kNames{{
    {Kind::Stave, "Stave"},
    {Kind::StaveObject, "StaveObject"},
    {Kind::Note, "Note"},
    {Kind::Ornament, "Ornament"},
    {Kind::PlayMarker, "PlayMarker"},
    {Kind::Tie, "Tie"},
    {Kind::Beam, "Beam"},
    {Kind::Slur, "Slur"},
    {Kind::Triplet, "Triplet"},
    {Kind::Lyric, "Lyric"},
    {Kind::Text, "Text"},
    {Kind::TimeSig, "TimeSig"},
    {Kind::KeySig, "KeySig"},
    {Kind::MidiEvent, "MidiEvent"},
    {Kind::GuitarTab, "GuitarTab"},
    {Kind::Symbol, "Symbol"},
    {Kind::Pad, "Pad"},
    {Kind::Jump, "Jump"},
    {Kind::Region, "Region"},
    {Kind::RegionStart, "RegionStart"},
    {Kind::Tempo, "Tempo"},
    {Kind::Space, "Space"},
    {Kind::Clef, "Clef"},
    {Kind::ChannelPressure, "ChannelPressure"},
    {Kind::PitchWheel, "PitchWheel"},
    {Kind::SysEx, "SysEx"},
    {Kind::EndOfSong, "EndOfSong"},
    {Kind::HiddenObject, "HiddenObject"},
    {Kind::TieLeft, "TieLeft"},
    {Kind::TieRight, "TieRight"},
    {Kind::BeamLeft, "BeamLeft"},
    {Kind::BeamRight, "BeamRight"},
    {Kind::SlurLeft, "SlurLeft"},
    {Kind::SlurRight, "SlurRight"},
    {Kind::PadEnd, "PadEnd"},
    {Kind::StaveTitle, "StaveTitle"},
    {Kind::StaveShortTitle, "StaveShortTitle"},
    {Kind::NoteAccident, "NoteAccident"},
    {Kind::TripletLeft, "TripletLeft"},
    {Kind::TripletRight, "TripletRight"},
    {Kind::SupRegion, "SupRegion"},
    {Kind::RegionEnd, "RegionEnd"},
    {Kind::RegionTo, "RegionTo"},
    {Kind::StaveClef, "StaveClef"},
    {Kind::StaveBrace, "StaveBrace"},
    {Kind::StaveBar, "StaveBar"},
    {Kind::BarNumber, "BarNumber"},
    {Kind::NoteTail, "NoteTail"},
    {Kind::NoteStem, "NoteStem"},
    {Kind::NoteDot, "NoteDot"},
    {Kind::NoteAccent, "NoteAccent"},
    {Kind::NoteLedgerLines, "NoteLedgerLines"},
    {Kind::JumpExtra, "JumpExtra"},
    {Kind::TieExtra, "TieExtra"},
    {Kind::SlurExtra, "SlurExtra"},
    {Kind::TripletExtra, "TripletExtra"},
    {Kind::BeamExtra, "BeamExtra"},
    {Kind::GuitarTabName, "GuitarTabName"},
    {Kind::RegionThru, "RegionThru"},
    {Kind::EndOfSongExtra, "EndOfSongExtra"},
}};

// Membership is listed kind by kind instead of tested as a numeric range, because codes of some
// part kinds fall among these. The array size follows from the list, so adding a kind needs no
// count changed.
constexpr std::array kExtraKinds{Kind::SupRegion,       Kind::StaveClef,    Kind::StaveBrace,
                                 Kind::StaveBar,        Kind::BarNumber,    Kind::NoteTail,
                                 Kind::NoteStem,        Kind::NoteDot,      Kind::NoteAccent,
                                 Kind::NoteLedgerLines, Kind::JumpExtra,    Kind::TieExtra,
                                 Kind::SlurExtra,       Kind::TripletExtra, Kind::BeamExtra,
                                 Kind::GuitarTabName,   Kind::RegionThru,   Kind::EndOfSongExtra};

// Part kinds: the pieces numbered 1010..1141, and the region end and end handle although
// their codes lie among the extras.
constexpr std::array kPartKinds{Kind::TieLeft,      Kind::TieRight,    Kind::BeamLeft,
                                Kind::BeamRight,    Kind::SlurLeft,    Kind::SlurRight,
                                Kind::PadEnd,       Kind::StaveTitle,  Kind::StaveShortTitle,
                                Kind::NoteAccident, Kind::TripletLeft, Kind::TripletRight,
                                Kind::RegionEnd,    Kind::RegionTo};

// A template because the two lists differ in length and are therefore different array types.
template <typename Table>
constexpr bool Contains(const Table& table, Kind kind) {
  return std::find(table.begin(), table.end(), kind) != table.end();
}

}  // namespace

std::string DisplayObjectTypeName(DisplayObjectType kind) {
  const auto* row = std::find_if(kNames.begin(), kNames.end(),
                                 [kind](const auto& entry) { return entry.first == kind; });
  // The end test comes first because a value without a row has no entry to read; such a value
  // yields "Invalid". The result is a fresh string that the caller owns.
  return row == kNames.end() ? std::string("Invalid") : std::string(row->second);
}

bool IsMainDisplayType(DisplayObjectType kind) {
  // NoteStem fails the first test and RegionEnd the second, while RegionStart is in neither list
  // and so is main. A value without a name row also passes as main, so true does not prove that
  // the kind is a known one.
  return !Contains(kExtraKinds, kind) && !Contains(kPartKinds, kind);
}

// False covers both main and part kinds; a kind for which this and IsMainDisplayType are both
// false is a part.
bool IsExtraDisplayType(DisplayObjectType kind) { return Contains(kExtraKinds, kind); }

}  // namespace qv
