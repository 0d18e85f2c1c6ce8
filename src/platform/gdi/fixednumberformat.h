#pragma once
// Cairo writes every number of a PDF or SVG page through snprintf with "%f", "%.18f" or
// "%.*f", and every whole number with "%d"; the C library's exact conversion costs hundreds
// to thousands of instructions a number. The process's snprintf (its checked form, as the
// libraries call it) gives those formats to std::to_chars, which yields the same characters,
// the fixed ones while the numeric locale's point is a full stop; every other format, and
// every fixed one under another point, goes to the C library.

#include <span>

namespace qv::gdi {

// Writes value with precision decimals as printf's "%.*f" does in the C locale, without the
// terminating zero; the characters written, or -1 when out is too small.
int FormatFixed(std::span<char> out, double value, int precision);

// Called where pages are written, so that the faster snprintf is linked into the program.
void UseFastFixedNumbers();

}  // namespace qv::gdi
