#pragma once
// The Edit Text dialog's record. Positions stay text; the opener reads them.

#include <string>

#include "qvcore/records/combodata.h"

namespace qv::records {

struct TextArgs {
  ComboData tracks;
  std::string text;
  std::string horizontal;
  std::string vertical;
  int placement = 0;  // 0 page, 1 all pages, 2 odd, 3 even, 4 all pages except the first
  int page = 1;       // for placement 0
  int alignment = 0;  // 0 left, 1 centre, 2 right

  bool operator==(const TextArgs&) const = default;
};

}  // namespace qv::records
