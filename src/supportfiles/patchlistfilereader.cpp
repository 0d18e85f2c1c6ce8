/*
 * Turns a text name list into exactly as many names as its reader was built for, and lays one list
 * over another. GetData first collects the lines that are not comments, then checks the header and
 * the blank line after it, then copies names by position. Since it reads the borrowed stream to
 * its end, a second call on the same reader finds no lines and reports an empty file.
 */
#include "supportfiles/patchlistfilereader.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "qvcore/foundation/narrowtext.h"
#include "qvcore/foundation/stringutils.h"
#include "qvcore/foundation/trim.h"

namespace qv::io {

// A negative count becomes 0 here, so the cast to size_t in GetData cannot wrap to a huge length.
PatchListFileReader::PatchListFileReader(std::istream& input, int count, std::string header)
    : input_(input), count_(std::max(count, 0)), header_(std::move(header)) {}

Expected<std::vector<std::string>> PatchListFileReader::GetData(ShouldAddIndices addIndices) const {
  std::vector<std::string> lines;
  for (std::string line; std::getline(input_, line);) {
    std::string trimmed = Trim(line);
    if (!trimmed.starts_with('#')) lines.push_back(NarrowToUtf8(trimmed));
  }
  const auto header = std::ranges::find_if(lines, [](const auto& line) { return !line.empty(); });
  if (header == lines.end()) {
    return std::unexpected(
        Error::Make(ErrorKind::Truncated, "Invalid patch file; file appears to be empty"));
  }
  if (!EqualsIgnoringAsciiCase(*header, header_)) {
    return std::unexpected(
        Error::Make(ErrorKind::Unsupported,
                    fmt::format("Invalid header line; expected {}; found {}", header_, *header)));
  }
  const auto count = static_cast<std::size_t>(count_);
  if (header + 1 == lines.end()) return std::vector<std::string>(count);
  // The header is not the last line here, so header[1] exists and header + 2 is at most end().
  if (!header[1].empty()) {
    return std::unexpected(Error::Make(
        ErrorKind::Malformed,
        fmt::format("Invalid line after header line; expected blank line; found {}", header[1])));
  }
  std::vector<std::string> names =
      addIndices == ShouldAddIndices::Yes ? NumberedNames(count_) : std::vector<std::string>(count);
  const auto entries = header + 2;
  // Lines beyond the count are ignored and missing ones keep the default: with a count of 128 and
  // 3 lines, only entries 0 to 2 can change.
  const auto used = std::min<std::size_t>(count, static_cast<std::size_t>(lines.end() - entries));
  for (std::size_t k = 0; k < used; ++k) {
    if (!entries[k].empty()) names[k] = entries[k];
  }
  return names;
}

std::vector<std::string> NumberedNames(int count) {
  std::vector<std::string> names;
  for (int k = 0; k < count; ++k) names.push_back(std::to_string(k));
  return names;
}

std::vector<std::string> MergePatchLists(const std::vector<std::string>& program,
                                         const std::vector<std::string>& user) {
  std::vector<std::string> merged = program;
  const std::size_t shared = std::min(program.size(), user.size());
  for (std::size_t k = 0; k < shared; ++k) {
    if (!user[k].empty()) merged[k] = user[k];
  }
  return merged;
}

}  // namespace qv::io
