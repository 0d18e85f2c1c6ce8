#include "qvcore/foundation/tomltext.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace qv {
namespace {

using namespace std::string_view_literals;

// Strings are written on one line: a multi-line string loses a leading line break on reading.
constexpr auto kValueFlags =
    toml::toml_formatter::default_flags & ~toml::format_flags::allow_multi_line_strings;
// The library would write a line break raw inside a literal string, which no reader accepts.
constexpr auto kLineBreakFlags = kValueFlags & ~toml::format_flags::allow_literal_strings;

bool IsBareKeyCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

void WriteString(std::ostream& out, std::string_view text) {
  const toml::value<std::string> value(TomlText::ValidUtf8(text));
  const bool lineBreak = text.find('\n') != std::string_view::npos;
  out << toml::toml_formatter(value, lineBreak ? kLineBreakFlags : kValueFlags);
}

void WriteValue(std::ostream& out, const toml::node& value) {
  if (const auto* text = value.as_string()) {
    WriteString(out, text->get());
  } else {
    out << toml::toml_formatter(value, kValueFlags);
  }
}

void WriteKey(std::ostream& out, std::string_view key) {
  if (!key.empty() && std::ranges::all_of(key, IsBareKeyCharacter)) {
    out << key;
    return;
  }
  // Written as a string value, which the library always quotes and escapes.
  WriteString(out, key);
}

// The length of the UTF-8 sequence the text starts with; 0 when it starts with none.
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  struct Lead {
    unsigned char first, last;  // lead bytes of this row
    std::size_t length;
    unsigned char secondLow, secondHigh;  // the byte after the lead
  };
  static constexpr Lead kLeads[] = {
      {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
      {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
      {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
  };
  const auto* row = std::ranges::find_if(kLeads, [lead](const Lead& candidate) {
    return lead >= candidate.first && lead <= candidate.last;
  });
  if (row == std::end(kLeads) || text.size() < row->length) return 0;
  if (byte(1) < row->secondLow || byte(1) > row->secondHigh) return 0;
  for (std::size_t i = 2; i < row->length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return row->length;
}

bool IsBlockTable(const toml::node& node) {
  const auto* table = node.as_table();
  return table != nullptr && !table->is_inline();
}

void WriteInline(std::ostream& out, const toml::node& node);

void WriteInlineTable(std::ostream& out, const toml::table& table) {
  if (table.empty()) {
    out << "{}";
    return;
  }
  out << "{ ";
  bool first = true;
  for (const auto& [key, child] : table) {
    if (!first) out << ", ";
    first = false;
    WriteKey(out, key.str());
    out << " = ";
    WriteInline(out, child);
  }
  out << " }";
}

void WriteInlineArray(std::ostream& out, const toml::array& array) {
  out << '[';
  bool first = true;
  for (const auto& element : array) {
    out << (first ? " " : ", ");
    first = false;
    WriteInline(out, element);
  }
  out << (array.empty() ? "]" : " ]");
}

void WriteInline(std::ostream& out, const toml::node& node) {
  if (const auto* table = node.as_table()) {
    WriteInlineTable(out, *table);
  } else if (const auto* array = node.as_array()) {
    WriteInlineArray(out, *array);
  } else {
    WriteValue(out, node);
  }
}

std::string HeaderPath(const std::vector<std::string_view>& path) {
  std::ostringstream header;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (i > 0) header << '.';
    WriteKey(header, path[i]);
  }
  return header.str();
}

// A table holding only block tables gets no header of its own; their headers name it.
bool NeedsHeader(const toml::table& table) {
  return table.empty() ||
         !std::ranges::all_of(table, [](const auto& entry) { return IsBlockTable(entry.second); });
}

// Lines apart, no line break after the last; a blank line before each header, and each
// table's header and entries indented one step further than the nearest headed table above it.
class BlockWriter {
 public:
  explicit BlockWriter(std::ostream& out) : out_(out) {}

  void WriteTable(const toml::table& table, int indent) {
    if (!path_.empty() && NeedsHeader(table)) {
      ++indent;
      if (started_) out_ << '\n';
      StartLine(indent);
      out_ << '[' << HeaderPath(path_) << ']';
    }
    for (const auto& [key, child] : table) {
      if (IsBlockTable(child)) continue;
      StartLine(indent);
      WriteKey(out_, key.str());
      out_ << " = ";
      WriteInline(out_, child);
    }
    for (const auto& [key, child] : table) {
      if (!IsBlockTable(child)) continue;
      path_.push_back(key.str());
      WriteTable(*child.as_table(), indent);
      path_.pop_back();
    }
  }

 private:
  static constexpr int kIndentWidth = 4;

  void StartLine(int indent) {
    if (started_) out_ << '\n';
    started_ = true;
    out_ << std::string(static_cast<std::size_t>(std::max(indent, 0) * kIndentWidth), ' ');
  }

  std::ostream& out_;
  std::vector<std::string_view> path_;
  bool started_ = false;
};

// Follows the text as keys and values, counting the tables and arrays around each of them:
// one per header part, per dotted-key part before the last, and per inline table or array.
class NestingScanner {
 public:
  explicit NestingScanner(std::string_view text) : text_(text) {}

  void Run() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '#') {
        SkipComment();
      } else if (c == '"' || c == '\'') {
        SkipString(c);
      } else {
        Step(c);
        ++at_;
      }
    }
  }

