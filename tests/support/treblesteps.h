#pragma once
// Steps of the treble stave as the model counts them: middle C is 35, one step a line or space.

namespace qv::test::treble {

inline constexpr int kC4 = 35;
inline constexpr int kD4 = 36;
inline constexpr int kE4 = 37;
inline constexpr int kF4 = 38;
inline constexpr int kG4 = 39;
inline constexpr int kA4 = 40;
inline constexpr int kB4 = 41;
inline constexpr int kC5 = 42;
inline constexpr int kD5 = 43;
inline constexpr int kE5 = 44;
inline constexpr int kF5 = 45;
inline constexpr int kG5 = 46;
inline constexpr int kA5 = 47;
inline constexpr int kB5 = 48;

}  // namespace qv::test::treble
