/*
 * Turns INFO text into a property tree and back. Reading runs in a fixed order: the file is loaded
 * under a size limit, include lines are replaced by the text they name, the braces of the result
 * are counted, and only then does Boost's parser see it. Parse needs that order because the brace
 * count must cover included text too. Failures along the way are thrown as info_parser_error with
 * a source and line. Writing walks the tree recursively and quotes whatever the parser would
 * otherwise read differently.
 */
#include "qvcore/foundation/infotext.h"

#include <fmt/format.h>

#include <algorithm>
#include <boost/property_tree/info_parser.hpp>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

namespace qv {
namespace {

namespace fs = std::filesystem;
namespace info = boost::property_tree::info_parser;
using boost::property_tree::ptree;

constexpr int kIndentWidth = 4;
constexpr std::size_t kReadChunk = 1 << 16;

[[noreturn]] void Fail(const std::string& message, const std::string& source, std::size_t line) {
  throw info::info_parser_error(message, source, line);
}

// An ordinary file of at most kLargestText bytes; devices, pipes and folders are refused
// before they are opened, a file that grows while read is cut off at the limit.
std::string ReadOrdinaryFile(const fs::path& file, const std::string& source, std::size_t line) {
  // A missing file reports through the error code or as a non-regular type instead of throwing, so
  // it ends in the same parser error as a folder.
  std::error_code error;
  if (!fs::is_regular_file(fs::status(file, error)) || error) {
    Fail("not an ordinary file: " + file.string(), source, line);
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail("cannot open " + file.string(), source, line);
  std::string text;
  std::string chunk(kReadChunk, '\0');
  // The last read usually comes up short and fails, yet gcount still holds its bytes; the loop
  // ends on the read that yields none.
  while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
    text.append(chunk, 0, static_cast<std::size_t>(in.gcount()));
    // Checked after each chunk, so at most 64 KB beyond the limit is ever held. A file of exactly
    // 4 MB passes.
    if (text.size() > InfoText::kLargestText)
      Fail("file too large: " + file.string(), source, line);
  }
  if (in.bad()) Fail("cannot read " + file.string(), source, line);
  return text;
}

// The greatest depth seen and the line where it was first reached.
struct Nesting {
  std::size_t depth = 0;
  std::size_t line = 0;
};

// Follows the reader's tokens: per line, braces standing alone, quoted strings and words.
Nesting ScanNesting(std::string_view text) {
  Nesting deepest;
  std::size_t depth = 0;
  std::size_t line = 1;
  std::size_t at = 0;
  const auto isSpace = [](char c) { return info::is_ascii_space(c) && c != '\n'; };
  while (at < text.size()) {
    const char c = text[at];
    if (c == '\n') {
      ++line;
      ++at;
    } else if (isSpace(c)) {
      ++at;
    } else if (c == ';') {
      // A comment runs up to the newline, which is left for the next round so that the line count
      // stays right.
      at = std::min(text.find('\n', at), text.size());
    } else if (c == '{' || c == '}') {
      // A brace counts only where a token starts: "a {" adds a level, while "a{" is a single word
      // and adds none. A closing brace at depth 0 stays at 0, as the unsigned count would
      // otherwise wrap.
      depth = c == '{' ? depth + 1 : (depth > 0 ? depth - 1 : 0);
      if (depth > deepest.depth) deepest = {depth, line};
      ++at;
    } else if (c == '"') {
      // An escaped character is skipped with its backslash, so \" does not end the string. The
      // newline does end it, so an unclosed quote cannot hide braces on later lines.
      for (++at; at < text.size() && text[at] != '"' && text[at] != '\n'; ++at) {
        if (text[at] == '\\' && at + 1 < text.size() && text[at + 1] != '\n') ++at;
      }
      if (at < text.size() && text[at] == '"') ++at;
    } else {
      while (at < text.size() && !info::is_ascii_space(text[at]) && text[at] != ';') ++at;
    }
  }
  return deepest;
}

// One expander serves one whole expansion: the recursion shares total_, so many small includes
// together meet the same limit as one large file.
class IncludeExpander {
 public:
  // The text with each include line replaced by the checked, expanded text it names.
  std::string Expand(const std::string& text, const std::string& source, int includeDepth) {
    std::string expanded;
    std::istringstream lines(text);
    std::string line;
    for (std::size_t lineNumber = 1; std::getline(lines, line); ++lineNumber) {
      const auto included = IncludedFile(line, source, lineNumber);
      if (!included) {
        Append(expanded, line + '\n', source, lineNumber);
        continue;
      }
      // The outermost text has depth 0, so ten included files may be open inside one another and
      // the eleventh is refused. This also ends a file that includes itself.
      if (includeDepth >= InfoText::kDeepestInclude) {
        Fail(fmt::format("includes nested deeper than {}", InfoText::kDeepestInclude), source,
             lineNumber);
      }
      // A relative name is resolved against the working directory, not the folder of the including
      // file.
      const auto includedText = ReadOrdinaryFile(*included, source, lineNumber);
      expanded += Expand(includedText, *included, includeDepth + 1);  // counted line by line
    }
    return expanded;
  }

