#pragma once
// The Marker Position dialog's record: the play marker's bar:beat:tick text.

#include <string>

namespace qv::records {

struct MarkerArgs {
  std::string beat;

  bool operator==(const MarkerArgs&) const = default;
};

}  // namespace qv::records
