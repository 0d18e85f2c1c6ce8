#include "platform/gdi/fixednumberformat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace qv::gdi {

namespace {

constexpr std::array<double, 10> kPowersOfTen{1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
// Scaled values below this have whole numbers exact in a double, with room for the error test.
constexpr double kExactScaled = 4.0e15;

// The value times 10^precision rounded to a whole number, when that rounding is certain: the
// product is off the exact one by at most half a unit in its last place, so a fraction at least
// a unit away from one half rounds as the exact product would.
std::optional<std::uint64_t> CertainScaled(double magnitude, int precision) {
  if (precision >= static_cast<int>(kPowersOfTen.size())) return std::nullopt;
  const double scaled = magnitude * kPowersOfTen[static_cast<std::size_t>(precision)];
  if (!(scaled < kExactScaled)) return std::nullopt;
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  const double unit = std::nextafter(scaled, kExactScaled) - scaled;
  if (std::fabs(fraction - 0.5) <= unit) return std::nullopt;
  return static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1U : 0U);
}

// The scaled whole number written with its point precision digits from the right.
int WriteScaled(std::span<char> out, bool negative, std::uint64_t scaled, int precision) {
  constexpr std::size_t kDigits = 32;
  const auto places = static_cast<std::size_t>(precision);
  // Zeros first, so that a number below one has a digit before the point.
  std::array<char, kDigits> digits;  // written before it is read
  std::fill_n(digits.begin(), places + 1, '0');
  const auto [end, error] =
      std::to_chars(digits.data() + places + 1, digits.data() + digits.size(), scaled);
  if (error != std::errc{}) return -1;
  const std::string_view all(digits.data(), static_cast<std::size_t>(end - digits.data()));
  const std::size_t used = std::max(all.size() - places - 1, places + 1);
  const std::string_view text = all.substr(all.size() - used);
  const std::size_t lead = text.size() - places;
  const std::size_t length = (negative ? 1 : 0) + text.size() + (places > 0 ? 1 : 0);
  if (length > out.size()) return -1;
  char* at = out.data();
  if (negative) *at++ = '-';
  at = std::copy_n(text.data(), lead, at);
  if (places > 0) {
    *at++ = '.';
    at = std::copy_n(text.data() + lead, places, at);
  }
  return static_cast<int>(at - out.data());
}

}  // namespace

int FormatFixed(std::span<char> out, double value, int precision) {
  if (std::isfinite(value) && precision >= 0) {
    if (const auto scaled = CertainScaled(std::fabs(value), precision)) {
      return WriteScaled(out, std::signbit(value), *scaled, precision);
    }
  }
  const auto [end, error] = std::to_chars(out.data(), out.data() + out.size(), value,
                                          std::chars_format::fixed, precision);
  if (error != std::errc{}) return -1;
  return static_cast<int>(end - out.data());
}

void UseFastFixedNumbers() {}

}  // namespace qv::gdi

// The C library's own entry points, for every format left to it.
extern "C" int __vsnprintf_chk(char* s, std::size_t maxlen, int flag, std::size_t slen,
                               const char* format, va_list ap);
extern "C" [[noreturn]] void __chk_fail();

namespace {

// The largest "%.18f" of a double has 309 digits before the point.
constexpr std::size_t kFixedBuffer = 400;
constexpr int kCairoPrecision = 6;
constexpr int kCairoFullPrecision = 18;

// As snprintf: the length the text has, at most maxlen - 1 characters kept, always ended.
int CopyOut(char* s, std::size_t maxlen, std::string_view text) {
  if (maxlen > 0) {
    const std::size_t kept = std::min(text.size(), maxlen - 1);
    std::memcpy(s, text.data(), kept);
    s[kept] = '\0';
  }
  return static_cast<int>(text.size());
}

// The C library's conversion, for what does not fit the buffer here.
int PassOn(char* s, std::size_t maxlen, int flag, std::size_t slen, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  const int written = __vsnprintf_chk(s, maxlen, flag, slen, format, ap);
  va_end(ap);
  return written;
}

enum class FixedFormat { Other, Six, Eighteen, Given };

// Only the C locale's point is written here; a locale with another is left to the library.
bool PointIsFullStop() {
  const char* point = std::localeconv()->decimal_point;
  return point != nullptr && std::string_view(point) == ".";
}

FixedFormat FixedFormatOf(std::string_view format) {
  if (format.size() < 2 || format.back() != 'f' || !PointIsFullStop()) return FixedFormat::Other;
  if (format == "%f") return FixedFormat::Six;
  if (format == "%.18f") return FixedFormat::Eighteen;
  if (format == "%.*f") return FixedFormat::Given;
  return FixedFormat::Other;
}

// "%d", which no locale changes.
int WholeNumber(char* s, std::size_t maxlen, int value) {
  std::array<char, 16> text;  // written before it is read
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
  return CopyOut(s, maxlen, {text.data(), static_cast<std::size_t>(end - text.data())});
}

// "%0*x" with a width of 0 to 16: lower-case hexadecimal digits, zeros in front up to the width.
constexpr int kWidestHex = 16;
int PaddedHex(char* s, std::size_t maxlen, int width, unsigned value) {
  std::array<char, kWidestHex> digits;  // written before it is read
  const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16);
  const auto count = static_cast<std::size_t>(end - digits.data());
  std::array<char, 2 * kWidestHex> text;  // written before it is read
  const std::size_t zeros = std::max(static_cast<std::size_t>(width), count) - count;
  std::fill_n(text.begin(), zeros, '0');
  std::copy_n(digits.begin(), count, text.begin() + static_cast<std::ptrdiff_t>(zeros));
  return CopyOut(s, maxlen, {text.data(), zeros + count});
}

// The whole-number formats Cairo writes most, or none for any other format and width.
std::optional<int> PrintWhole(char* s, std::size_t maxlen, std::string_view format, va_list ap) {
  if (format == "%d") return WholeNumber(s, maxlen, va_arg(ap, int));
  if (format == "%0*x") {
    const int width = va_arg(ap, int);
    const unsigned value = va_arg(ap, unsigned);
    if (width >= 0 && width <= kWidestHex) return PaddedHex(s, maxlen, width, value);
  }
  return std::nullopt;
}

}  // namespace

extern "C" int __snprintf_chk(char* s, std::size_t maxlen, int flag, std::size_t slen,
                              const char* format, ...) {
  if (slen < maxlen) __chk_fail();
  va_list ap;
  va_start(ap, format);
  va_list whole;
  va_copy(whole, ap);
  const std::optional<int> written = PrintWhole(s, maxlen, format, whole);
  va_end(whole);
  if (written) {
    va_end(ap);
    return *written;
  }
  const FixedFormat kind = FixedFormatOf(format);
  if (kind == FixedFormat::Other) {
    const int written = __vsnprintf_chk(s, maxlen, flag, slen, format, ap);
    va_end(ap);
    return written;
  }
  const int precision = kind == FixedFormat::Six        ? kCairoPrecision
                        : kind == FixedFormat::Eighteen ? kCairoFullPrecision
                                                        : va_arg(ap, int);
  const double value = va_arg(ap, double);
  va_end(ap);
  // A negative precision is taken as none given.
  const int decimals = precision < 0 ? kCairoPrecision : precision;
  std::array<char, kFixedBuffer> text;  // written before it is read
  const int length = qv::gdi::FormatFixed(text, value, decimals);
  if (length < 0) return PassOn(s, maxlen, flag, slen, "%.*f", decimals, value);
  return CopyOut(s, maxlen, {text.data(), static_cast<std::size_t>(length)});
}
