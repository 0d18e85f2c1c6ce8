#pragma once
// The Go To dialog's record: "p" or "b" and digits typed; on OK the digits and whether they
// name a page or a bar.

#include <string>

namespace qv::records {

struct GotoArgs {
  std::string text;
  bool isPage = false;  // clear for a bar
};

}  // namespace qv::records
