/*
 * Reads a guitar-tab file line by line, accepting content only after the header line has been met.
 * Lines are stored exactly as read, since Trim serves only to find the blank ones; indentation has
 * to survive for ParseTabLines to measure.
 */
#include "supportfiles/tabfilereader.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>

#include "qvcore/foundation/fileutils.h"
#include "qvcore/foundation/narrowtext.h"
#include "qvcore/foundation/stringutils.h"
#include "qvcore/foundation/trim.h"

namespace qv::io {

Expected<std::vector<std::string>> TabFileReader::ReadData() const {
  std::ifstream input(path_, std::ios::binary);
  if (!input)
    return std::unexpected(
        Error::Make(FileUtils::OpenFailureKind(path_), "Failed to open file: " + path_.string()));
  std::vector<std::string> lines;
  bool headerSeen = false;
  for (std::string line; std::getline(input, line);) {
    if (Trim(line).empty()) continue;
    if (headerSeen) {
      lines.push_back(std::move(line));
    } else if (EqualsIgnoringAsciiCase(line, kHeader)) {
      headerSeen = true;
    } else {
      return std::unexpected(Error::Make(
          ErrorKind::Unsupported,
          fmt::format("invalid guitar tab file; got {} expected {}", NarrowToUtf8(line), kHeader)));
    }
  }
  // getline ends the loop at the end of the file and on a read failure alike; bad() tells the
  // failure apart, so a partial list is not returned.
  if (input.bad())
    return std::unexpected(Error::Make(ErrorKind::Io, "Error reading file: " + path_.string()));
  return lines;
}

}  // namespace qv::io
