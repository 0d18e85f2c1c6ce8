/*
 * Turns typed text into a position by trying three forms in turn: empty text, a plain tick count,
 * then numbers separated by colons. ReadNumber converts each number, and the first error ends the
 * parse and quotes the whole text, not just the bad piece.
 */
#include "qvcore/model/parseposition.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>

namespace qv {
namespace {

// A piece's number: leading blanks and one sign, then the digits up to the first other
// character (12x reads 12, 1-2 reads 1). A blank piece is 0; a piece that does not start with a
// number is an error.
Expected<int> ReadNumber(std::string_view piece, std::string_view whole) {
  while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
  if (piece.empty()) return 0;
  // from_chars accepts a leading minus but no plus, so the plus is taken off by hand.
  if (piece.front() == '+') piece.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  if (error == std::errc::result_out_of_range) return std::unexpected(PositionOutOfRange(whole));
  if (error != std::errc{}) {
    return std::unexpected(Error::Make(fmt::format("not a position: \"{}\"", whole)));
  }
  return value;
}

bool IsTickCount(std::string_view text) {
  // The length check keeps out a lone "T", as all_of is true for an empty range.
  if (text.size() < 2 || (text.back() != 'T' && text.back() != 't')) return false;
  text.remove_suffix(1);
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

Error PositionOutOfRange(std::string_view text) {
  return Error::Make(fmt::format("position out of range: \"{}\"", text));
}

Expected<BarBeatTick> ParsePosition(std::string_view text, int oneBased) {
  if (text.empty()) return BarBeatTick{.oneBased = BarBeatTick::kOneBased};
  const bool relative = text.find_first_of("+-") != std::string_view::npos;
  if (!relative && IsTickCount(text)) {
    auto tick = ReadNumber(text.substr(0, text.size() - 1), text);
    if (!tick) return std::unexpected(tick.error());
    return BarBeatTick{.bar = 0, .beat = 0, .tick = *tick, .relative = false, .oneBased = oneBased};
  }
  std::array<int, 3> fields{};
  std::string_view rest = text;
  // An empty piece still uses up its field, so "2::5" reads 2, 0, 5. The piece without a colon
  // after it leaves the rest empty and ends the loop.
  for (std::size_t i = 0; i < fields.size() && !rest.empty(); ++i) {
    const auto colon = rest.find(':');
    auto number = ReadNumber(rest.substr(0, colon), text);
    if (!number) return std::unexpected(number.error());
    fields[i] = *number;
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
  }
  BarBeatTick position{.bar = fields[0],
                       .beat = fields[1],
                       .tick = fields[2],
                       .relative = relative,
                       .oneBased = BarBeatTick::kOneBased};
  if (!relative) {
    if (oneBased == BarBeatTick::kOneBased) {
      --position.bar;
      --position.beat;
    }
    // A beat left out is 0 and has just become -1, so it is raised back: one-based "3" gives bar
    // 2, beat 0, tick 0, and "3:2:10" gives 2, 1, 10.
    position.bar = std::max(position.bar, 0);
    position.beat = std::max(position.beat, 0);
    position.tick = std::max(position.tick, 0);
  }
  return position;
}

}  // namespace qv
