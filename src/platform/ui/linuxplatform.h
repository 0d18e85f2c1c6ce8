#pragma once
// The platform services on a Linux desktop: XDG folders, /proc/self/exe and the
// toolkit's native file dialogs, owned by the given window.

#include "qvcore/io/platformservices.h"

class wxWindow;

namespace qv::io {

class LinuxPlatform final : public IOSSpecific {
 public:
  // owner: the dialogs' parent, may be null; not owned.
  explicit LinuxPlatform(wxWindow* owner) : owner_(owner) {}

  std::filesystem::path GetLocalAppDataFolder() override;
  std::filesystem::path GetUserMusicFolder() override;
  std::filesystem::path GetExecutablePath() override;
  std::optional<std::filesystem::path> SaveFileDialog(const std::string& title,
                                                      const std::filesystem::path& startPath,
                                                      const FileFilterList& filters) override;
  std::optional<std::filesystem::path> OpenFileDialog(const std::string& title,
                                                      const std::filesystem::path& startPath,
                                                      const FileFilterList& filters) override;

 private:
  wxWindow* owner_;
};

}  // namespace qv::io
