#pragma once
// Questions to the user: messages in a box captioned with the program's name, file
// questions through the platform services.

#include <gsl/pointers>

#include "qvcore/io/iuserinteraction.h"

class wxWindow;

namespace qv {

class UserInteraction final : public IUserInteraction {
 public:
  // Neither pointer is owned; owner may be null.
  UserInteraction(gsl::not_null<io::IOSSpecific*> platform, wxWindow* owner)
      : platform_(platform), owner_(owner) {}

  void ShowMessage(const std::string& message) override;
  std::optional<std::filesystem::path> SaveFileDialog(const std::string& title,
                                                      const std::filesystem::path& startPath,
                                                      const io::FileFilterList& filters) override;
  std::optional<std::filesystem::path> OpenFileDialog(const std::string& title,
                                                      const std::filesystem::path& startPath,
                                                      const io::FileFilterList& filters) override;

 private:
  gsl::not_null<io::IOSSpecific*> platform_;
  wxWindow* owner_;
};

}  // namespace qv
