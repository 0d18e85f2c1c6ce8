#pragma once
// The warning box's record: its text and the user's "don't show again" choice.

#include <string>

namespace qv::records {

struct WarningArgs {
  std::string text;
  bool dontShowAgain = false;

  bool operator==(const WarningArgs&) const = default;
};

}  // namespace qv::records
