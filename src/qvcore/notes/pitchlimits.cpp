/*
 * Keeps the two bounds in separate atomics, each stored and loaded on its own.
 */
#include "qvcore/notes/pitchlimits.h"

#include <atomic>

namespace qv {
namespace {

std::atomic<std::int32_t> lowestPitch{PitchLimits::kInitialLowest};
std::atomic<std::int32_t> highestPitch{PitchLimits::kInitialHighest};

}  // namespace

void PitchLimits::Set(std::int32_t lowest, std::int32_t highest) {
  lowestPitch = lowest;
  highestPitch = highest;
}

std::int32_t PitchLimits::Lowest() { return lowestPitch; }
std::int32_t PitchLimits::Highest() { return highestPitch; }

// Both ends count as inside: with 1 and 180, pitch 180 passes and 181 does not.
bool PitchLimits::Contains(std::int32_t pitch) { return pitch >= Lowest() && pitch <= Highest(); }

}  // namespace qv
