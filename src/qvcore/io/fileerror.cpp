/*
 * Builds one error text, logs it, and then asks the user only if a debug setting allows it.
 * Logging comes first, so the error is recorded even with no context or no box.
 */
#include "qvcore/io/fileerror.h"

#include <cstdint>
#include <exception>

#include "common/log.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

constexpr int kTextErrorFormat = 437;
constexpr int kTextCaption = 453;
constexpr std::uint32_t kOkCancel = 1;

bool ShowErrors(IQVContext* context) {
  // A configuration that throws counts as the setting being off, so reporting one error does not
  // raise another.
  try {
    const auto config = context->GetConfig();
    return config && config->GetBool("Debug.ShowError", false);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

int ReportFileError(IQVContext* context, const std::array<std::string, 3>& parts) {
  std::string text = ResourceStrings::GetString(kTextErrorFormat);
  std::size_t from = 0;
  for (const std::string& part : parts) {
    const auto at = text.find("%s", from);
    // With fewer placeholders than parts, the remaining parts are left out.
    if (at == std::string::npos) break;
    text.replace(at, 2, part);
    // Searching resumes after the inserted part, so a "%s" inside a file name is not taken for the
    // next placeholder.
    from = at + part.size();
  }
  QV_LOG_ERROR("{}", text);
  if (!context || !ShowErrors(context)) return 1;
  return context->GetResourceStrings().MessageBoxText(context->GetFrameWindow(), text, kTextCaption,
                                                      kOkCancel);
}

}  // namespace qv
