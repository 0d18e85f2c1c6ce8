#pragma once
// The notices of the recovery notes as the next start tells them, every box answered: their
// texts, and nothing left to tell afterwards.

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "qvcore/io/recoverycopy.h"

namespace qv::test {

inline std::vector<std::string> TellAllNotices(std::span<const std::filesystem::path> folders) {
  std::vector<std::string> texts;
  for (const RecoveryCopy::Notice& notice : RecoveryCopy::PendingNotices(folders)) {
    texts.push_back(notice.text);
    RecoveryCopy::Told(folders, notice);
  }
  return texts;
}

}  // namespace qv::test
