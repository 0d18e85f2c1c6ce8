#pragma once
// The Select Track dialog's record.

#include "qvcore/records/combodata.h"

namespace qv::records {

struct ChooseTrackArgs {
  ComboData tracks;

  bool operator==(const ChooseTrackArgs&) const = default;
};

}  // namespace qv::records
