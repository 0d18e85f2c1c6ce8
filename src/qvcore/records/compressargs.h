#pragma once
// The "Compress/Expand" dialog's choices.

#include <functional>
#include <optional>
#include <string>

namespace qv::records {

struct CompressArgs {
  int beatPercent = 100;
  int pitchPercent = 100;
  bool adjustStartBeat = true;
  bool adjustLength = true;
  bool adjustPitch = true;
};

// Why the choices may not be applied to the selection, in the program's words; nothing when
// they may.
using CompressCheck = std::function<std::optional<std::string>(const CompressArgs& args)>;

}  // namespace qv::records
