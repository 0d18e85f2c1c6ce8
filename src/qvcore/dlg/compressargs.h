#pragma once
// The "Compress/Expand" dialog's choices.

namespace qv::data {

struct CompressArgs {
  int beatPercent = 100;
  int pitchPercent = 100;
  bool adjustStartBeat = true;
  bool adjustLength = true;
  bool adjustPitch = true;
};

}  // namespace qv::data
