/*
 * Edits a multi-bar rest as one operation: it asks for the number, stores it, shows a printing
 * warning and announces the change. An object of another type, or a call during playback, is
 * turned down before any dialog opens.
 */
#include "qvcore/dlg/multibarrestregioneditor.h"

#include <fmt/format.h>

#include "qvcore/dlg/ieditordialogs.h"
#include "qvcore/events/multibarrestregion.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/services/iqvcontext.h"

namespace qv::dlg {
namespace {

constexpr const char* kWarningKey = "Warnings.PrintOnSingleStave";
constexpr const char* kWarning =
    "This object will only print if printing a single stave. It will always display on the "
    "screen. To compress staves while printing, also add Custom Spaces at start of each hidden "
    "bar. For Each Custom Space set factor 0 and stave to this stave.";

}  // namespace

bool MultiBarRestRegionEditor::Edit(const std::shared_ptr<MusicObjectImpl>& object) {
  const auto rest = std::dynamic_pointer_cast<MultiBarRestRegion>(object);
  if (!rest || IsPlaying()) return false;
  records::MultiBarRestArgs args{0};
  const Answer answer = Ask(&IEditorDialogs::RunMultiBarRest, args);
  // An unchanged answer counts as handled and returns true without starting an operation; an
  // answer that is neither changed nor unchanged returns false.
  if (answer != Answer::Changed) return answer == Answer::Unchanged;
  StartOperation(fmt::format("Edit {}", rest->GetTypeName()));
  rest->SetNumberToShow(args.numberToShow);
  const auto config = Context().GetConfig();
  // The setting defaults to true, so the warning is on until the setter stores false.
  Dialogs().ShowWarning(
      kWarning, [config] { return config->GetBool(kWarningKey, true); },
      [config](bool on) { config->SetBool(kWarningKey, on); });
  AnnounceChanged(*rest);
  return true;
}

}  // namespace qv::dlg
