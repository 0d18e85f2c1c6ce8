#pragma once
// The old INFO settings file's text: a reader that only follows includes of ordinary files of a
// settings file's size and refuses nesting that would exhaust the stack, and a writer whose
// output the reader accepts and reads back equal (the library's writer leaves a key starting
// with '#' or a value starting with a backslash in forms its reader rejects).

#include <boost/property_tree/ptree.hpp>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

namespace qv {

class InfoText {
 public:
  static constexpr std::size_t kDeepestNesting = 100;
  static constexpr int kDeepestInclude = 10;
  // The largest file, and the largest text once includes are put in place.
  static constexpr std::uintmax_t kLargestText = std::uintmax_t{4} << 20;

  // Reads the file with its includes in place. Throws
  // boost::property_tree::info_parser_error for a file or include that is not an ordinary file
  // or is too large, includes too deep, nesting deeper than kDeepestNesting and syntax errors.
  [[nodiscard]] static boost::property_tree::ptree Read(const std::filesystem::path& file);

  // Parses text holding no includes; errors as Read.
  [[nodiscard]] static boost::property_tree::ptree Parse(const std::string& text,
                                                         const std::string& sourceName);

  // Writes the tree with children indented by four spaces, keys and values quoted and escaped
  // where the reader needs it.
  static void Write(std::ostream& out, const boost::property_tree::ptree& tree);

  // The deepest brace nesting of the text, following the reader's tokens.
  [[nodiscard]] static std::size_t DeepestNesting(std::string_view text);
};

}  // namespace qv
