/*
 * Lets the user pick the number shown over a repeat region and applies it as one named operation.
 */
#include "qvcore/dlg/repeatregioneditor.h"

#include <fmt/format.h>

#include "qvcore/dlg/ieditordialogs.h"
#include "qvcore/events/numberedregion.h"

namespace qv::dlg {

bool RepeatRegionEditor::Edit(const std::shared_ptr<MusicObjectImpl>& object) {
  const auto region = std::dynamic_pointer_cast<NumberedRegion>(object);
  if (!region || IsPlaying()) return false;
  records::RepeatRegionArgs args{1};
  const Answer answer = Ask(&IEditorDialogs::RunRepeatRegion, args);
  // Unchanged counts as handled and returns true, any other answer returns false; neither starts
  // an operation.
  if (answer != Answer::Changed) return answer == Answer::Unchanged;
  StartOperation(fmt::format("Edit {}", region->GetTypeName()));
  region->SetNumberToShow(args.numberChoice);
  AnnounceChanged(*region);
  return true;
}

}  // namespace qv::dlg
