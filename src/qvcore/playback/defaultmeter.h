#pragma once
// The meter playback counts bars in where the song has no time signature: the control flags'
// default time signature, common time while the flags are not read.

#include "qvcore/context/iqvcontext.h"
#include "qvcore/foundation/controlflags.h"

namespace qv::play {

struct DefaultMeter {
  int numerator = 4;
  int denominator = 4;
};

[[nodiscard]] inline DefaultMeter DefaultMeterOf(const IQVContext* context) {
  const ControlFlags* flags = context != nullptr ? context->GetControlFlags() : nullptr;
  if (flags == nullptr) return {};
  return {flags->defaultNumerator, flags->defaultDenominator};
}

}  // namespace qv::play
