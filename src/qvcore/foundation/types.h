#pragma once
// Integer quantities that cross every subsystem. Their text form is the plain decimal integer.

#include <cstdint>

namespace qv {

// A tick position or duration; a crotchet is Limits.CrotchetDuration ticks (default 240).
// -1 means "no tick".
using Tick = std::int32_t;
inline constexpr Tick kNoTick = -1;
// The last tick a position can take.
inline constexpr Tick kMaxTick = INT32_MAX;

// A bar number, counted from 0 in storage.
using Bar = std::int32_t;
inline constexpr Bar kMaxBar = INT32_MAX;

// Where an object files in an ordered list of the song: for a music object 200 x tick + pitch +
// 300, wide enough for every tick and pitch.
using OrderKey = std::int64_t;

// The id of a stored model object; 0 means no id yet (see NewObjectId).
using ObjectId = std::uint64_t;
inline constexpr ObjectId kNoObjectId = 0;

}  // namespace qv
