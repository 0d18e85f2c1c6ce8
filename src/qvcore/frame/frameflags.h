#pragma once
// The control flags as the main window, its windows and its commands reach them.

namespace qv {

class ControlFlags;
class IQVContext;

[[nodiscard]] ControlFlags& FrameFlags(const IQVContext& context);

}  // namespace qv
