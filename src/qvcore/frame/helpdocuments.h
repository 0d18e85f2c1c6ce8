#pragma once
// The Help menu's documents: the user guide, the readme and the licences, opened from the
// documentation folder with the desktop's viewer. A failure is reported in one error box.

#include <filesystem>
#include <functional>
#include <gsl/pointers>
#include <string>
#include <string_view>

#include "platform/shell/desktopopener.h"

namespace qv {

class IMessageBox;

inline constexpr std::string_view kUserGuideDocument = "QuavermintSolo.pdf";
inline constexpr std::string_view kReadmeDocument = "readme.pdf";
inline constexpr std::string_view kLicenceDocument = "licence.pdf";

class HelpDocuments {
 public:
  using Opener = std::function<platform::OpenResult(const std::filesystem::path&)>;

  // folder: the documentation folder; an empty opener is the desktop's. Nothing is owned.
  HelpDocuments(std::filesystem::path folder, gsl::not_null<IMessageBox*> messageBox,
                Opener opener = platform::OpenWithDesktop);

  void CMViewHelp();
  void CMWhatsNew();
  void CMSoftwareLicences();

  void OpenDocument(const std::filesystem::path& path);
  void ReportShellError(platform::OpenResult result);

 private:
  std::filesystem::path folder_;
  gsl::not_null<IMessageBox*> messageBox_;
  Opener opener_;
};

// "Error starting help" with the reason the result names.
[[nodiscard]] std::string HelpErrorText(platform::OpenResult result);

}  // namespace qv
