#pragma once
// A named free symbol: a text drawn in a font of its own at a point size and an offset. The
// context holds the list read from the symbol map file; score files carry a copy of each
// definition they use, in the record form below. A definition never changes once made.

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qvcore/foundation/error.h"
#include "qvcore/foundation/geometry.h"

namespace qv {

class SymbolDefinition {
 public:
  using List = std::vector<std::shared_ptr<SymbolDefinition>>;

  // From this score-file revision on the three numeric fields of the record are 4 bytes wide;
  // older revisions hold them in 2 bytes. Either way only the first byte carries the value.
  static constexpr int kWideFieldsRevision = 75;
  // The record's length bytes are read as signed bytes, so no text may be longer.
  static constexpr std::size_t kMaxRecordTextBytes = 127;

  SymbolDefinition(std::string listingTitle, std::string font, std::int32_t pointSize,
                   std::u16string symbol, geom::Point<int> offset);

  [[nodiscard]] const std::string& GetListingTitle() const { return listingTitle_; }
  [[nodiscard]] const std::string& GetFont() const { return font_; }
  [[nodiscard]] std::int32_t GetPointSize() const { return pointSize_; }
  [[nodiscard]] const std::u16string& GetSymbol() const { return symbol_; }
  [[nodiscard]] geom::Point<int> GetOffset() const { return offset_; }

  // The definition held in a record of a file of that revision: length-prefixed title and
  // font, the point size, the length-prefixed UTF-8 symbol text and the two offsets, each
  // numeric value the signed first byte of its field. A length reaching past the bytes, or a
  // negative one, is an error.
  [[nodiscard]] static Expected<SymbolDefinition> ReadRecord(std::span<const std::uint8_t> bytes,
                                                             int revision);
  // The bytes WriteRecord writes at that revision: the texts' bytes + 15 (+ 9 below 75).
  [[nodiscard]] std::size_t GetRecordSize(int revision) const;
  // Writes the record at the start of `destination`, numeric fields as wide as the revision
  // reads them. A text over 127 bytes, or a destination smaller than GetRecordSize, is
  // refused with an error and nothing is written. A number outside -128..127 keeps its low
  // byte only, with a warning.
  [[nodiscard]] Expected<void> WriteRecord(std::span<std::uint8_t> destination, int revision) const;

  // "listingTitle {} symbol {} font {} pointSize {} offset ({}, {})".
  [[nodiscard]] std::string ToString() const;

  // The first definition whose listing title equals the name, ASCII letters of either case
  // alike; empty when there is none.
  [[nodiscard]] static std::shared_ptr<SymbolDefinition> FindByName(const List& list,
                                                                    std::string_view name);
  // Appends a copy when no definition has exactly this listing title (case counts).
  static bool AddIfMissing(List& list, const SymbolDefinition& definition);

  bool operator==(const SymbolDefinition&) const = default;

 private:
  std::string listingTitle_;
  std::string font_;
  std::u16string symbol_;
  std::int32_t pointSize_ = 0;
  geom::Point<int> offset_;
};

}  // namespace qv

template <>
struct fmt::formatter<qv::SymbolDefinition> : qv::detail::IgnoreSpecFormatter {
  auto format(const qv::SymbolDefinition& definition, fmt::format_context& ctx) const {
    return fmt::format_to(ctx.out(), "{}", definition.ToString());
  }
};
