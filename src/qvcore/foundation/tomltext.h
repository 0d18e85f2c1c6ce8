#pragma once
// The settings file's TOML text: a parser guarded against nesting that would exhaust the stack,
// and a writer whose every key and string reads back as it was (the library's own writer leaves
// keys holding a quote, tab or line break unquoted and drops a string's leading line break).

#include <toml++/toml.h>

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace qv {

class TomlText {
 public:
  // Deeper tables, arrays or dotted keys are refused before the parser sees them.
  static constexpr std::size_t kDeepestNesting = 100;

  // Throws toml::parse_error, also for nesting deeper than kDeepestNesting.
  [[nodiscard]] static toml::table Parse(std::string_view text, std::string_view sourcePath = {});

  // Plain values first, then one [header] per table holding values; tables marked inline and
  // tables inside arrays are written inline.
  static void Write(std::ostream& out, const toml::table& root);

  // The text with every byte that is not part of a UTF-8 sequence read as a Latin-1 character,
  // as an older settings file may hold: TOML text is UTF-8, and the library's writer drops or
  // escapes such bytes on its own terms.
  [[nodiscard]] static std::string ValidUtf8(std::string_view text);

  // The most tables and arrays around any key or value of the text: one per header part, per
  // dotted-key part before the last and per inline table or array. Strings and comments are
  // skipped. Not a validator: the parser judges the syntax.
  [[nodiscard]] static std::size_t DeepestNesting(std::string_view text);
};

}  // namespace qv
