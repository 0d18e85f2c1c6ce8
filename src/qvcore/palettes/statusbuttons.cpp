/*
 * Keeps the status buttons and their mode topics in two constant tables and hands them out as
 * spans over static storage.
 */
#include "qvcore/palettes/statusbuttons.h"

#include <array>

#include "qvcore/foundation/commandids.h"

namespace qv {

namespace {

// x restarts at 0 for the page buttons, whose real place depends on the client width.
constexpr std::array kStatusButtons{
    StatusButton{kPlayNoteButton, 0, 2025, 2026, 64, cmd::TogglePlayNoteWhenDragging},
    StatusButton{kSnapButton, 30, 2248, 2249, 65, cmd::ToggleSnap},
    StatusButton{kDivisionsMatchNoteButton, 60, 2093, 2094, 66, cmd::ToggleDivisionsMatchNote},
    StatusButton{kShowHandlesButton, 90, 2055, 2056, 67, cmd::ToggleShowHandles},
    StatusButton{kPreviousPageButton, 0, 2189, 0, 62, cmd::PreviousPage},
    StatusButton{kNextPageButton, 30, 2105, 0, 63, cmd::NextPage},
};

// Joined to the table above by button id, not by position: the rows are in another order.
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
