#pragma once
// The record of the "Insert region" and "Delete region" dialogs: the length as bar:beat:tick
// (or a number of ticks followed by "T") and the staves it applies to.

#include <string>

namespace qv::records {

struct RegionArgs {
  std::string bars;
  int staves = 0;  // 0 "Current Stave", 1 "All Staves"
};

using InsertArgs = RegionArgs;
using DeleteArgs = RegionArgs;

}  // namespace qv::records
