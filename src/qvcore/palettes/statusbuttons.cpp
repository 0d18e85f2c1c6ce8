#include "qvcore/palettes/statusbuttons.h"

#include <array>

namespace qv {

namespace {

constexpr std::array kStatusButtons{
    StatusButton{kPlayNoteButton, 0, 2025, 2026, 64, 32775},
    StatusButton{kSnapButton, 30, 2248, 2249, 65, 32776},
    StatusButton{kDivisionsMatchNoteButton, 60, 2093, 2094, 66, 32774},
    StatusButton{kShowHandlesButton, 90, 2055, 2056, 67, 32773},
    StatusButton{kPreviousPageButton, 0, 2189, 0, 62, 6074},
    StatusButton{kNextPageButton, 30, 2105, 0, 63, 6075},
};

constexpr std::array<std::pair<const char*, int>, 4> kStatusModeTopics{{
    {"Context.Snap", kSnapButton},
    {"Context.DivisionsMatchNote", kDivisionsMatchNoteButton},
    {"Context.PlayNoteWhenDragging", kPlayNoteButton},
    {"Context.ShowHandles", kShowHandlesButton},
}};

}  // namespace

std::span<const StatusButton> StatusButtons() { return kStatusButtons; }

std::span<const std::pair<const char*, int>> StatusModeTopics() { return kStatusModeTopics; }

}  // namespace qv
