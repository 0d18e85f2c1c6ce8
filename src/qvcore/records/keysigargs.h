#pragma once
// The Edit Key Signature dialog's record.

#include "qvcore/records/combodata.h"

namespace qv::records {

struct KeySigArgs {
  ComboData keys;    // key names, one per key
  ComboData staves;  // stave names
  int playStartOffset = 0;

  bool operator==(const KeySigArgs&) const = default;
};

}  // namespace qv::records
