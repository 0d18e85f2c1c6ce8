#pragma once
// The page window's four music fonts (primary, secondary, scaled for grace notes, tenth
// size), each possibly empty. The record owns its fonts.

#include <array>
#include <utility>

#include "platform/gdi/gdihandle.h"

namespace qv {

class MusicFonts {
 public:
  [[nodiscard]] const gdi::GdiHandle& Primary() const { return slots_[kPrimary]; }
  [[nodiscard]] const gdi::GdiHandle& Secondary() const { return slots_[kSecondary]; }
  [[nodiscard]] const gdi::GdiHandle& Scaled() const { return slots_[kScaled]; }
  [[nodiscard]] const gdi::GdiHandle& Tenth() const { return slots_[kTenth]; }

  void ReleasePrimary() { slots_[kPrimary] = {}; }
  void ReleaseSecondary() { slots_[kSecondary] = {}; }
  void ReleaseScaled() { slots_[kScaled] = {}; }
  void ReleaseTenth() { slots_[kTenth] = {}; }

  // The slot's old font is deleted, unless the new one is the same font.
  void ReplacePrimary(gdi::GdiHandle font) { Replace(kPrimary, std::move(font)); }
  void ReplaceSecondary(gdi::GdiHandle font) { Replace(kSecondary, std::move(font)); }
  void ReplaceScaled(gdi::GdiHandle font) { Replace(kScaled, std::move(font)); }
  void ReplaceTenth(gdi::GdiHandle font) { Replace(kTenth, std::move(font)); }

  void DeleteAll() { slots_ = {}; }

 private:
  enum Slot { kPrimary, kSecondary, kScaled, kTenth, kSlotCount };
  void Replace(Slot slot, gdi::GdiHandle font) {
    if (slots_[slot] == font) return;
    slots_[slot] = std::move(font);
  }

  std::array<gdi::GdiHandle, kSlotCount> slots_;
};

}  // namespace qv
