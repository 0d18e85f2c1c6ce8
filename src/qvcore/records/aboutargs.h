#pragma once
// The texts of the "About Quavermint Solo" box, each shown in its own line.

#include <string>

namespace qv::records {

struct AboutArgs {
  std::string buildLine;       // "Build No 192"
  std::string appVersionLine;  // "app version Linux 64 bit Release"
  std::string systemLine;      // "windows version <operating system> 64 bit"
  std::string buildLabel;      // beside the product name; empty for a release build

  bool operator==(const AboutArgs&) const = default;
};

}  // namespace qv::records