 private:
  // The name an include line gives, read as the reader reads it.
  static std::optional<std::string> IncludedFile(const std::string& line, const std::string& source,
                                                 std::size_t lineNumber) {
    const char* text = line.c_str();
    info::skip_whitespace(text);
    if (*text != '#') return std::nullopt;
    ++text;
    try {
      if (info::read_word(text) != "include") return std::nullopt;
      auto name = info::read_string(text, static_cast<bool*>(nullptr));
      info::skip_whitespace(text);
      if (*text != '\0') Fail("expected end of line", source, lineNumber);
      return name;
    } catch (const info::info_parser_error& error) {
      if (error.line() != 0) throw;
      Fail(error.message(), source, lineNumber);
    }
  }

  void Append(std::string& expanded, const std::string& text, const std::string& source,
              std::size_t lineNumber) {
    // Added before the comparison and before the text is appended, so the expanded text never
    // exceeds the limit.
    total_ += text.size();
    if (total_ > InfoText::kLargestText)
      Fail("settings with includes too large", source, lineNumber);
    expanded += text;
  }

  std::uintmax_t total_ = 0;
};

void WriteIndent(std::ostream& out, int indent) {
  out << std::string(static_cast<std::size_t>(indent * kIndentWidth), ' ');
}

// A key starting with '#' would read as a directive.
bool KeyNeedsQuotes(const std::string& escaped) {
  // The escaped form is tested, in which a line break is already a backslash and a letter. An
  // empty key is not simple, so front() is reached only with a character present.
  return !info::is_simple_key(escaped) || escaped.front() == '#';
}

// After a quoted key the reader takes a leading backslash for a line continuation.
bool DataNeedsQuotes(const std::string& escaped) {
  return !info::is_simple_data(escaped) || escaped.front() == '\\';
}

// The root comes in with indent -1 and writes only its children, without braces. A key "a" with
// value 1 and child "b" then gives "a 1", "{", the child indented by four blanks, and "}". The
// caller has already written the key, so the value continues its line.
void WriteNode(std::ostream& out, const ptree& node, int indent) {
  if (indent >= 0) {
    const auto data = info::create_escapes(node.data());
    if (!data.empty()) {
      out << ' ' << (DataNeedsQuotes(data) ? '"' + data + '"' : data) << '\n';
    } else {
      // A leaf without a value gets explicit empty quotes; a node with children needs none, since
      // its brace follows on the next line.
      out << (node.empty() ? " \"\"\n" : "\n");
    }
  }
  if (node.empty()) return;
  if (indent >= 0) {
    WriteIndent(out, indent);
    out << "{\n";
  }
  for (const auto& [key, child] : node) {
    const auto escaped = info::create_escapes(key);
    WriteIndent(out, indent + 1);
    out << (KeyNeedsQuotes(escaped) ? '"' + escaped + '"' : escaped);
    WriteNode(out, child, indent + 1);
  }
  if (indent >= 0) {
    WriteIndent(out, indent);
    out << "}\n";
  }
}

}  // namespace

ptree InfoText::Read(const fs::path& file) {
  return Parse(ReadOrdinaryFile(file, file.string(), 0), file.string());
}

ptree InfoText::Parse(const std::string& text, const std::string& sourceName) {
  const auto expanded = IncludeExpander().Expand(text, sourceName, 0);
  const auto nesting = ScanNesting(expanded);
  // Exactly 100 levels pass. The reported line counts in the expanded text, so it moves on by the
  // lines of earlier includes.
  if (nesting.depth > kDeepestNesting) {
    Fail(fmt::format("settings nested deeper than {} levels", kDeepestNesting), sourceName,
         nesting.line);
  }
  std::istringstream in(expanded);
  ptree tree;
  info::read_info_internal(in, tree, sourceName, 0);
  return tree;
}

void InfoText::Write(std::ostream& out, const ptree& tree) { WriteNode(out, tree, -1); }

std::size_t InfoText::DeepestNesting(std::string_view text) { return ScanNesting(text).depth; }

}  // namespace qv
