#pragma once
// The auto-layout dialog's choices (keys "Dialogs.AutoLayout.*"); the job only reads them.

#include <cstdint>
#include <string>

namespace qv::dlg {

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
};

}  // namespace qv::dlg
