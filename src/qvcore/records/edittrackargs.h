#pragma once
// The Edit Track dialog's record. The statistics are shown only.

#include <optional>
#include <string>

#include "qvcore/records/combodata.h"

namespace qv::records {

struct EditTrackArgs {
  std::string title;
  ComboData instruments;  // patch names, item index = patch number from 0
  bool visible = false;
  bool editable = false;
  bool printable = false;
  bool selected = false;
  std::optional<bool> selectAllNotes;
  int channel = 0;
  int patch = 0;  // as the user counts patches (from 1 with one-based patches)
  int pitchOffset = 0;
  int velocity = 0;
  std::string noteCount;
  std::string beamCount;
  std::string tieCount;
  std::string slurCount;

  bool operator==(const EditTrackArgs&) const = default;
};

}  // namespace qv::records
