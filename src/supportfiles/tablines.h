#pragma once
// Turns the lines of a guitar-tab file into definitions: ParseTabLines drops comments and
// blank lines and cuts each block's indentation; MakeGuitarTabDefinitions reads the name,
// title, upper row, edge row and grid rows of each definition.

#include <string>
#include <vector>

#include "qvcore/foundation/guitartabdefinition.h"

namespace qv::io {

// The lines without comments, blank lines and indentation, in file order. A block starts at
// each line whose first character after spaces and tabs is '['; the column of the 179 that
// starts its last grid line is its indentation (else the block before's).
[[nodiscard]] std::vector<std::string> ParseTabLines(const std::vector<std::string>& lines);
// The definitions of the cleaned lines, in file order.
[[nodiscard]] GuitarTabDefinition::List MakeGuitarTabDefinitions(
    const std::vector<std::string>& lines);

}  // namespace qv::io
