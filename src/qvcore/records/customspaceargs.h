#pragma once
// What the "Custom Space" dialog edits: the factor, whether it is relative to the global
// width, what it applies to, the bar and the stave ("[all]" for every stave).

#include <string>

#include "qvcore/records/combodata.h"

namespace qv::records {

struct CustomSpaceArgs {
  int factor = 0;
  bool relative = false;
  int appliesTo = 0;  // 0 end of bar, 1 end of line, 2 end of score
  std::string position;
  ComboData staves;

  bool operator==(const CustomSpaceArgs&) const = default;
};

}  // namespace qv::records
