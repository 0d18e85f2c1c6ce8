#pragma once
// What the Edit Note dialog hands to the note it edits.

#include <string>

namespace qv::dlg {

struct EditNoteArgs {
  std::string position;       // bar:beat:tick, one-based
  int playTickOffset = 0;
  int playDurationOffset = 0;
  double xAdjust = 0.0;       // in the units shown in the dialogs
  std::string channel;        // "[Use Channel from Layer]" or a number
  std::string trackName;
  std::string staveName;
};

}  // namespace qv::dlg
