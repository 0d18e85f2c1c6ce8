/*
 * Cleans the lines of a guitar-tab file and assembles definitions from them. ParseTabLines must
 * run first, because the builder tells lines apart by their very first character.
 * TabDefinitionBuilder is a state machine: a line is stored according to the current state, some
 * first characters force a state, and a definition is made once a name and an edge row have both
 * been seen.
 */
#include "supportfiles/tablines.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "qvcore/foundation/narrowtext.h"
#include "qvcore/foundation/trim.h"

namespace qv::io {

namespace {

constexpr char kGridStart = static_cast<char>(GuitarTabDefinition::kPlainCell);
constexpr char kEdgeStart = static_cast<char>(0xD5);

bool StartsUpperRow(char first) {
  return first == '*' || first == '.' || first == 'o' || first == 'x';
}

// Reads one definition after another; the remembered lines carry over to the next one.
class TabDefinitionBuilder {
 public:
  // A '[' line, or one that starts an upper row, overrides the state, so a definition may leave
  // out its title or upper row; the one remembered from before is then used.
  void Add(const std::string& line) {
    const char first = line.empty() ? '\0' : line.front();
    if (StartsUpperRow(first)) state_ = State::UpperRow;
    if (first == '[') state_ = State::Name;
    if (first == kEdgeStart) {
      edge_ = line;
      progress_ |= kEdgeSeen;
      state_ = State::Edge;
    } else {
      TakeByState(line);
    }
    // Equality, not a bit test: once kDefinitionMade is set, a further edge row does not open a
    // second definition.
    if (progress_ == (kNameSeen | kEdgeSeen)) StartDefinition();
  }

  [[nodiscard]] GuitarTabDefinition::List Take() { return std::move(definitions_); }

 private:
  enum class State { Name, Ignore, UpperRow, Title, Edge, Grid };
  static constexpr int kNameSeen = 1;
  static constexpr int kEdgeSeen = 2;
  static constexpr int kDefinitionMade = 4;
  static constexpr int kDefinitionOpen = kNameSeen | kEdgeSeen | kDefinitionMade;

  void TakeByState(const std::string& line) {
    switch (state_) {
      case State::Name:
        name_ = Trim(line, "[]");
        // Assigning drops the bits of the previous definition, so an edge row seen before the name
        // does not count for it.
        progress_ = kNameSeen;
        state_ = State::Title;
        break;
      case State::Ignore:
        break;
      case State::UpperRow:
        upperRow_ = line;
        state_ = State::Ignore;
        break;
      case State::Title:
        title_ = line;
        state_ = State::UpperRow;
        break;
      case State::Edge:
      case State::Grid:
        // Only an open definition takes grid rows; this also keeps back() from being called on an
        // empty list.
        if (progress_ == kDefinitionOpen) definitions_.back()->AddMarkRow(line);
        state_ = State::Grid;
        break;
    }
  }

  void StartDefinition() {
    definitions_.push_back(std::make_shared<GuitarTabDefinition>(
        NarrowToUtf8(name_), NarrowToUtf8(title_), upperRow_, edge_));
    progress_ = kDefinitionOpen;
  }

  State state_ = State::Name;
  int progress_ = 0;
  std::string name_;
  std::string title_;
  std::string upperRow_;
  std::string edge_;
  GuitarTabDefinition::List definitions_;
};

// The line without trailing white space; empty for a blank line or a ';' comment.
std::string TrimTabLine(std::string_view line) {
  const std::string trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';') return {};
  return TrimEnd(line);
}

// Appends the block's lines to the output without their first `indentation` characters (a
// line shorter than that becomes empty) and empties the block.
void EmitTabBlock(std::vector<std::string>& block, std::size_t indentation,
                  std::vector<std::string>& output) {
  for (const std::string& line : block) {
    output.push_back(line.substr(std::min(indentation, line.size())));
  }
  block.clear();
}

}  // namespace

std::vector<std::string> ParseTabLines(const std::vector<std::string>& lines) {
  std::vector<std::string> output;
  std::vector<std::string> block;
  std::size_t indentation = 0;
  for (const std::string& line : lines) {
    std::string kept = TrimTabLine(line);
    if (kept.empty()) continue;
    const std::size_t first = kept.find_first_not_of(" \t");
    if (kept[first] == '[') {
      // Lines wait in the block because its indentation is known only once its grid lines have
      // been read; the '[' line itself then opens the next block.
      EmitTabBlock(block, indentation, output);
    } else if (kept[first] == kGridStart) {
      // With the grid starting at column 4, four characters are cut from the lines of the block,
      // the name and title lines included.
      indentation = first;
    }
    block.push_back(std::move(kept));
  }
  EmitTabBlock(block, indentation, output);
  return output;
}

GuitarTabDefinition::List MakeGuitarTabDefinitions(const std::vector<std::string>& lines) {
  TabDefinitionBuilder builder;
  for (const std::string& line : lines) builder.Add(line);
  return builder.Take();
}

}  // namespace qv::io
