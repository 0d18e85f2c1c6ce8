#pragma once
// The questions the program puts to the user outside its own windows.

#include <filesystem>
#include <optional>
#include <string>

#include "qvcore/io/platformservices.h"

namespace qv {

class IUserInteraction {
 public:
  virtual void ShowMessage(const std::string& message) = 0;
  virtual std::optional<std::filesystem::path> SaveFileDialog(
      const std::string& title, const std::filesystem::path& startPath,
      const io::FileFilterList& filters) = 0;
  virtual std::optional<std::filesystem::path> OpenFileDialog(
      const std::string& title, const std::filesystem::path& startPath,
      const io::FileFilterList& filters) = 0;

 protected:
  ~IUserInteraction() = default;
};

}  // namespace qv
