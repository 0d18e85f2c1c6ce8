#pragma once
// Reads a name list (patches, drum sounds, record patches, controllers): a header line, a
// blank line, then one name per line, line k naming entry k. Lines starting with '#' are
// comments and take no position; a blank line is an entry without a name.

#include <istream>
#include <string>
#include <vector>

#include "qvcore/foundation/error.h"

namespace qv::io {

class PatchListFileReader {
 public:
  // The program's copy numbers its unnamed entries; the user's copy leaves them empty, so the
  // merge keeps the program's names there.
  enum class ShouldAddIndices { No, Yes };

  // The stream is borrowed and must outlive the reader.
  PatchListFileReader(std::istream& input, int count, std::string header);

  // Exactly `count` names, or an error naming what is wrong with the file.
  [[nodiscard]] Expected<std::vector<std::string>> GetData(ShouldAddIndices addIndices) const;

 private:
  std::istream& input_;
  int count_;
  std::string header_;
};

// The names "0" to count - 1: the program's copy's unnamed entries, and the whole list when it
// cannot be loaded.
[[nodiscard]] std::vector<std::string> NumberedNames(int count);

// The program's names with every non-empty user name put in its place; as long as the
// program's list.
[[nodiscard]] std::vector<std::string> MergePatchLists(const std::vector<std::string>& program,
                                                       const std::vector<std::string>& user);

}  // namespace qv::io
