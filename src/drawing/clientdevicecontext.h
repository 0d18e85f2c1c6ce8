#pragma once
// A device-context wrapper over a window's client area outside paint: it takes the window's
// context at construction and, after putting its state back, hands it back on destruction.

#include "drawing/basedevicecontext.h"
#include "platform/gdi/iclientwindow.h"

namespace qv::graphics::win {

class ClientDeviceContext : public BaseDeviceContext {
 public:
  // The window is borrowed; null, or a window without a context, gives a wrapper on nothing.
  explicit ClientDeviceContext(gdi::IClientWindow* window);
  ClientDeviceContext(const ClientDeviceContext&) = delete;
  ClientDeviceContext& operator=(const ClientDeviceContext&) = delete;
  ~ClientDeviceContext() override;

 private:
  gdi::IClientWindow* window_;
};

}  // namespace qv::graphics::win
