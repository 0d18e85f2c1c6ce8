/*
 * Answers the platform questions of the core by handing each one on. Folder and executable paths
 * come from the shell folder functions and use no state of the object, while both file dialogs go
 * to the native dialog functions with the stored owner window as parent.
 */
#include "platform/ui/linuxplatform.h"

#include "platform/shell/shellfolders.h"
#include "platform/ui/filedialogs.h"

namespace qv::io {

std::filesystem::path LinuxPlatform::GetLocalAppDataFolder() {
  return platform::ShellFolders::LocalAppDataFolder();
}

std::filesystem::path LinuxPlatform::GetUserMusicFolder() {
  return platform::ShellFolders::MusicFolder();
}

std::filesystem::path LinuxPlatform::GetExecutablePath() {
  return platform::ShellFolders::ExecutablePath();
}

// An empty result passes through unchanged, so a caller has to test it before using the path.
std::optional<std::filesystem::path> LinuxPlatform::SaveFileDialog(
    const std::string& title, const std::filesystem::path& startPath,
    const FileFilterList& filters) {
  return ui::ShowSaveFileDialog(owner_, title, startPath, filters);
}

std::optional<std::filesystem::path> LinuxPlatform::OpenFileDialog(
    const std::string& title, const std::filesystem::path& startPath,
    const FileFilterList& filters) {
  return ui::ShowOpenFileDialog(owner_, title, startPath, filters);
}

}  // namespace qv::io
