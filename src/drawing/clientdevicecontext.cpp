/*
 * Pairs the window's GetDC with its ReleaseDC.
 */
#include "drawing/clientdevicecontext.h"

namespace qv::graphics::win {

ClientDeviceContext::ClientDeviceContext(gdi::IClientWindow* window)
    : BaseDeviceContext(window != nullptr ? window->GetDC() : nullptr), window_(window) {}

ClientDeviceContext::~ClientDeviceContext() {
  // The base destructor restores too, but it runs after ReleaseDC, which is too late.
  Restore();
  if (window_ != nullptr && GetDC() != nullptr) window_->ReleaseDC(GetDC());
}

}  // namespace qv::graphics::win