  [[nodiscard]] std::size_t Deepest() const { return deepest_; }
  [[nodiscard]] std::size_t DeepestLine() const { return deepestLine_; }

 private:
  enum class Mode { kKey, kHeader, kValue };
  struct Open {
    char bracket;
    std::size_t depth;
  };

  void Step(char c) {
    if (c == '\n') ++line_;
    switch (mode_) {
      case Mode::kKey:
        return StepKey(c);
      case Mode::kHeader:
        return StepHeader(c);
      case Mode::kValue:
        return StepValue(c);
    }
  }

  void StepKey(char c) {
    if (c == '[' && open_.empty()) {
      mode_ = Mode::kHeader;
      keyParts_ = 1;
      arrayHeader_ = false;
    } else if (c == '.') {
      ++keyParts_;
    } else if (c == '=') {
      valueDepth_ = Enclosing() + keyParts_ - 1;
      Note(valueDepth_);
      mode_ = Mode::kValue;
      keyParts_ = 1;
    } else if (c == '}') {
      Close();
    } else if (c == '\n') {
      keyParts_ = 1;
    }
  }

  void StepHeader(char c) {
    if (c == '[') {
      arrayHeader_ = true;  // "[[": the last part names an array of tables
    } else if (c == '.') {
      ++keyParts_;
    } else if (c == ']') {
      headerParts_ = keyParts_ + (arrayHeader_ ? 1 : 0);
      Note(headerParts_);
      mode_ = Mode::kKey;
      keyParts_ = 1;
    }
  }

  void StepValue(char c) {
    if (c == '{' || c == '[') {
      const bool inArray = !open_.empty() && open_.back().bracket == '[';
      open_.push_back({c, (inArray ? open_.back().depth : valueDepth_) + 1});
      Note(open_.back().depth);
      if (c == '{') mode_ = Mode::kKey;
    } else if (c == '}' || c == ']') {
      Close();
    } else if (c == ',' && !open_.empty() && open_.back().bracket == '{') {
      mode_ = Mode::kKey;
    } else if (c == '\n' && open_.empty()) {
      mode_ = Mode::kKey;
    }
  }

  // Tables a key at this point sits in.
  [[nodiscard]] std::size_t Enclosing() const {
    return open_.empty() ? headerParts_ : open_.back().depth;
  }

  void Close() {
    if (!open_.empty()) open_.pop_back();
    mode_ = Mode::kValue;  // a closed table or array was a value
  }

  void Note(std::size_t depth) {
    if (depth <= deepest_) return;
    deepest_ = depth;
    deepestLine_ = line_;
  }

  void SkipComment() {
    const auto end = text_.find('\n', at_);
    at_ = end == std::string_view::npos ? text_.size() : end;
  }

  void SkipString(char quote) {
    const std::string triple(3, quote);
    const bool multiLine = text_.substr(at_, 3) == triple;
    at_ += multiLine ? 3 : 1;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '\\' && quote == '"') {
        at_ += 2;
        continue;
      }
      if (c == '\n') {
        if (!multiLine) return;  // an unterminated string; the parser reports it
        ++line_;
      }
      if (c == quote && (!multiLine || text_.substr(at_, 3) == triple)) {
        at_ += multiLine ? 3 : 1;
        // Up to two more quotes before the closing three belong to the string.
        for (int extra = 0; multiLine && extra < 2 && at_ < text_.size() && text_[at_] == quote;
             ++extra) {
          ++at_;
        }
        return;
      }
      ++at_;
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
  Mode mode_ = Mode::kKey;
  std::size_t headerParts_ = 0;
  std::size_t keyParts_ = 1;
  bool arrayHeader_ = false;
  std::size_t valueDepth_ = 0;
  std::vector<Open> open_;
  std::size_t deepest_ = 0;
  std::size_t deepestLine_ = 1;
};

}  // namespace

std::string TomlText::ValidUtf8(std::string_view text) {
  std::string valid;
  valid.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (const auto length = Utf8SequenceLength(text.substr(at)); length > 0) {
      valid.append(text.substr(at, length));
      at += length;
      continue;
    }
    const auto latin1 = static_cast<unsigned char>(text[at++]);
    valid += static_cast<char>(0xC0 | (latin1 >> 6));
    valid += static_cast<char>(0x80 | (latin1 & 0x3F));
  }
  return valid;
}

toml::table TomlText::Parse(std::string_view text, std::string_view sourcePath) {
  NestingScanner scanner(text);
  scanner.Run();
  if (scanner.Deepest() > kDeepestNesting) {
    const auto line = static_cast<toml::source_index>(scanner.DeepestLine());
    const auto message = fmt::format("settings nested deeper than {} levels", kDeepestNesting);
    throw toml::parse_error(message.c_str(), toml::source_position{line, 1},
                            std::make_shared<const std::string>(sourcePath));
  }
  return toml::parse(text, sourcePath);
}

void TomlText::Write(std::ostream& out, const toml::table& root) {
  BlockWriter(out).WriteTable(root, -1);
}

std::size_t TomlText::DeepestNesting(std::string_view text) {
  NestingScanner scanner(text);
  scanner.Run();
  return scanner.Deepest();
}

}  // namespace qv
