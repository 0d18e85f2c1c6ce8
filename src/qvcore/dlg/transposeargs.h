#pragma once
// The "Transpose" dialog's record.

#include "qvcore/dlg/combodata.h"

namespace qv::dlg {

struct TransposeArgs {
  int octaves = 0;
  int semitones = 0;
  int method = 0;  // 0 "Chromatic", 1 "Scalar/Diatonic"
  ComboData keySignature;
  bool transposeKeySignatures = false;
  int accidentals = 0;  // 0 "Sharp", 1 "Flat"
};

}  // namespace qv::dlg
