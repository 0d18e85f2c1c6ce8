#pragma once
// The logical-to-device mapping of a device context: mapping mode, window and viewport
// origins and extents, the isotropic rule. Every conversion is integer arithmetic rounded
// half away from zero, one axis at a time:
//   device = round((logical - windowOrg) * viewportExt / windowExt) + viewportOrg
//   logical = round((device - viewportOrg) * windowExt / viewportExt) + windowOrg

#include "qvcore/foundation/geometry.h"

namespace qv::gdi {

class Mapping {
 public:
  using Point = geom::Point<int>;
  using Size = geom::Size<int>;

  // dpi: the device's pixels per inch on each axis, for the metric and English modes and for
  // the isotropic rule.
  Mapping(int dpiX, int dpiY);

  [[nodiscard]] int Mode() const { return mode_; }
  // Returns the previous mode, or 0 for an unknown one (nothing changes then). The fixed
  // modes set their extents; the isotropic and anisotropic modes keep the current ones.
  int SetMode(int mode);

  [[nodiscard]] Point WindowOrg() const { return windowOrg_; }
  [[nodiscard]] Point ViewportOrg() const { return viewportOrg_; }
  [[nodiscard]] Size WindowExt() const { return windowExt_; }
  [[nodiscard]] Size ViewportExt() const { return viewportExt_; }

  void SetWindowOrg(Point origin) { windowOrg_ = origin; }
  void SetViewportOrg(Point origin) { viewportOrg_ = origin; }
  // False for a zero extent. Ignored (true) outside the isotropic and anisotropic modes.
  bool SetWindowExt(Size extent);
  bool SetViewportExt(Size extent);

  [[nodiscard]] Point ToDevice(Point logical) const;
  [[nodiscard]] Point ToLogical(Point device) const;
  // Device size of a logical length along one axis, as the distance of two converted points.
  [[nodiscard]] int DeviceLengthX(int logical) const;
  [[nodiscard]] int DeviceLengthY(int logical) const;
  [[nodiscard]] int LogicalLengthX(int device) const;
  [[nodiscard]] int LogicalLengthY(int device) const;

  bool operator==(const Mapping&) const = default;

 private:
  [[nodiscard]] bool ExtentsSettable() const;
  void FixIsotropic();

  int dpiX_;
  int dpiY_;
  int mode_;
  Point windowOrg_;
  Point viewportOrg_;
  Size windowExt_{1, 1};
  Size viewportExt_{1, 1};
};

// a * b / c rounded half away from zero; c must not be 0.
[[nodiscard]] int MulDivRound(int a, int b, int c);

}  // namespace qv::gdi
