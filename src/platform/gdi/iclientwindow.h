#pragma once
// What the drawing layer asks of a window outside its paint: a device context of its client
// area (for measuring, hit tests and the feedback overlay it carries) and the client size.
// The window layer implements it; tests fake it.

#include <optional>

#include "qvcore/foundation/geometry.h"

namespace qv::gdi {

class DeviceContext;

class IClientWindow {
 public:
  virtual ~IClientWindow() = default;

  // Null when the window cannot give one. Valid until handed back to ReleaseDC.
  [[nodiscard]] virtual DeviceContext* GetDC() = 0;
  virtual void ReleaseDC(DeviceContext* dc) = 0;
  [[nodiscard]] virtual std::optional<geom::Rect<int>> GetClientRect() const = 0;
};

}  // namespace qv::gdi
