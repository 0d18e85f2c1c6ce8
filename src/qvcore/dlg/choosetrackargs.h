#pragma once
// The "Select Track" dialog's record: the track names in list order and the chosen one.

#include <string>
#include <vector>

namespace qv::dlg {

struct ChooseTrackArgs {
  std::vector<std::string> names;
  int selection = 0;  // index into names
};

}  // namespace qv::dlg
