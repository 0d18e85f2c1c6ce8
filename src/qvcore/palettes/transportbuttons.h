#pragma once
// The player bar's five transport buttons as data, left to right: rewind, play, pause, stop
// and record, each 36 by 26 at x advancing by 35 so that neighbours overlap by one pixel.

#include <cstdint>
#include <span>

namespace qv {

struct TransportButton {
  int id = 0;
  std::uint16_t bitmapId = 0;
  std::uint16_t pressedBitmapId = 0;  // 0: none
  const char* tooltip = "";           // the menu text of the same command
};

inline constexpr int kTransportButtonStep = 35;
inline constexpr int kTransportButtonWidth = 36;
inline constexpr int kTransportButtonHeight = 26;

// In creation order.
[[nodiscard]] std::span<const TransportButton> TransportButtons();

}  // namespace qv
