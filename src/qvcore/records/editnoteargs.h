#pragma once
// What the Edit Note dialog hands to the note it edits.

#include <cstdint>
#include <string>

#include "qvcore/records/combodata.h"

namespace qv::records {

struct EditNoteArgs {
  std::string position;  // bar:beat:tick, one-based
  int playTickOffset = 0;
  int playDurationOffset = 0;
  double xAdjust = 0.0;  // in the units shown in the dialogs
  std::string channel;   // "[Use Channel from Layer]" or a number
  std::string trackName;
  std::string staveName;
  // The note's own fields.
  std::uint16_t velocity = 0;
  int midiPitch = 60;
  std::string duration;  // a duration name, a number of ticks, or "+n" / "-n"
  std::uint16_t patch = 65535;
  int octave = 4;
  std::string noteName;     // "C" .. "B"
  int accidentalIndex = 0;  // None, Sharp, Flat, Natural, Double Sharp, Double Flat
  std::string accentName;
  std::string afterTouch;  // "tick:pressure" pairs in hexadecimal
  bool stemDown = false;
  bool headFlipped = false;
  bool drumHead = false;
  bool graceNote = false;
  bool tripletNote = false;
  bool hideTail = false;
  bool detachBeam = false;
  bool selectAttached = false;
  // The dialog's lists; after OK the opener reads the texts above from their selections.
  ComboData durations;  // duration names; a number of ticks may be typed instead
  ComboData patches;
  ComboData tracks;
  ComboData staves;
  ComboData notes;  // note letters C..B
  ComboData drums;  // one drum name per MIDI number
  ComboData accents;
  ComboData channels;
  ComboData octaves;  // scientific octave numbers: octave 4 holds middle C

  bool operator==(const EditNoteArgs&) const = default;
};

}  // namespace qv::records
