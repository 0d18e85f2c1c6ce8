/*
 * Changes a borrowed device context's state and remembers, for each kind of state, the value that
 * the first change replaced. A setter fills its optional only while it is empty, so later changes
 * leave the original in place, and Restore empties each optional as it puts the value back. The
 * destructor calls Restore, so the context must outlive the wrapper.
 */
#include "drawing/basedevicecontext.h"

#include <utility>

#include "common/log.h"

namespace qv::graphics::win {

BaseDeviceContext::BaseDeviceContext(gdi::DeviceContext* dc) : dc_(dc) {}

// The source's optionals can still be engaged after the move, but its null context makes Restore
// return before it reads them.
BaseDeviceContext::BaseDeviceContext(BaseDeviceContext&& other) noexcept
    : dc_(std::exchange(other.dc_, nullptr)),
      savedBrush_(std::move(other.savedBrush_)),
      savedPen_(std::move(other.savedPen_)),
      savedFont_(std::move(other.savedFont_)),
      savedTextColour_(other.savedTextColour_),
      savedBkMode_(other.savedBkMode_),
      savedRop2_(other.savedRop2_),
      savedTextAlign_(other.savedTextAlign_),
      prepared_(std::exchange(other.prepared_, false)) {}

BaseDeviceContext::~BaseDeviceContext() { Restore(); }

// Selecting pen B and then pen C over pen A saves only A, so Restore goes straight back to A. An
// empty handle from SelectObject counts as failure and saves nothing.
bool BaseDeviceContext::Select(const gdi::GdiHandle& object, std::optional<gdi::GdiHandle>& saved) {
  if (dc_ == nullptr) return false;
  gdi::GdiHandle previous = dc_->SelectObject(object);
  if (!previous) return false;
  if (!saved) saved = std::move(previous);
  return true;
}

bool BaseDeviceContext::SelectBrush(const gdi::GdiHandle& brush) {
  return Select(brush, savedBrush_);
}
bool BaseDeviceContext::SelectPen(const gdi::GdiHandle& pen) { return Select(pen, savedPen_); }
bool BaseDeviceContext::SelectFont(const gdi::GdiHandle& font) { return Select(font, savedFont_); }

void BaseDeviceContext::SetBkMode(int mode) {
  if (dc_ == nullptr) return;
  const int previous = dc_->SetBkMode(mode);
  if (!savedBkMode_) savedBkMode_ = previous;
}

void BaseDeviceContext::SetROP2(int rop2) {
  if (dc_ == nullptr) return;
  const int previous = dc_->SetROP2(rop2);
  if (!savedRop2_) savedRop2_ = previous;
}

void BaseDeviceContext::SetTextColor(gdi::ColorRef colour) {
  if (dc_ == nullptr) return;
  const gdi::ColorRef previous = dc_->SetTextColor(colour);
  if (!savedTextColour_) savedTextColour_ = previous;
}

void BaseDeviceContext::SetTextAlign(unsigned flags, OutputDeviceType device) {
  if (dc_ == nullptr) return;
  const unsigned previous = dc_->SetTextAlign(flags);
  // The error value must not be saved, or Restore would later set it as an alignment.
  if (previous == gdi::GDI_ERROR || savedTextAlign_) return;
  savedTextAlign_ = device == OutputDeviceType::Metafile ? gdi::TA_BASELINE : previous;
}

void BaseDeviceContext::Restore() {
  if (dc_ == nullptr) return;
  if (savedBrush_) dc_->SelectObject(*std::exchange(savedBrush_, std::nullopt));
  if (savedPen_) dc_->SelectObject(*std::exchange(savedPen_, std::nullopt));
  if (savedFont_) dc_->SelectObject(*std::exchange(savedFont_, std::nullopt));
  if (savedTextColour_) dc_->SetTextColor(*std::exchange(savedTextColour_, std::nullopt));
  if (savedBkMode_) dc_->SetBkMode(*std::exchange(savedBkMode_, std::nullopt));
  if (savedRop2_) dc_->SetROP2(*std::exchange(savedRop2_, std::nullopt));
  if (savedTextAlign_) dc_->SetTextAlign(*std::exchange(savedTextAlign_, std::nullopt));
  // Justification has no saved value: a context prepared by make_basedevicecontext simply gets it
  // reset to no extra space.
  if (std::exchange(prepared_, false)) dc_->SetTextJustification(0, 0);
}

BaseDeviceContext make_basedevicecontext(gdi::DeviceContext* dc, const gdi::GdiHandle& musicFont,
                                         OutputDeviceType device) {
  BaseDeviceContext wrapper(dc);
  if (!musicFont) {
    QV_LOG_ERROR("Error selecting MusicFont. It is not yet initialised");
    return wrapper;
  }
  wrapper.SelectFont(musicFont);
  wrapper.SetBkMode(gdi::TRANSPARENT);
  wrapper.SetTextAlign(gdi::TA_BASELINE, device);
  // Set only once a music font was given, so after the early return above Restore leaves the
  // justification alone.
  wrapper.prepared_ = true;
  return wrapper;
}

}  // namespace qv::graphics::win
