#pragma once
// The note-head width follows the line gap: 1.3 gaps, cut to whole pixels.

#include "qvcore/services/iqvcontext.h"

namespace qv {

inline constexpr double kHeadWidthPerLineGap = 1.3;

inline void FitHeadWidthToLineGap(IQVContext& context) {
  context.SetHeadWidth(static_cast<int>(context.GetLineGap() * kHeadWidthPerLineGap));
}

}  // namespace qv
