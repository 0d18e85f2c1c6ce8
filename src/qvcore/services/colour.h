#pragma once
// A 32-bit colour 0xAARRGGBB as the renderer takes it (opaque black is 0xff000000), with the
// conversion to and from the GDI colour word 0x00BBGGRR that device contexts take.

#include <cstdint>

namespace qv::graphics {

class Colour {
 public:
  constexpr Colour() = default;
  // Implicit so that call sites can pass a plain colour word such as 0xff000000.
  constexpr Colour(std::uint32_t argb) : argb_(argb) {}  // NOLINT(google-explicit-constructor)

  // A GDI colour word (red in the low byte) made opaque.
  [[nodiscard]] static constexpr Colour FromColorRef(std::uint32_t bgr) {
    return Colour(0xff000000u | ((bgr & 0xffu) << 16) | (bgr & 0xff00u) | ((bgr >> 16) & 0xffu));
  }

  [[nodiscard]] constexpr std::uint32_t Argb() const { return argb_; }
  [[nodiscard]] constexpr std::uint8_t Alpha() const {
    return static_cast<std::uint8_t>(argb_ >> 24);
  }
  [[nodiscard]] constexpr std::uint8_t Red() const {
    return static_cast<std::uint8_t>(argb_ >> 16);
  }
  [[nodiscard]] constexpr std::uint8_t Green() const {
    return static_cast<std::uint8_t>(argb_ >> 8);
  }
  [[nodiscard]] constexpr std::uint8_t Blue() const { return static_cast<std::uint8_t>(argb_); }

  // Red in the low byte, blue in the third, alpha dropped.
  [[nodiscard]] constexpr std::uint32_t ToColorRef() const {
    return static_cast<std::uint32_t>(Red()) | (static_cast<std::uint32_t>(Green()) << 8) |
           (static_cast<std::uint32_t>(Blue()) << 16);
  }

  constexpr bool operator==(const Colour&) const = default;

 private:
  std::uint32_t argb_ = 0;
};

}  // namespace qv::graphics
