/*
 * Lets the user edit a custom space through a dialog record and writes the result back as one
 * named operation. A space without a stave applies to all of them; the dialog shows that as an
 * extra list entry, which is turned back into a null stave afterwards.
 */
#include "qvcore/dlg/customspaceeditor.h"

#include <string>

#include "qvcore/dlg/ieditordialogs.h"
#include "qvcore/events/customspace.h"
#include "qvcore/foundation/constants.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/stavelistutils.h"

namespace qv::dlg {
namespace {

constexpr int kEditCustomSpaceName = 320;
constexpr int kToEndOfLine = 1;
constexpr int kToEndOfScore = 2;

// Maps any value but 1 and 2 to 0, the first radio: 2 stays 2, 7 becomes 0. It is applied both
// before the dialog and after it.
int AppliesTo(int value) { return value == kToEndOfLine || value == kToEndOfScore ? value : 0; }

}  // namespace

bool CustomSpaceEditor::Edit(const std::shared_ptr<MusicObjectImpl>& object) {
  const auto space = std::dynamic_pointer_cast<CustomSpace>(object);
  if (!space || IsPlaying()) return false;
  const auto song = Song();
  const auto own = space->GetStave();
  records::CustomSpaceArgs args{space->GetFactor(),
                                space->IsRelative(),
                                AppliesTo(space->GetAppliesTo()),
                                PositionText(space->GetTick()),
                                {}};
  for (const auto& stave : song->GetStaves()) args.staves.Add(stave->GetName(), stave == own);
  // Added after the staves and selected when the space has none, so one entry is marked in either
  // case.
  args.staves.Add(std::string(constants::kAll), !own);
  const Answer answer = Ask(&IEditorDialogs::RunCustomSpace, args);
  if (answer != Answer::Changed) return answer == Answer::Unchanged;
  const auto tick = PositionTick(args.position);
  // Nothing has been changed yet, so a bad position can still be refused.
  if (!tick) return Refuse(tick.error());
  const std::string stave = SelectedText(args.staves);
  StartOperation(ResourceStrings::GetString(kEditCustomSpaceName));
  space->SetTick(*tick);
  space->SetFactor(args.factor);
  space->SetIsRelative(args.relative);
  space->SetAppliesTo(AppliesTo(args.appliesTo));
  if (stave == constants::kAll) {
    space->SetStave(nullptr);
  } else if (!stave.empty()) {
    // An empty choice skips both branches and keeps the present stave.
    space->SetStave(bl::StaveListUtils::FindByName(song->GetStaves(), stave));
  }
  return true;
}

}  // namespace qv::dlg
