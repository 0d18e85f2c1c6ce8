#pragma once
// The record of the list dialogs (Configuration, Song Statistics): text lines shown one a row,
// in order, none selected; empty lines separate groups.

#include <string>
#include <vector>

namespace qv::records {

struct ListBoxArgs {
  std::vector<std::string> lines;
};

}  // namespace qv::records
