/*
 * Answers the persistence interface for one pressure point and reads a list of points from typed
 * text. The text is cut into tokens first, then the tokens are converted in turn, and the first
 * failure ends the reading with its error. Lists are compared through the values of their points,
 * so ids take no part.
 */
#include "qvcore/notes/aftertouch.h"

#include <fmt/format.h>

#include <algorithm>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/notes/integertext.h"

namespace qv {

int AfterTouch::GetListType() const { return static_cast<int>(ListType::None); }
int AfterTouch::GetObjectClass() const { return static_cast<int>(ObjectClass::AfterTouch); }
int AfterTouch::GetObjectType() const { return static_cast<int>(ObjectType::AfterTouch); }
std::string AfterTouch::GetClassName() const { return "aftertouch"; }
std::string AfterTouch::GetTypeName() const { return "Aftertouch"; }

OrderKey AfterTouch::GetOrderKey() const {
  // Ids that differ by a multiple of 2^32 share a key, so the key orders points but does not
  // identify them.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(id_));
}

bool AfterTouch::HasSameId(const IPersistable& other) const { return other.GetId() == GetId(); }
std::uint64_t AfterTouch::GetId() const { return static_cast<std::uint64_t>(id_); }
void AfterTouch::SetId(std::uint64_t id) { id_ = static_cast<std::int64_t>(id); }
std::int64_t AfterTouch::GetLastOpCount() const { return lastOpCount_; }

std::map<std::string, std::string> AfterTouch::GetProperties() const {
  return {{"id", fmt::format("{}", GetId())},
          {"m_tick", fmt::format("{}", tick_)},
          {"m_pressure", fmt::format("{}", pressure_)}};
}

bool AfterTouch::ChangedInOperation(int operation) const {
  return lastOpCount_ == static_cast<std::int64_t>(operation);
}

bool AfterTouch::SameValue(const AfterTouch& other) const {
  return tick_ == other.tick_ && pressure_ == other.pressure_;
}

bool SameAfterTouches(const AfterTouchList& a, const AfterTouchList& b) {
  return std::ranges::equal(
      a, b, [](const AfterTouch& x, const AfterTouch& y) { return x.SameValue(y); });
}

namespace {

// Because '-' separates tokens, a minus sign never reaches the conversions: "-10:40" is read as
// "10:40".
constexpr std::string_view kSeparators = " \t,;-";
constexpr int kHex = 16;

std::vector<std::string_view> SplitTokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  while (start < text.size()) {
    // With no separator left, find_first_of gives npos, which the minimum turns into the end of
    // the text, so the last token is kept. Separators in a row give an end equal to the start and
    // add no token.
    const std::size_t end = std::min(text.find_first_of(kSeparators, start), text.size());
    if (end > start) tokens.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return tokens;
}

}  // namespace

Expected<AfterTouchList> ParseAfterTouchText(std::string_view text) {
  AfterTouchList points;
  for (const std::string_view token : SplitTokens(text)) {
    const std::size_t colon = token.find(':');
    if (colon == std::string_view::npos) {
      if (auto checked = StoiText(token, kHex); !checked) return std::unexpected(checked.error());
      continue;
    }
    const auto tick = StolText(token.substr(0, colon), kHex);
    if (!tick) return std::unexpected(tick.error());
    const auto pressure = StoiText(token.substr(colon + 1), kHex);
    if (!pressure) return std::unexpected(pressure.error());
    // The mask cuts a large pressure down instead of refusing it: "60:1FF" gives tick 96 and
    // pressure 255.
    points.emplace_back(*tick, *pressure & 0xFF);
  }
  return points;
}

}  // namespace qv
