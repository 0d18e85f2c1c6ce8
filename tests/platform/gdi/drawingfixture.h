/*
 * Gives the drawing tests one set-up and one way to look at results: fonts enter the shared font
 * system once, images come back as owned surfaces, and both counts rest on the single pixel read.
 */
#pragma once
// Shared by the drawing tests: the program's fonts registered once, white image surfaces and
// pixel counts over them.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"
#include "platform/gdi/surface.h"

namespace qv::gdi::testing {

inline const std::filesystem::path& FontFolder() {
  static const std::filesystem::path folder = qv::test::ShippedFonts();
  return folder;
}

// The static registers on the first call and keeps the outcome, so a failure is reported again in
// each later test that asks.
inline void RegisterProgramFonts() {
  static const bool registered = FontSystem::Instance().AddPrivateFontDir(FontFolder()).has_value();
  ASSERT_TRUE(registered);
}

// A failure is recorded and gives null, since a function returning a value cannot use a fatal
// ASSERT.
inline std::unique_ptr<Surface> WhiteImage(
    int width, int height, int dpi = 96,
    graphics::OutputDeviceType kind = graphics::OutputDeviceType::Display) {
  auto made = Surface::MakeImage({width, height}, dpi, kind);
  EXPECT_TRUE(made.has_value());
  return made ? std::move(*made) : nullptr;
}

// RGB of a pixel, 0x00RRGGBB.
inline std::uint32_t PixelAt(const Surface& surface, int x, int y) {
  // The flush completes Cairo's drawing before its memory is read directly. Rows are found by the
  // stride, which may exceed four bytes times the width; x and y must lie inside the image.
  cairo_surface_t* image = cairo_get_target(surface.Cairo());
  cairo_surface_flush(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) & 0xffffffu;
}

inline int CountNonWhite(const Surface& surface) {
  int count = 0;
  const auto size = surface.PixelSize();
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) count += PixelAt(surface, x, y) != 0xffffffu ? 1 : 0;
  }
  return count;
}

// Walks the size of a, so b must be at least as large.
inline int CountDifferent(const Surface& a, const Surface& b) {
  int count = 0;
  const auto size = a.PixelSize();
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) count += PixelAt(a, x, y) != PixelAt(b, x, y) ? 1 : 0;
  }
  return count;
}

}  // namespace qv::gdi::testing
