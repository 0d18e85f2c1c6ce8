#pragma once
// The Edit Ornament dialog's record, also used for rests and free symbols.

#include <string>

#include "qvcore/records/combodata.h"

namespace qv::records {

struct OrnamentArgs {
  ComboData staves;
  ComboData tracks;
  std::string xOffset;  // in `units`
  std::string units;

  bool operator==(const OrnamentArgs&) const = default;
};

}  // namespace qv::records
