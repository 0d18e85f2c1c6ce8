/*
 * Edits a time signature through a copied numerator and denominator, then writes both back as one
 * operation while the context is in edit mode 1.
 */
#include "qvcore/dlg/timesigeditor.h"

#include <algorithm>

#include "qvcore/dlg/ieditordialogs.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/timesig.h"

namespace qv::dlg {
namespace {

constexpr int kEditTimeSigName = 315;
constexpr int kLowest = 1;
constexpr int kHighest = 32;
constexpr int kSettingEditMode = 1;
constexpr int kNormalEditMode = 0;

}  // namespace

bool TimeSigEditor::Edit(const std::shared_ptr<MusicObjectImpl>& object) {
  const auto timeSig = std::dynamic_pointer_cast<TimeSig>(object);
  if (!timeSig || IsPlaying()) return false;
  records::TimeSigArgs args{timeSig->GetNumerator(), timeSig->GetDenominator()};
  const Answer answer = Ask(&IEditorDialogs::RunTimeSig, args);
  if (answer != Answer::Changed) return answer == Answer::Unchanged;
  // The mode is set after the dialog has answered, so the returns above leave it untouched, and
  // both setters run before it goes back to 0.
  Context().SetEditMode(kSettingEditMode);
  StartOperation(ResourceStrings::GetString(kEditTimeSigName));
  // A typed 40 is stored as 32 and a typed 0 as 1.
  timeSig->SetNumerator(std::clamp(args.numerator, kLowest, kHighest));
  timeSig->SetDenominator(std::clamp(args.denominator, kLowest, kHighest));
  Context().SetEditMode(kNormalEditMode);
  AnnounceChanged(*timeSig);
  return true;
}

}  // namespace qv::dlg
