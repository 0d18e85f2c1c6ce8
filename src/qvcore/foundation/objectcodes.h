#pragma once
// The codes every stored model object tells about itself (object type, object class, list
// type), the notification action codes, the accidental codes and the process-wide id counter.

#include <array>
#include <cstdint>
#include <string_view>

#include "qvcore/foundation/types.h"

namespace qv {

// The kind of score symbol; a per-object value. Values outside the list are legal and are
// named "Stave". No kind uses 4, 23..29, 35..39, 49, 51..59 or 61..69.
enum class ObjectType : std::int32_t {
  Stave = 0,
  KeySig = 1,
  TimeSig = 2,
  EndNote = 3,
  Tempo = 5,
  Event = 6,
  Tie = 7,
  Slur = 8,
  Beam = 9,
  Static = 10,
  Text = 11,
  Lyric = 12,
  Track = 13,
  Ornament = 14,
  Note = 15,
  PlayMarker = 16,
  GuitarTab = 17,
  ChannelPressure = 18,
  PitchWheel = 19,
  AfterTouch = 20,
  SysEx = 21,
  Triplet = 22,
  Jump = 30,
  EndMark = 31,
  RepeatStart = 32,
  RepeatEnd = 33,
  DoubleBar = 34,
  Region = 40,
  PedalRegion = 41,
  Crescendo = 42,
  Decrescendo = 43,
  LowOctave = 44,
  HighOctave = 45,
  RepeatRegion = 46,
  RepeatContinue = 47,
  PedalUpRegion = 48,
  Pad = 50,
  Space = 60,
  Symbol = 70,
  Clef = 71,
  MultiBarRest = 72,
  ConnectObject = 73,  // the score reader's placeholder; has no name of its own
  Rest = 74,
  OrnamentSymbol = 75,  // a second ornament code, also named "Ornament"
  Song = 76,
};

// Ties, slurs, beams and tuplets: the kinds that join notes rather than stand on their own.
[[nodiscard]] constexpr bool IsConnectorType(std::int32_t type) {
  return type == static_cast<std::int32_t>(ObjectType::Tie) ||
         type == static_cast<std::int32_t>(ObjectType::Slur) ||
         type == static_cast<std::int32_t>(ObjectType::Beam) ||
         type == static_cast<std::int32_t>(ObjectType::Triplet);
}

// One code per concrete class; abstract bases have none.
enum class ObjectClass : std::int32_t {
  AfterTouch = 257,
  NoteEnd = 260,  // also the MIDI reader's pending after-touch
  Beam = 262,
  ConnectObject = 264,
  ChannelPressure = 270,
  Clef = 271,
  CrescendoRegion = 272,
  DecrescendoRegion = 273,
  DoubleBar = 276,
  EndOfSong = 277,
  Event = 278,
  HighOctaveRegion = 284,
  KeySig = 286,
  LowOctaveRegion = 289,
  Lyric = 290,
  PlayMarker = 292,
  MultiBarRestRegion = 294,
  Note = 299,
  Ornament = 304,
  Pad = 306,
  PedalRegion = 307,
  PedalUpRegion = 308,
  PitchWheel = 309,
  RepeatStart = 313,
  RepeatContinue = 314,
  RepeatRegion = 315,
  RepeatEnd = 316,
  CustomSpace = 322,
  Slur = 325,
  Stave = 329,
  Symbol = 331,
  SysEx = 333,
  GuitarTab = 334,
  Tempo = 335,
  Text = 336,
  Tie = 338,
  TimeSig = 340,
  Track = 341,
  Triplet = 343,
  Song = 351,
};

// Which song list holds an object.
enum class ListType : std::int32_t {
  None = 0,     // after-touch points, pending note ends, reader placeholders
  Notes = 1,    // notelist; also the default of every music object
  Extras = 2,   // extraslist: beams, ties, slurs, tuplets
  KeySigs = 3,  // keySiglist: key signatures and clefs
  Globals = 4,  // globalslist: time signatures, tempi, jumps, pads, custom spaces
  Text = 5,     // textlist
  Staves = 6,
  Tracks = 7,
  PlayMarkers = 8,
  Song = 9,
};

// The action of an object notification.
enum class ActionType : std::int32_t {
  Added = 0,
  Deleted = 1,
  Changed = 2,
  Selected = 3,
  SelectionReplaced = 4,
  Deselected = 5,
  SelectionCleared = 6,  // announced once, with no object, when the whole selection is dropped
};

// What a concrete class answers about itself: its codes and its two texts. The type name is
// the text of undo operation names such as "Add {}".
struct ObjectClassInfo {
  std::string_view cppName;  // the class's own name in code: "Beam", "TempAfterTouch"
  std::string_view className;
  ObjectClass objectClass;
  ListType listType;
  std::string_view typeName;
};

// One row per concrete class, ordered by class code. Two classes share code 260.
extern const std::array<ObjectClassInfo, 41> kObjectClassTable;

// The row of a class by its name in code; nullptr for an unknown name.
[[nodiscard]] const ObjectClassInfo* FindObjectClassInfo(std::string_view cppName);
// The first row with the class code; nullptr for a code no class carries.
[[nodiscard]] const ObjectClassInfo* FindObjectClassInfo(ObjectClass objectClass);

// The display name of an object type; values not in the table give "Stave".
[[nodiscard]] std::string_view ObjectTypeName(ObjectType type);

// Accidental codes: the accidental of a music object and the second member of a note pitch.
// kFromKey means no written accidental: the MIDI pitch follows the key signature in force.
// Every other code ignores the key; kNone and kNatural both leave the step unaltered.
using AccidentalCode = std::int32_t;
namespace accidental {
inline constexpr AccidentalCode kNone = 0;
inline constexpr AccidentalCode kFromKey = 1;
inline constexpr AccidentalCode kFlat = 2;
inline constexpr AccidentalCode kSharp = 3;
inline constexpr AccidentalCode kNatural = 4;
inline constexpr AccidentalCode kDoubleFlat = 5;
inline constexpr AccidentalCode kDoubleSharp = 6;
}  // namespace accidental

// "None", "Flat", "Sharp", "Natural", "DoubleFlat", "DoubleSharp"; unknown codes give "None".
[[nodiscard]] std::string_view AccidentalName(AccidentalCode code);
// The code one semitone higher or lower; raising a double sharp or lowering a double flat
// (and any unknown code) gives kNone.
[[nodiscard]] AccidentalCode RaiseAccidental(AccidentalCode code);
[[nodiscard]] AccidentalCode LowerAccidental(AccidentalCode code);
// Semitones the accidental alters a plain scale step by (-2..+2); unknown codes give 0.
[[nodiscard]] int AccidentalAlteration(AccidentalCode code);

// Hands out the next object id from one process-wide counter that starts at 0, so the first
// id is 1. The counter is never reset or raised. Any thread.
[[nodiscard]] ObjectId NewObjectId();
// The last id handed out (0 before the first).
[[nodiscard]] ObjectId CurrentObjectId();

}  // namespace qv
