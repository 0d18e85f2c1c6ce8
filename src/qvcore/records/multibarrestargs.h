#pragma once
// What the "Multi-bar Rest" dialog edits: the number of bars to show.

namespace qv::records {

struct MultiBarRestArgs {
  int numberToShow = 0;

  bool operator==(const MultiBarRestArgs&) const = default;
};

}  // namespace qv::records
