/*
 * Sends messages to the modal message box and file questions to the platform services, whose
 * answers go back unchanged. The stored window owns only the message boxes; the file dialogs get
 * their parent from the platform object.
 */
#include "platform/ui/userinteraction.h"

#include "platform/ui/messagebox.h"

namespace qv {

namespace {
// The low four bits are 0, giving an OK button alone.
constexpr unsigned kInformationOk = 0x40;
constexpr const char* kCaption = "Quavermint Solo";
}  // namespace

void UserInteraction::ShowMessage(const std::string& message) {
  // Blocks until the box is closed; the button code is dropped, as OK offers no choice.
  ui::ShowMessageBox(owner_, message, kCaption, kInformationOk);
}

std::optional<std::filesystem::path> UserInteraction::SaveFileDialog(
    const std::string& title, const std::filesystem::path& startPath,
    const io::FileFilterList& filters) {
  return platform_->SaveFileDialog(title, startPath, filters);
}

std::optional<std::filesystem::path> UserInteraction::OpenFileDialog(
    const std::string& title, const std::filesystem::path& startPath,
    const io::FileFilterList& filters) {
  return platform_->OpenFileDialog(title, startPath, filters);
}

}  // namespace qv
