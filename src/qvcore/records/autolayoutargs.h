#pragma once
// The auto-layout dialog's choices (keys "Dialogs.AutoLayout.*"); the job only reads them.
// The opener loads the record, puts the note-duration names into `resolutions` with
// `Resolution` chosen, and saves the record after OK.

#include <cstdint>
#include <string>

#include "qvcore/records/combodata.h"

namespace qv {
class IConfig;
}  // namespace qv

namespace qv::records {

struct AutoLayoutArgs {
  bool ConcatenateNotes = true;
  bool AudioQuantise = false;
  bool VisualQuantise = true;
  bool AutoResolution = true;
  std::string Resolution;            // a note-duration name; unknown names give resolution 0
  std::int32_t DotsOrTiesIndex = 0;  // 0 prefer dotted notes, 1 prefer tied notes
  std::int32_t StaccatoIndex = 0;    // 0 none, 1 mild, 2 heavy
  bool AutoSplit = true;
  bool AutoRest = true;
  bool AutoOrient = true;
  bool AutoFlip = true;
  bool AutoAccident = true;
  bool AutoBeam = true;
  ComboData resolutions;  // the names the dialog offers; not stored

  // Reads the thirteen keys; a missing key or a value of another kind keeps the field.
  void Load(const IConfig& config);
  // Writes the thirteen keys in field order.
  void Save(IConfig& config) const;
};

}  // namespace qv::records
