#pragma once
// The stave palette's seven bit buttons as data: one row under the list at x = 36 i, each
// 36 by 26 with ids from 2400 up; button i inserts a stave of kind i. No pressed pictures.

#include <array>
#include <cstdint>

namespace qv {

inline constexpr int kStaveButtonFirst = 2400;
inline constexpr int kStaveButtonTop = 118;
inline constexpr std::array<std::uint16_t, 7> kStaveButtonBitmaps{2267, 2015, 2012, 2255,
                                                                  3007, 2318, 2319};

}  // namespace qv
