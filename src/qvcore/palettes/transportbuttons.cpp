/*
 * Keeps the transport buttons in a constant table and hands it out as a span over static storage.
 */
#include "qvcore/palettes/transportbuttons.h"

#include <array>

#include "qvcore/palettes/playwindowcontroller.h"

namespace qv {

namespace {

// The rows stand in creation order, so moving one changes the bar.
constexpr std::array kTransportButtons{
    TransportButton{kRewindButton, 2239, 0, "Rewind"},
    TransportButton{kPlayButton, 2185, 2186, "Play"},
    TransportButton{kPauseButton, 2179, 2180, "Pause"},
    TransportButton{kStopButton, 2252, 0, "Stop"},
    TransportButton{kRecordButton, 2195, 2196, "Record"},
};

}  // namespace

std::span<const TransportButton> TransportButtons() { return kTransportButtons; }

}  // namespace qv
