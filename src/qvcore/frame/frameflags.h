#pragma once
// The control flags as the main window, its windows and its commands reach them. The frame is
// made after the configuration was loaded, so there the context always has them; a context
// without them is a fault of the caller.

namespace qv {

class ControlFlags;
class IQVContext;

// Throws std::logic_error when the context has no control flags.
[[nodiscard]] ControlFlags& FrameFlags(const IQVContext& context);

}  // namespace qv
