#pragma once
// The Select Track dialog's record.

#include "qvcore/records/combodata.h"

namespace qv::dlg {

struct ChooseTrackArgs {
  ComboData tracks;

  bool operator==(const ChooseTrackArgs&) const = default;
};

}  // namespace qv::dlg
