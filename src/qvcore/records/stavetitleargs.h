#pragma once
// The Stave Titles dialog's record.

#include <string>

#include "qvcore/foundation/logfont.h"

namespace qv::records {

struct StaveTitleArgs {
  std::string title;
  int titlePosition = 0;  // 0 above, 1 below, 2 left, 3 disable
  LogFont font;
  bool displayOnAllPages = false;
  int shortTitleLength = 0;  // characters shown after the first page, 0..50

  bool operator==(const StaveTitleArgs&) const = default;
};

}  // namespace qv::records
