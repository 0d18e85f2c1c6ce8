#pragma once
// The "Transpose" dialog's record.

#include <functional>
#include <optional>
#include <string>

#include "qvcore/records/combodata.h"

namespace qv::records {

struct TransposeArgs {
  int octaves = 0;
  int semitones = 0;
  int method = 0;  // 0 "Chromatic", 1 "Scalar/Diatonic"
  ComboData keySignature;
  bool transposeKeySignatures = false;
  int accidentals = 0;  // 0 "Sharp", 1 "Flat"
};

// Why the choices may not be applied to the selection, in the program's words; nothing when
// they may.
using TransposeCheck = std::function<std::optional<std::string>(const TransposeArgs& args)>;

}  // namespace qv::records
