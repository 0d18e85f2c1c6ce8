#pragma once
// The custom bar-number list of the song settings: a text such as "1, 5-8;12.end" read as
// inclusive ranges of 1-based bar numbers. Pieces are separated by commas, blanks,
// semicolons, colons and tabs; a piece is a number or two numbers joined by "-" or "."; "end"
// is the last bar there can be. A part that does not start with a number counts as 0, and a
// number too large for an int counts as "end".

#include <string_view>
#include <vector>

namespace qv {

class BarNumberList {
 public:
  explicit BarNumberList(std::string_view text);

  // Whether some range holds the bar; a range written backwards holds nothing.
  [[nodiscard]] bool Contains(int bar) const;

  struct Range {
    int first = 0;
    int last = 0;
    bool operator==(const Range&) const = default;
  };
  [[nodiscard]] const std::vector<Range>& GetRanges() const { return ranges_; }

 private:
  std::vector<Range> ranges_;
};

}  // namespace qv
