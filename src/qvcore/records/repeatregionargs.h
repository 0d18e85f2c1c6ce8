#pragma once
// What the "Repeat Region" dialog edits: the number shown over the region, 0 ("None") to 4.

namespace qv::records {

struct RepeatRegionArgs {
  int numberChoice = 1;

  bool operator==(const RepeatRegionArgs&) const = default;
};

}  // namespace qv::records
