#include "qvcore/frame/frameflags.h"

#include <stdexcept>

#include "qvcore/context/iqvcontext.h"

namespace qv {

ControlFlags& FrameFlags(const IQVContext& context) {
  ControlFlags* flags = context.GetControlFlags();
  if (flags == nullptr) throw std::logic_error("the main window needs the control flags");
  return *flags;
}

}  // namespace qv
