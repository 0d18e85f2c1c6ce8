#pragma once
// The Information dialog's record: the composition's texts and the first page's number.

#include <string>

namespace qv::records {

struct InformationArgs {
  std::string songTitle;
  std::string composer;
  std::string userString1;
  std::string userString2;
  std::string userString3;
  std::string copyright;
  int startPageNumber = 1;

  bool operator==(const InformationArgs&) const = default;
};

}  // namespace qv::records
