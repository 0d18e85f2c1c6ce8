#pragma once
// The engine's own picture of a page as the page window shows it: the file read into a real
// context without windows, its page laid out and drawn for the screen at a zoom of 100%,
// scrolled to the top, into an image the size of the window's client area.

#include <cstddef>
#include <filesystem>
#include <optional>

#include "qvcore/foundation/types.h"
#include "support/session/framebuttons.h"
#include "support/session/screenimage.h"

namespace qv {
class IQVContext;
}

namespace qv::test {

// Lays songs out on the page a started program uses: A4 with 25 mm margins.
void UseProgramPage(IQVContext& context);

// Where the page window at 100%, scrolled to the top, shows a tick of the file on a stave (the
// first unless another is named by its index) at a stave position (35 the middle line), in the
// window's pixels; nothing when no system of the first page holds the tick or the file has no
// such stave. Throws std::runtime_error when the file cannot be read.
[[nodiscard]] std::optional<ScreenPoint> PlaceOnScreen(const std::filesystem::path& file, int width,
                                                       int height, int dpi, Tick tick,
                                                       int stavePosition,
                                                       std::size_t staveIndex = 0);

// Throws std::runtime_error when the file cannot be read.
[[nodiscard]] Image RenderScreenPage(const std::filesystem::path& file, int width, int height,
                                     int dpi);

}  // namespace qv::test
