#pragma once
// The Edit Accidental dialog's record.

#include <string>

namespace qv::records {

struct AccidentArgs {
  double offset = 0.0;  // horizontal offset of the accidental, in `units`
  bool showAccidental = true;
  std::string units;  // the name of the active unit, shown beside the offset

  bool operator==(const AccidentArgs&) const = default;
};

}  // namespace qv::records
