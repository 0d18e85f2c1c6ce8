#pragma once
// The last values of the Edit Selected Notes dialog, kept by the context for the rest of the
// run. An unset optional bool shows its box in the third (indeterminate) state.

#include <optional>
#include <string>

namespace qv::records {

struct EditSelectedSettings {
  std::string beatValue;
  bool detachBeam = false;
  std::string velocity;
  std::string channel;
  std::string octave;
  std::string midiPitch = "60";
  int accidentIndex = 0;  // None, Sharp, Flat, Natural, Double Sharp, Double Flat
  bool selectAttached = false;
  std::optional<bool> isStemDown;
  std::optional<bool> isHeadFlipped;
  bool isAccent = false;
  std::optional<bool> isDrumNote;
  std::optional<bool> isTriplet;
  std::optional<bool> isGraceNote;
  std::string track;
  bool trackHasChanged = false;  // the "Track" text differs from the one stored before
  std::string stave;
  bool staveHasChanged = false;  // the "Stave" text differs from the one stored before
  std::string patch;
  std::string pitch;
  std::string type;
  std::string accent;
  std::string horizontalOffset;
  std::string playStartOffset;
  std::string durationOffset;

  bool operator==(const EditSelectedSettings&) const = default;
};

}  // namespace qv::records
