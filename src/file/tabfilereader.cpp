/*
 * Reads a text file into its non-blank lines, after checking that the first of them is the
 * expected header; the header itself is not returned.
 */
#include "file/tabfilereader.h"

#include <algorithm>
#include <fstream>

#include <fmt/format.h>

#include "qvcore/foundation/narrowtext.h"
#include "qvcore/foundation/trim.h"

namespace qv::io {

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), [](char c) {
    // Only A to Z change, so other bytes of narrow text compare exactly, whatever the locale.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lower;
}

}  // namespace

Expected<std::vector<std::string>> TabFileReader::ReadData() const {
  std::ifstream input(path_, std::ios::binary);
  if (!input) return std::unexpected(Error::Make("Failed to open file: " + path_.string()));
  std::vector<std::string> lines;
  bool headerSeen = false;
  for (std::string line; std::getline(input, line);) {
    if (Trim(line).empty()) continue;
    if (headerSeen) {
      lines.push_back(std::move(line));
    } else if (Lower(line) == Lower(kHeader)) {
      headerSeen = true;
    } else {
      return std::unexpected(Error::Make(fmt::format("invalid guitar tab file; got {} expected {}",
                                                     NarrowToUtf8(line), kHeader)));
    }
  }
  // The loop ends both at the end of the file and on a read failure; only the latter sets bad().
  if (input.bad()) return std::unexpected(Error::Make("Error reading file: " + path_.string()));
  // A blank file gets here too and gives an empty list, not an error.
  return lines;
}

}  // namespace qv::io
