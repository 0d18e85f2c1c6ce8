#pragma once
// The Display Preferences dialog's record: line thicknesses and spaces, drawing switches and
// the song's bar numbering, in the dialog's order.

#include <optional>
#include <string>

namespace qv::records {

struct DisplayPreferencesArgs {
  int barLineThickness = 0;
  int staveLineThickness = 0;
  int ledgerLineThickness = 0;
  int stemLineThickness = 0;
  int barStartBufferSpace = 0;
  int barEndBufferSpace = 0;
  int defaultBeamExtension = 0;
  int minBeamExtension = 0;
  int maxBeamExtension = 0;
  int curvePrecision = 0;
  int minimumRegionSpan = 0;
  bool showMidiEvents = false;
  bool layoutMarks = false;
  bool squareTriplets = false;
  bool cancelKeySignatures = false;
  bool useOldFonts = false;
  int startBarNumber = 0;
  int numberFromBar = 0;
  int barNumberType = 0;  // 0 None, 1 All, 2 First, 3 Every n-th bar, 4 Custom text
  int barNumberInterval = 2;
  std::string customBarNumbers;
  int midiEventsChoice = 0;  // 0 all, 1 a single event number
  int singleMidiEvent = 0;
  std::optional<bool> tabMatrix;  // three-state box: empty leaves it unset

  bool operator==(const DisplayPreferencesArgs&) const = default;
};

}  // namespace qv::records
