/*
 * Scales the offset from one origin by a ratio of extents and adds the other origin; the way back
 * inverts the ratio. SetMode and the extent setters fix that ratio, and the conversions only read
 * it. In the isotropic mode an extent change trims the viewport extent in place and the requested
 * value is not kept, so set the window extent first: a later one starts from the trimmed viewport.
 */
#include "platform/gdi/mapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/gdi/gdiconstants.h"

namespace qv::gdi {

namespace {

// Logical units per inch of the fixed modes; y grows upward in all of them.
struct FixedModeRow {
  int mode;
  int unitsPerInch;
};

constexpr std::array<FixedModeRow, 5> kFixedModes{{
    {MM_LOMETRIC, 254},
    {MM_HIMETRIC, 2540},
    {MM_LOENGLISH, 100},
    {MM_HIENGLISH, 1000},
    {MM_TWIPS, 1440},
}};

}  // namespace

int MulDivRound(int a, int b, int c) {
  std::int64_t num = static_cast<std::int64_t>(a) * b;
  std::int64_t den = c;
  // The sign moves to the numerator because the rounding below needs a positive divisor, and
  // extents may be negative.
  if (den < 0) {
    num = -num;
    den = -den;
  }
  const std::int64_t half = den / 2;
  // Integer division truncates toward zero, so the half is added to the magnitude: -5 * 1 / 2
  // gives -((5 + 1) / 2) = -3, and 5 gives 3.
  const std::int64_t q = num >= 0 ? (num + half) / den : -((-num + half) / den);
  return static_cast<int>(q);
}

Mapping::Mapping(int dpiX, int dpiY) : dpiX_(dpiX), dpiY_(dpiY), mode_(MM_TEXT) {}

int Mapping::SetMode(int mode) {
  const int previous = mode_;
  if (mode == MM_TEXT) {
    windowExt_ = {1, 1};
    viewportExt_ = {1, 1};
  } else if (mode == MM_ISOTROPIC) {
    mode_ = mode;
    FixIsotropic();
    return previous;
  } else if (mode != MM_ANISOTROPIC) {
    const auto* row = std::find_if(kFixedModes.begin(), kFixedModes.end(),
                                   [mode](const FixedModeRow& r) { return r.mode == mode; });
    if (row == kFixedModes.end()) return 0;
    windowExt_ = {row->unitsPerInch, row->unitsPerInch};
    // At 96 dpi MM_LOMETRIC maps 254 units to 96 pixels; the negative height turns y over, so with
    // zero origins logical y 254 lands at -96.
    viewportExt_ = {dpiX_, -dpiY_};
  }
  mode_ = mode;
  return previous;
}

bool Mapping::ExtentsSettable() const { return mode_ == MM_ISOTROPIC || mode_ == MM_ANISOTROPIC; }

bool Mapping::SetWindowExt(Size extent) {
  if (!ExtentsSettable()) return true;
  // Each extent is a divisor in one direction of conversion, so zero is refused before anything is
  // stored.
  if (extent.width == 0 || extent.height == 0) return false;
  windowExt_ = extent;
  if (mode_ == MM_ISOTROPIC) FixIsotropic();
  return true;
}

bool Mapping::SetViewportExt(Size extent) {
  if (!ExtentsSettable()) return true;
  if (extent.width == 0 || extent.height == 0) return false;
  viewportExt_ = extent;
  if (mode_ == MM_ISOTROPIC) FixIsotropic();
  return true;
}

// One logical unit must cover the same physical length on both axes: the axis with the
// larger scale has its viewport extent shrunk to match, keeping its sign and never reaching 0.
void Mapping::FixIsotropic() {
  // Pixels per unit over pixels per inch is inches per unit. At 96 dpi, window 100x100 and
  // viewport 200x100 give 2/96 against 1/96, so the width is halved to 100.
  const double scaleX =
      std::fabs(static_cast<double>(viewportExt_.width) / windowExt_.width) / dpiX_;
  const double scaleY =
      std::fabs(static_cast<double>(viewportExt_.height) / windowExt_.height) / dpiY_;
  auto shrink = [](int extent, double ratio) {
    const int sign = extent < 0 ? -1 : 1;
    const int shrunk = static_cast<int>(std::lround(std::fabs(extent) * ratio));
    return sign * (shrunk == 0 ? 1 : shrunk);
  };
  if (scaleX > scaleY) {
    viewportExt_.width = shrink(viewportExt_.width, scaleY / scaleX);
  } else if (scaleY > scaleX) {
    viewportExt_.height = shrink(viewportExt_.height, scaleX / scaleY);
  }
}

Mapping::Point Mapping::ToDevice(Point logical) const {
  return {
      MulDivRound(logical.x - windowOrg_.x, viewportExt_.width, windowExt_.width) + viewportOrg_.x,
      MulDivRound(logical.y - windowOrg_.y, viewportExt_.height, windowExt_.height) +
          viewportOrg_.y};
}

Mapping::Point Mapping::ToLogical(Point device) const {
  return {
      MulDivRound(device.x - viewportOrg_.x, windowExt_.width, viewportExt_.width) + windowOrg_.x,
      MulDivRound(device.y - viewportOrg_.y, windowExt_.height, viewportExt_.height) +
          windowOrg_.y};
}

// Both ends are rounded, so the window origin can shift the result: with window extent 2 and
// viewport extent 1, length 1 gives 1 at origin 0 but 0 at origin -1.
int Mapping::DeviceLengthX(int logical) const {
  return ToDevice({logical, 0}).x - ToDevice({0, 0}).x;
}
int Mapping::DeviceLengthY(int logical) const {
  return ToDevice({0, logical}).y - ToDevice({0, 0}).y;
}
int Mapping::LogicalLengthX(int device) const {
  return ToLogical({device, 0}).x - ToLogical({0, 0}).x;
}
int Mapping::LogicalLengthY(int device) const {
  return ToLogical({0, device}).y - ToLogical({0, 0}).y;
}

}  // namespace qv::gdi
