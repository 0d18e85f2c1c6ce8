#pragma once
// What the "Edit Tempo" dialog edits: the position and crotchets per minute.

#include <string>

namespace qv::records {

struct TempoArgs {
  std::string position;
  int tempo = 0;

  bool operator==(const TempoArgs&) const = default;
};

}  // namespace qv::records
