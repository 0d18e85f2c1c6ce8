// The fixed-point numbers written for PDF and SVG pages: the same characters as the C
// library's "%.*f", and the snprintf that hands those formats over keeps snprintf's contract.

#include "platform/gdi/fixednumberformat.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

extern "C" int __snprintf_chk(char* s, std::size_t maxlen, int flag, std::size_t slen,
                              const char* format, ...);

namespace qv::gdi {
namespace {

// The C library's own conversion (its vsnprintf is not replaced).
std::string LibraryFixed(double value, int precision) {
  std::array<char, 512> text{};
  auto print = [&text](const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    const int length = std::vsnprintf(text.data(), text.size(), format, ap);
    va_end(ap);
    return length;
  };
  const int length = print("%.*f", precision, value);
  return {text.data(), static_cast<std::size_t>(length)};
}

std::string Fixed(double value, int precision) {
  std::array<char, 512> text{};
  const int length = FormatFixed(text, value, precision);
  return length < 0 ? "(none)" : std::string(text.data(), static_cast<std::size_t>(length));
}

TEST(FormatFixed, WritesWhatTheLibraryWritesForEdgeValues) {
  const double values[] = {0.0,
                           -0.0,
                           0.5,
                           1.5,
                           2.5,
                           0.125,
                           0.0005,
                           -0.0004,
                           47.2815,
                           575.879,
                           1e-7,
                           -1e-7,
                           999.9995,
                           0.1,
                           1e15,
                           -3e16,
                           1e300,
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  for (const double value : values) {
    for (const int precision : {0, 1, 3, 6, 9, 12, 18}) {
      EXPECT_EQ(Fixed(value, precision), LibraryFixed(value, precision))
          << value << " at " << precision;
    }
  }
}

TEST(FormatFixed, WritesWhatTheLibraryWritesForPageCoordinates) {
  std::mt19937_64 random(76);
  std::uniform_real_distribution<double> coordinate(-2000.0, 2000.0);
  std::uniform_int_distribution<int> pixel(-20000, 20000);
  for (int i = 0; i < 200000; ++i) {
    // Device pixels at 600 dpi in points, as the pages give them, and any value.
    const double values[] = {pixel(random) * 0.12, coordinate(random), coordinate(random) * 1e-4};
    for (const double value : values) {
      for (const int precision : {3, 6}) {
        ASSERT_EQ(Fixed(value, precision), LibraryFixed(value, precision))
            << value << " at " << precision;
      }
    }
  }
}

// The checked snprintf as the libraries call it, with the size known only when it runs.
template <typename... Args>
int CheckedPrint(char* out, std::size_t size, const char* format, Args... args) {
  return __snprintf_chk(out, size, 1, size, format, args...);
}

TEST(FixedSnprintf, KeepsTheContractOfSnprintf) {
  std::array<char, 8> small{};
  EXPECT_EQ(CheckedPrint(small.data(), small.size(), "%f", 3.14159265), 8);
  EXPECT_STREQ(small.data(), "3.14159");
  EXPECT_EQ(CheckedPrint(small.data(), 1, "%.*f", 3, 2.5), 5);
  EXPECT_STREQ(small.data(), "");
  std::array<char, 64> text{};
  EXPECT_EQ(CheckedPrint(text.data(), text.size(), "%.18f", 1e-3), 20);
  EXPECT_STREQ(text.data(), "0.001000000000000000");
  EXPECT_EQ(CheckedPrint(text.data(), text.size(), "%.*f", -1, 0.25), 8);
  EXPECT_STREQ(text.data(), "0.250000");
  EXPECT_EQ(CheckedPrint(text.data(), text.size(), "%d pages of %s", 3, "a score"), 18);
  EXPECT_STREQ(text.data(), "3 pages of a score");
}

// The C library's own conversion of one whole number (its vsnprintf is not replaced).
template <typename... Args>
std::string LibraryWhole(const char* format, Args... args) {
  std::array<char, 64> text{};
  auto print = [&text](const char* given, ...) {
    va_list ap;
    va_start(ap, given);
    const int length = std::vsnprintf(text.data(), text.size(), given, ap);
    va_end(ap);
    return length;
  };
  const int length = print(format, args...);
  return {text.data(), static_cast<std::size_t>(length)};
}

// Whole numbers as Cairo writes them: each cut short at every buffer size, as snprintf does.
template <typename... Args>
void ExpectWholeAsLibrary(const char* format, Args... args) {
  const std::string expected = LibraryWhole(format, args...);
  for (std::size_t size = 1; size <= expected.size() + 1; ++size) {
    SCOPED_TRACE(size);
    std::array<char, 64> text;
    text.fill('#');
    EXPECT_EQ(CheckedPrint(text.data(), size, format, args...), static_cast<int>(expected.size()));
    EXPECT_EQ(std::string(text.data()), expected.substr(0, size - 1));
  }
}

TEST(FixedSnprintf, WritesWholeNumbersAsTheLibraryDoes) {
  for (const int value :
       {0, 7, -7, 600, -32768, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
    SCOPED_TRACE(value);
    ExpectWholeAsLibrary("%d", value);
  }
  for (const int width : {0, 2, 4, 16, 20, -6}) {
    for (const unsigned value : {0U, 0x1fU, 0xabcdU, 0xffffffffU}) {
      SCOPED_TRACE(fmt::format("{} {}", width, value));
      ExpectWholeAsLibrary("%0*x", width, value);
    }
  }
}

}  // namespace
}  // namespace qv::gdi
