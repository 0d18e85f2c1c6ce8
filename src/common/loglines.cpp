/*
 * Turns a log format into a regular expression in one left-to-right pass, escaping the literal
 * text and replacing each brace field with an escaped value or a capture group.
 */
#include "common/loglines.h"

namespace qv::loglines {
namespace {

constexpr std::string_view kRegexSpecials = R"(\^$.|?*+()[]{}/)";

void AppendEscaped(std::string& pattern, std::string_view text) {
  for (const char c : text) {
    if (kRegexSpecials.find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
}

}  // namespace

std::string LogLinePattern(std::string_view format,
                           std::initializer_list<std::string_view> values) {
  std::string pattern;
  const auto* value = values.begin();
  std::size_t at = 0;
  while (at < format.size()) {
    const std::size_t open = format.find('{', at);
    const std::size_t close = open == std::string_view::npos ? open : format.find('}', open);
    if (close == std::string_view::npos) {
      AppendEscaped(pattern, format.substr(at));
      break;
    }
    AppendEscaped(pattern, format.substr(at, open - at));
    if (value != values.end()) {
      AppendEscaped(pattern, *value++);
    } else {
      // A lazy group needs following text to stop at; ending the pattern it would match nothing,
      // so the last field takes everything up to the line break.
      pattern += close + 1 == format.size() ? "([^\\r\\n]*)" : "(.*?)";
    }
    at = close + 1;
  }
  return pattern;
}

}  // namespace qv::loglines
