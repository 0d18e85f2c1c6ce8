#pragma once
// Borrows a device context for one drawing job, changes its state through these operations
// and puts back, when it goes out of scope, every piece of state as it was before the first
// change of that kind.

#include <optional>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/gdihandle.h"
#include "qvcore/services/outputdevicetype.h"

namespace qv::graphics::win {

class BaseDeviceContext {
 public:
  // Changes and saves nothing. The context may be null; then nothing is ever restored.
  explicit BaseDeviceContext(gdi::DeviceContext* dc);
  // The moved-from wrapper keeps no context and restores nothing.
  BaseDeviceContext(BaseDeviceContext&& other) noexcept;
  BaseDeviceContext(const BaseDeviceContext&) = delete;
  BaseDeviceContext& operator=(const BaseDeviceContext&) = delete;
  BaseDeviceContext& operator=(BaseDeviceContext&&) = delete;
  virtual ~BaseDeviceContext();

  [[nodiscard]] gdi::DeviceContext* GetDC() const { return dc_; }

  // True when the object was selected. The first successful selection of a kind saves the
  // object it replaced.
  bool SelectBrush(const gdi::GdiHandle& brush);
  bool SelectPen(const gdi::GdiHandle& pen);
  bool SelectFont(const gdi::GdiHandle& font);
  // The first change of each saves the previous value, whatever the call returned.
  void SetBkMode(int mode);
  void SetROP2(int rop2);
  void SetTextColor(gdi::ColorRef colour);
  // Saves the previous alignment on the first successful change; on a metafile the value
  // saved for restoring is TA_BASELINE instead.
  void SetTextAlign(unsigned flags, OutputDeviceType device);

 protected:
  // Puts back everything saved; a second call does nothing.
  void Restore();

 private:
  friend BaseDeviceContext make_basedevicecontext(gdi::DeviceContext* dc,
                                                  const gdi::GdiHandle& musicFont,
                                                  OutputDeviceType device);
  bool Select(const gdi::GdiHandle& object, std::optional<gdi::GdiHandle>& saved);

  gdi::DeviceContext* dc_;
  std::optional<gdi::GdiHandle> savedBrush_;
  std::optional<gdi::GdiHandle> savedPen_;
  std::optional<gdi::GdiHandle> savedFont_;
  std::optional<gdi::ColorRef> savedTextColour_;
  std::optional<int> savedBkMode_;
  std::optional<int> savedRop2_;
  std::optional<unsigned> savedTextAlign_;
  bool prepared_ = false;
};

// Prepares a page context for music drawing: the music font selected, a transparent
// background, baseline alignment. A null font is logged and changes nothing.
[[nodiscard]] BaseDeviceContext make_basedevicecontext(gdi::DeviceContext* dc,
                                                       const gdi::GdiHandle& musicFont,
                                                       OutputDeviceType device);

}  // namespace qv::graphics::win
