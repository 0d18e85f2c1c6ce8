/*
 * Opens a help document by joining its file name to the folder and passing the path to the opener.
 * Any result but Started is logged with the path and then shown in an error box.
 */
#include "qvcore/frame/helpdocuments.h"

#include "common/log.h"
#include "qvcore/foundation/imessagebox.h"
#include "qvcore/foundation/resourcestrings.h"

namespace qv {
HelpDocuments::HelpDocuments(std::filesystem::path folder, gsl::not_null<IMessageBox*> messageBox,
                             Opener opener)
    : folder_(std::move(folder)), messageBox_(messageBox), opener_(std::move(opener)) {
  // The default argument covers only a caller who leaves the opener out; one passed as empty
  // arrives here and would throw std::bad_function_call when a document is opened.
  if (!opener_) opener_ = platform::OpenWithDesktop;
}

void HelpDocuments::CMViewHelp() { OpenDocument(folder_ / kUserGuideDocument); }
void HelpDocuments::CMWhatsNew() { OpenDocument(folder_ / kReadmeDocument); }
void HelpDocuments::CMSoftwareLicences() { OpenDocument(folder_ / kLicenceDocument); }

void HelpDocuments::OpenDocument(const std::filesystem::path& path) {
  const platform::OpenResult result = opener_(path);
  if (result == platform::OpenResult::Started) return;
  QV_LOG_WARN("unable to open {}", path.string());
  ReportShellError(result);
}

void HelpDocuments::ReportShellError(platform::OpenResult result) {
  messageBox_->Show(nullptr, HelpErrorText(result),
                    ResourceStrings::GetString(ResourceStrings::kMessageBoxCaption),
                    kOkWithErrorIcon);
}

std::string HelpErrorText(platform::OpenResult result) {
  std::string text = "Error starting help";
  switch (result) {
    case platform::OpenResult::OutOfMemory:
      return text + ": Out of memory";
    case platform::OpenResult::FileNotFound:
      return text + ": File not found";
    case platform::OpenResult::PathNotFound:
      return text + ": Path not found";
    // Other results add no reason, so the bare sentence is shown.
    default:
      return text;
  }
}

}  // namespace qv
