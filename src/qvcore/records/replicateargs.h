#pragma once
// The "Replicate" dialog's record: the distance between copies and their count.

namespace qv::records {

struct ReplicateArgs {
  int bars = 0;
  int beats = 0;
  int count = 0;
};

}  // namespace qv::records
