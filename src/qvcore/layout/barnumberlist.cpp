/*
 * Cuts bar-number text first into pieces and then into the parts of each piece, and keeps one
 * inclusive range per piece in text order, neither merged nor sorted, for Contains to search.
 */
#include "qvcore/layout/barnumberlist.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <string>

namespace qv {
namespace {

constexpr int kEnd = std::numeric_limits<int>::max();

// Non-empty pieces of the text between any of the separators.
std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t stop = std::min(text.find_first_of(separators, start), text.size());
    if (stop > start) pieces.push_back(text.substr(start, stop - start));
    // Stepping past the separator also ends the loop: after the last piece start is size + 1.
    start = stop + 1;
  }
  return pieces;
}

// A decimal number read as far as it goes: leading white space and one sign allowed.
int ReadPart(std::string_view part) {
  if (part == "end") return kEnd;
  while (!part.empty() && std::isspace(static_cast<unsigned char>(part.front()))) {
    part.remove_prefix(1);
  }
  // from_chars accepts no plus sign, so it is dropped first.
  if (part.starts_with('+')) part.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (error == std::errc::result_out_of_range) return kEnd;
  return error == std::errc{} ? value : 0;
}

}  // namespace

BarNumberList::BarNumberList(std::string_view text) {
  for (const std::string_view piece : Split(text, ", ;:\t")) {
    const std::vector<std::string_view> parts = Split(piece, "-.");
    if (parts.empty()) continue;
    const int first = ReadPart(parts[0]);
    // A lone number becomes a range of one bar, "12.end" runs from 12 to kEnd, and parts after the
    // second are ignored, so "1-3-9" holds 1 to 3.
    ranges_.push_back({first, parts.size() >= 2 ? ReadPart(parts[1]) : first});
  }
}

bool BarNumberList::Contains(int bar) const {
  return std::ranges::any_of(
      ranges_, [bar](const Range& range) { return range.first <= bar && bar <= range.last; });
}

}  // namespace qv
