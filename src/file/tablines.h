#pragma once
// Turns the lines of a guitar-tab file into definitions: ParseTabLines drops comments and
// blank lines and cuts each block's indentation; MakeGuitarTabDefinitions reads the name,
// title, upper row, edge row and grid rows of each definition.

#include <string>
#include <string_view>
#include <vector>

#include "qvcore/symbols/guitartabdefinition.h"

namespace qv::io {

// The line without trailing white space; empty for a blank line or a ';' comment.
[[nodiscard]] std::string TrimTabLine(std::string_view line);
// Appends the block's lines to the output without their first `indentation` characters (a
// line shorter than that becomes empty) and empties the block.
void EmitTabBlock(std::vector<std::string>& block, std::size_t indentation,
                  std::vector<std::string>& output);
// The lines without comments, blank lines and indentation, in file order. A block starts at
// each line whose first character after spaces and tabs is '['; the column of the 179 that
// starts its last grid line is its indentation (else the block before's).
[[nodiscard]] std::vector<std::string> ParseTabLines(const std::vector<std::string>& lines);
// The definitions of the cleaned lines, in file order.
[[nodiscard]] GuitarTabDefinition::List MakeGuitarTabDefinitions(
    const std::vector<std::string>& lines);

}  // namespace qv::io
