/*
 * Holds the constant tables behind the object type, object class and accidental codes, together
 * with the counter that numbers objects. Type and class look-ups search their tables from the
 * front, so the first matching row wins, while accidental codes index their table directly.
 * Unknown codes give a fallback value or a null pointer, not an error. Compile-time checks guard
 * the order of the type names and the consistency of the accidentals; the id counter is the only
 * state that changes.
 */
#include "qvcore/foundation/objectcodes.h"

#include <algorithm>
#include <atomic>

namespace qv {
namespace {

struct ObjectTypeRow {
  ObjectType type;
  std::string_view name;
};

// ConnectObject has no row here and so takes the fallback name. Ornament and OrnamentSymbol share
// one text, so a name cannot be turned back into a single type.
constexpr std::array kObjectTypeNames{
    ObjectTypeRow{ObjectType::Stave, "Stave"},
    ObjectTypeRow{ObjectType::KeySig, "Key Signature"},
    ObjectTypeRow{ObjectType::TimeSig, "Time Signature"},
    ObjectTypeRow{ObjectType::EndNote, "End Note"},
    ObjectTypeRow{ObjectType::Tempo, "Tempo"},
    ObjectTypeRow{ObjectType::Event, "Event"},
    ObjectTypeRow{ObjectType::Tie, "Tie"},
    ObjectTypeRow{ObjectType::Slur, "Slur"},
    ObjectTypeRow{ObjectType::Beam, "Beam"},
    ObjectTypeRow{ObjectType::Static, "Static"},
    ObjectTypeRow{ObjectType::Text, "Text"},
    ObjectTypeRow{ObjectType::Lyric, "Lyric"},
    ObjectTypeRow{ObjectType::Track, "Track"},
    ObjectTypeRow{ObjectType::Ornament, "Ornament"},
    ObjectTypeRow{ObjectType::Note, "Note"},
    ObjectTypeRow{ObjectType::PlayMarker, "PlayMarker"},
    ObjectTypeRow{ObjectType::GuitarTab, "Guitar Tab"},
    ObjectTypeRow{ObjectType::ChannelPressure, "Channel Pressure"},
    ObjectTypeRow{ObjectType::PitchWheel, "Pitch Wheel"},
    ObjectTypeRow{ObjectType::AfterTouch, "After Touch"},
    ObjectTypeRow{ObjectType::SysEx, "System Exclusive"},
    ObjectTypeRow{ObjectType::Triplet, "Triplet"},
    ObjectTypeRow{ObjectType::Jump, "Jump"},
    ObjectTypeRow{ObjectType::EndMark, "EndMark"},
    ObjectTypeRow{ObjectType::RepeatStart, "Repeat Start"},
    ObjectTypeRow{ObjectType::RepeatEnd, "Repeat End"},
    ObjectTypeRow{ObjectType::DoubleBar, "Double Line"},
    ObjectTypeRow{ObjectType::Region, "Region"},
    ObjectTypeRow{ObjectType::PedalRegion, "Pedal Region"},
    ObjectTypeRow{ObjectType::Crescendo, "Crescendo"},
    ObjectTypeRow{ObjectType::Decrescendo, "Decrescendo"},
    ObjectTypeRow{ObjectType::LowOctave, "Low Octave"},
    ObjectTypeRow{ObjectType::HighOctave, "High Octave"},
    ObjectTypeRow{ObjectType::RepeatRegion, "Repeat Region"},
    ObjectTypeRow{ObjectType::RepeatContinue, "Repeat Continue"},
    ObjectTypeRow{ObjectType::PedalUpRegion, "Pedal Up Region"},
    ObjectTypeRow{ObjectType::Pad, "Pad"},
    ObjectTypeRow{ObjectType::Space, "Space"},
    ObjectTypeRow{ObjectType::Symbol, "Symbol"},
    ObjectTypeRow{ObjectType::Clef, "Clef"},
    ObjectTypeRow{ObjectType::MultiBarRest, "MultiBar Rest"},
    ObjectTypeRow{ObjectType::Rest, "Rest"},
    ObjectTypeRow{ObjectType::OrnamentSymbol, "Ornament"},
    ObjectTypeRow{ObjectType::Song, "Song"},
};
// This equals the text of the real Stave row, so a caller cannot tell from the name whether a type
// was found: code 4 and code 0 both read "Stave".
constexpr std::string_view kUnnamedObjectType = "Stave";

// is_sorted accepts equal neighbours, so this check alone would let a type appear twice; the next
// one rules that out.
static_assert(std::ranges::is_sorted(kObjectTypeNames, std::ranges::less{},
                                     [](const ObjectTypeRow& row) { return row.type; }),
              "object type names are listed by ascending, unique value");
// In a sorted list duplicates lie side by side, so comparing neighbours is enough. A second row
// for a type could never be reached by ObjectTypeName, which stops at the first.
static_assert(std::ranges::adjacent_find(kObjectTypeNames, std::ranges::equal_to{},
                                         [](const ObjectTypeRow& row) { return row.type; }) ==
              kObjectTypeNames.end());

// raised and lowered hold accidental codes, while alteration counts semitones. The codes do not
// run in pitch order: going up from double flat they are 5, 2, 4, 3, 6. Arithmetic on a code
// therefore cannot replace these columns.
struct AccidentalRow {
  std::string_view name;
  AccidentalCode raised;
  AccidentalCode lowered;
  int alteration;
};

// Row i describes accidental code i.
constexpr std::array kAccidentals{
    AccidentalRow{"None", accidental::kNone, accidental::kNone, 0},
    AccidentalRow{"None", accidental::kNone, accidental::kNone, 0},
    AccidentalRow{"Flat", accidental::kNatural, accidental::kDoubleFlat, -1},
    AccidentalRow{"Sharp", accidental::kDoubleSharp, accidental::kNatural, +1},
    AccidentalRow{"Natural", accidental::kSharp, accidental::kFlat, 0},
    AccidentalRow{"DoubleFlat", accidental::kFlat, accidental::kNone, -2},
    AccidentalRow{"DoubleSharp", accidental::kNone, accidental::kSharp, +2},
};
// A separate object, so that AccidentalRowOf can return a reference even for a code that has no
// row.
constexpr AccidentalRow kUnknownAccidental{"None", accidental::kNone, accidental::kNone, 0};

// One row for each code from 0 to 6; a new code after kDoubleSharp needs its own row and a new
// bound here.
static_assert(kAccidentals.size() == accidental::kDoubleSharp + 1);
// Samples two rows to catch a list whose length is right but whose rows have been moved.
static_assert(kAccidentals[accidental::kFlat].alteration == -1 &&
              kAccidentals[accidental::kDoubleSharp].alteration == 2);

// Takes any integer. The range is tested while the code is still signed, because a negative code
// cast to size_t would become a huge index. It is constexpr so that the check below can run at
// compile time.
constexpr const AccidentalRow& AccidentalRowOf(AccidentalCode code) {
  if (code < 0 || code >= static_cast<AccidentalCode>(kAccidentals.size()))
    return kUnknownAccidental;
  return kAccidentals[static_cast<std::size_t>(code)];
}

// Raising and lowering undo each other on the written accidentals, except past the ends.
constexpr bool RaiseAndLowerAreInverse() {
  // Starts at kFlat because kNone and kFromKey are not written accidentals and have no neighbours
  // to step to.
  for (AccidentalCode code = accidental::kFlat; code <= accidental::kDoubleSharp; ++code) {
    const auto& row = AccidentalRowOf(code);
    // For kFlat, raised is kNatural, whose lowered is kFlat again. kNone marks the end of the
    // chain and must be skipped: kDoubleSharp raises to kNone, and lowering kNone does not lead
    // back.
    if (row.raised != accidental::kNone && AccidentalRowOf(row.raised).lowered != code)
      return false;
    // The same test downwards; here kDoubleFlat is the end that is skipped.
    if (row.lowered != accidental::kNone && AccidentalRowOf(row.lowered).raised != code)
      return false;
  }
  return true;
}
// Editing one direction of a pair in kAccidentals without the other stops the build here.
static_assert(RaiseAndLowerAreInverse());

// Holds the last id given out, not the next one. It is atomic because objects may be numbered from
// several threads at once.
std::atomic<std::int32_t> objectIdCounter{0};

}  // namespace

// The order matters where a class code repeats: NoteEnd stands before TempAfterTouch, so a search
// for code 260 finds NoteEnd. className is not a key either, since both rows carry "BaseEndNote".
// When adding a class, raise the array size here and in the header: too many rows fail to compile,
// but too few would leave blank rows at the end.
const std::array<ObjectClassInfo, 41> kObjectClassTable{{
    {"AfterTouch", "aftertouch", ObjectClass::AfterTouch, ListType::None, "Aftertouch"},
    {"NoteEnd", "BaseEndNote", ObjectClass::NoteEnd, ListType::None, "Note End"},
    {"TempAfterTouch", "BaseEndNote", ObjectClass::NoteEnd, ListType::None, "Temp AfterTouch"},
    {"Beam", "Beam", ObjectClass::Beam, ListType::Extras, "Beam"},
    {"ConnectObject", "ConnectObject", ObjectClass::ConnectObject, ListType::None,
     "Connect Object"},
    {"ChannelPressure", "ChannelPressure", ObjectClass::ChannelPressure, ListType::Notes,
     "Channel Pressure"},
    {"Clef", "Clef", ObjectClass::Clef, ListType::KeySigs, "Clef"},
    {"CrescendoRegion", "CrescendoRegion", ObjectClass::CrescendoRegion, ListType::Notes,
     "Crescendo"},
    {"DecrescendoRegion", "DecrescendoRegion", ObjectClass::DecrescendoRegion, ListType::Notes,
     "Descrescendo"},
    {"DoubleBar", "DoubleBar", ObjectClass::DoubleBar, ListType::Globals, "Double Bar"},
    {"EndOfSong", "EndOfSong", ObjectClass::EndOfSong, ListType::Globals, "End of Song"},
    {"Event", "Event", ObjectClass::Event, ListType::Notes, "Event"},
    {"HighOctaveRegion", "HighOctaveRegion", ObjectClass::HighOctaveRegion, ListType::Notes,
     "High Octave"},
    {"KeySig", "KeySig", ObjectClass::KeySig, ListType::KeySigs, "Key Signature"},
    {"LowOctaveRegion", "LowOctaveRegion", ObjectClass::LowOctaveRegion, ListType::Notes,
     "Low Octave"},
    {"Lyric", "Lyric", ObjectClass::Lyric, ListType::Notes, "Lyric"},
    {"PlayMarker", "PlayMarker", ObjectClass::PlayMarker, ListType::PlayMarkers, "Play Marker"},
    {"MultiBarRestRegion", "MultiBarRestRegion", ObjectClass::MultiBarRestRegion, ListType::Notes,
     "Multibar Rest"},
    {"Note", "Note", ObjectClass::Note, ListType::Notes, "Note"},
    {"Ornament", "Ornament", ObjectClass::Ornament, ListType::Notes, "Ornament"},
    {"Pad", "Pad", ObjectClass::Pad, ListType::Globals, "Pad"},
    {"PedalRegion", "PedalRegion", ObjectClass::PedalRegion, ListType::Notes, "Low Pedal"},
    {"PedalUpRegion", "PedalUpRegion", ObjectClass::PedalUpRegion, ListType::Notes, "High Pedal"},
    {"PitchWheel", "PitchWheel", ObjectClass::PitchWheel, ListType::Notes, "Pitch Wheel"},
    {"RepeatStart", "RepeatStart", ObjectClass::RepeatStart, ListType::Globals, "Repeat Start"},
    {"RepeatContinue", "RepeatContinue", ObjectClass::RepeatContinue, ListType::Notes,
     "Repeat Continue"},
    {"RepeatRegion", "RepeatRegion", ObjectClass::RepeatRegion, ListType::Notes, "Repeat"},
    {"RepeatEnd", "RepeatEnd", ObjectClass::RepeatEnd, ListType::Globals, "Repeat End"},
    {"CustomSpace", "CustomSpace", ObjectClass::CustomSpace, ListType::Globals, "Custom Space"},
    {"Slur", "Slur", ObjectClass::Slur, ListType::Extras, "Slur"},
    {"Stave", "Stave", ObjectClass::Stave, ListType::Staves, "Stave"},
    {"Symbol", "Symbol", ObjectClass::Symbol, ListType::Notes, "Symbol"},
    {"SysEx", "SysEx", ObjectClass::SysEx, ListType::Notes, "System Exclusive"},
    {"GuitarTab", "GuitarTab", ObjectClass::GuitarTab, ListType::Notes, "Guitar Tab"},
    {"Tempo", "Tempo", ObjectClass::Tempo, ListType::Globals, "Tempo"},
    {"Text", "Text", ObjectClass::Text, ListType::Text, "Text"},
    {"Tie", "Tie", ObjectClass::Tie, ListType::Extras, "Tie"},
    {"TimeSig", "TimeSig", ObjectClass::TimeSig, ListType::Globals, "Time Signature"},
    {"Track", "track", ObjectClass::Track, ListType::Tracks, "Track"},
    {"Triplet", "Triplet", ObjectClass::Triplet, ListType::Extras, "Triplet"},
    {"Song", "song", ObjectClass::Song, ListType::Song, "Song"},
}};

// The match is exact and case-sensitive, and it is made on cppName: "Track" is found, but "track",
// the className of the same row, gives nullptr. The pointer refers to the constant table, so it
// stays valid and must not be deleted.
const ObjectClassInfo* FindObjectClassInfo(std::string_view cppName) {
  const auto row = std::ranges::find(kObjectClassTable, cppName, &ObjectClassInfo::cppName);
  return row == kObjectClassTable.end() ? nullptr : &*row;
}

// TempAfterTouch cannot be reached this way, as its code belongs first to NoteEnd; use the
// overload taking the name for it.
const ObjectClassInfo* FindObjectClassInfo(ObjectClass objectClass) {
  const auto row = std::ranges::find(kObjectClassTable, objectClass, &ObjectClassInfo::objectClass);
  return row == kObjectClassTable.end() ? nullptr : &*row;
}

// The view refers to a string literal, so callers may keep it without copying.
std::string_view ObjectTypeName(ObjectType type) {
  const auto row = std::ranges::find(kObjectTypeNames, type, &ObjectTypeRow::type);
  return row == kObjectTypeNames.end() ? kUnnamedObjectType : row->name;
}

std::string_view AccidentalName(AccidentalCode code) { return AccidentalRowOf(code).name; }

// Only written accidentals move: kFlat goes to kNatural, then kSharp, then kDoubleSharp, then
// kNone. kNone and kFromKey both give kNone, not a sharp.
AccidentalCode RaiseAccidental(AccidentalCode code) { return AccidentalRowOf(code).raised; }

// Once a step has run past either end, the opposite step does not bring the accidental back,
// because kNone stays kNone in both directions.
AccidentalCode LowerAccidental(AccidentalCode code) { return AccidentalRowOf(code).lowered; }

// For kFromKey this is 0 as well, so the effect of the key signature has to be added by the
// caller.
int AccidentalAlteration(AccidentalCode code) { return AccidentalRowOf(code).alteration; }

// fetch_add returns the value before the addition, so the added 1 gives this call's own id.
// Reading the counter again instead could pick up an id that another thread has just taken.
ObjectId NewObjectId() { return static_cast<ObjectId>(objectIdCounter.fetch_add(1) + 1); }

// A snapshot only: another thread may take further ids before the caller uses it, so it must not
// serve to predict the next id.
ObjectId CurrentObjectId() { return static_cast<ObjectId>(objectIdCounter.load()); }

}  // namespace qv
