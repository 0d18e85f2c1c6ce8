/*
 * Hands out the context's control flags, writable even through a const context.
 */
#include "qvcore/frame/frameflags.h"

#include "qvcore/context/iqvcontext.h"

namespace qv {

ControlFlags& FrameFlags(const IQVContext& context) { return context.GetControlFlags(); }

}  // namespace qv
