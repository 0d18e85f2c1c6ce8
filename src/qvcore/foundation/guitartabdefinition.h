#pragma once
// A named chord diagram: a row of marks above the grid, the grid's top edge and grid rows of
// six strings, every cell a byte of the guitar-tab font. The context holds the list read from
// the tab file; score files carry a copy of each definition they use, in the record form
// below. Names are compared exactly, case included.

#include <fmt/format.h>

#include <array>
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

class GuitarTabDefinition {
 public:
  using List = std::vector<std::shared_ptr<GuitarTabDefinition>>;

  static constexpr int kStrings = 6;
  // The font byte of a grid cell without a mark.
  static constexpr std::uint8_t kPlainCell = 179;
  // A mark's position byte holds the row in its high four bits and the column in its low four.
  static constexpr int kPositionsPerAxis = 16;
  // The record's lengths and counts are read as signed bytes, so none may be larger.
  static constexpr std::size_t kMaxRecordCount = 127;

  struct Mark {
    std::uint8_t position = 0;  // row << 4 | column
    std::uint8_t character = 0;
    bool operator==(const Mark&) const = default;
  };
  using Row = std::array<std::uint8_t, kStrings>;

  // No grid rows yet; each row is the first six bytes of its line, filled up with spaces.
  GuitarTabDefinition(std::string name, std::string title, std::string_view upperRowLine,
                      std::string_view edgeLine);

  // Adds a grid row: every byte other than the plain cell is a mark at its column. Rows and
  // columns from 16 on cannot be told apart in a position byte, so they get no marks.
  void AddMarkRow(std::string_view line);

  [[nodiscard]] const std::string& GetName() const { return name_; }
  [[nodiscard]] const std::string& GetTitle() const { return title_; }
  [[nodiscard]] std::int32_t GetRowCount() const { return rowCount_; }
  [[nodiscard]] const std::vector<Mark>& GetMarks() const { return marks_; }
  [[nodiscard]] const Row& GetUpperRow() const { return upperRow_; }
  [[nodiscard]] const Row& GetEdgeRow() const { return edgeRow_; }
  // The first mark at the row and column; the plain cell where there is none.
  [[nodiscard]] std::uint8_t GetMarkChar(int row, int column) const;
  // String n (0 to 5) of the upper row and of the edge row; the display calls them the
  // fret and finger rows.
  [[nodiscard]] std::uint8_t GetUpperRowChar(int n) const { return upperRow_.at(n); }
  [[nodiscard]] std::uint8_t GetEdgeRowChar(int n) const { return edgeRow_.at(n); }
  [[nodiscard]] std::uint8_t GetFret(int n) const { return GetUpperRowChar(n); }
  [[nodiscard]] std::uint8_t GetFinger(int n) const { return GetEdgeRowChar(n); }

  // The definition held in a record: name, title, the two rows, the marks and the row count.
  // A length or count reaching past the bytes, or a negative length, is an error; a mark or
  // row count of 0 or below means none.
  [[nodiscard]] static Expected<GuitarTabDefinition> ReadRecord(
      std::span<const std::uint8_t> bytes);
  // The record: a name or title over 127 bytes, or more than 127 marks or rows, is refused
  // with an error (the reader would misread it).
  [[nodiscard]] Expected<std::vector<std::uint8_t>> WriteRecord() const;

  // "listingTitle {} displayTitle {} numStrings 6 numLines {}".
  [[nodiscard]] std::string ToString() const;

  bool operator==(const GuitarTabDefinition&) const = default;

 private:
  std::string name_;
  std::string title_;
  Row upperRow_{};
  Row edgeRow_{};
  std::vector<Mark> marks_;
  std::int32_t rowCount_ = 0;
};

// The first definition whose name equals the name exactly; empty when there is none.
[[nodiscard]] std::shared_ptr<GuitarTabDefinition> FindGuitarTabDefinition(
    const GuitarTabDefinition::List& list, std::string_view name);
// Appends a copy when no definition has exactly this name; true when it did.
bool AddGuitarTabDefinition(GuitarTabDefinition::List& list, const GuitarTabDefinition& definition);

}  // namespace qv

template <>
struct fmt::formatter<qv::GuitarTabDefinition> : qv::detail::IgnoreSpecFormatter {
  auto format(const qv::GuitarTabDefinition& definition, fmt::format_context& ctx) const {
    return fmt::format_to(ctx.out(), "{}", definition.ToString());
  }
};
