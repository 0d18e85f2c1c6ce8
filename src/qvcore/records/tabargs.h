#pragma once
// The Edit Guitar Tab dialog's record. The font belongs to the opener; "Font..." edits it
// in place.

#include <string>

#include "qvcore/foundation/logfont.h"
#include "qvcore/records/combodata.h"

namespace qv::records {

struct TabArgs {
  ComboData tracks;
  ComboData tabNames;  // the guitar-tab definitions
  std::string beat;
  int position = 0;
  bool showName = false;
  bool showMatrix = false;
  LogFont* fontRef = nullptr;  // not owned

  bool operator==(const TabArgs&) const = default;
};

}  // namespace qv::records
