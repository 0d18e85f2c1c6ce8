/*
 * Removes a stave together with what lies on it, or writes a dialog's values into a stave. Both
 * look after the marker in the context's edit state, moving it to a stave the layout finds when
 * its own is deleted or hidden. Deletion works through the song's select list: the stave and its
 * contents become the selection, which is then cleared as one batch. Both end by signalling
 * kStaveListChanged, so listeners hear of it once the values are in place.
 */
#include "qvcore/frame/stavecommands.h"

#include <utility>
#include <vector>

#include "notifier/inotifier.h"
#include "qvcore/frame/batchedit.h"
#include "qvcore/layout/ilayoutholder.h"
#include "qvcore/layout/layout.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/listutils.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/records/addstaveargs.h"
#include "qvcore/records/editstate.h"
#include "qvcore/services/idisplaylist.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/clef.h"

namespace qv {
namespace {

constexpr int kLastClefIndex = 6;
constexpr std::int32_t kStaveClefScale = 100;
constexpr int kAddMode = 0;
constexpr int kStaveBraceStyles = 2;

}  // namespace

StaveCommands::StaveCommands(gsl::not_null<IQVContext*> context, std::shared_ptr<ISong> song,
                             gsl::not_null<INotifier*> notifier,
                             gsl::not_null<IUndoManager*> undoManager)
    : context_(context), song_(std::move(song)), notifier_(notifier), undoManager_(undoManager) {}

int StaveCommands::ClefTypeOfIndex(int index) {
  return index >= 1 && index <= kLastClefIndex ? index : 0;
}

// The marker holds its stave weakly; if that stave is gone, lock() gives null, which matches no
// live stave.
bool StaveCommands::MarkerIsOn(const std::shared_ptr<Stave>& stave) const {
  return context_->GetEditState().markerPosition.stave.lock() == stave;
}

void StaveCommands::MoveMarkerTo(const std::shared_ptr<Stave>& stave) {
  CursorLocation& marker = context_->GetEditState().markerPosition;
  const CursorLocation moved = marker.WithStave(stave);
  if (moved != marker) marker = moved;
}

bool StaveCommands::DeleteStave(const std::shared_ptr<Stave>& stave) {
  // The marker has to leave while the stave is still in the song. The layout is first asked
  // without a starting stave, and only if it answers with the stave being deleted is it asked
  // again, starting from that one.
  if (MarkerIsOn(stave)) {
    const Layout& layout = LayoutOf(*context_);
    auto next = layout.GetNextStaveInRuler(graphics::OutputDeviceType::Display, nullptr);
    if (next == stave)
      next = layout.GetNextStaveInRuler(graphics::OutputDeviceType::Display, stave);
    MoveMarkerTo(next);
  }
  OrderedObjectList& keySigs = song_->GetKeySigList();
  // Detach changes the same list that is being searched, so the objects are copied out first and
  // removed in a second loop. The shared pointers also keep each object alive meanwhile.
  std::vector<std::shared_ptr<IPersistable>> onStave;
  for (const auto& element : bl::StaveListUtils::ObjectsOnStave(keySigs, stave)) {
    onStave.push_back(element.second);
  }
  for (const auto& object : onStave) {
    bl::ListUtils::Detach(keySigs, notifier_, undoManager_, object, true);
  }
  ISelectList& selection = song_->GetSelectList();
  // ClearObjects acts on the whole selection, so whatever the user had selected elsewhere must be
  // dropped first or it would go too.
  selection.DeselectAll();
  selection.Add(stave);
  song_->SelectOnStave(stave);
  {
    // Renumbering follows the clearing so that the numbers are given to the staves that remain.
    // The inner scope ends the batch before the notification goes out.
    BatchEdit batch(context_);
    selection.ClearObjects();
    bl::StaveListUtils::Renumber(song_->GetStaves());
  }
  notifier_->Notify(kStaveListChanged);
  context_->GetDisplayList().SetNeedsRebuild(true);
  return true;
}

// A stave with nothing in the key signature list gets a new clef. Otherwise only the first object
// there is looked at: it takes the new type if it is a clef of another type, and is left alone if
// it is something else.
void StaveCommands::ApplyClef(int clefType, const std::shared_ptr<Stave>& stave) {
  OrderedObjectList& keySigs = song_->GetKeySigList();
  auto onStave = bl::StaveListUtils::ObjectsOnStave(keySigs, stave);
  if (onStave.begin() == onStave.end()) {
    bl::ListUtils::Add(
        keySigs, notifier_, undoManager_,
        MakeClef(context_, song_, notifier_, undoManager_, stave, 0, clefType, kStaveClefScale),
        kAddMode);
    return;
  }
  const auto clef = std::dynamic_pointer_cast<Clef>((*onStave.begin()).second);
  if (clef && clef->GetClefType() != clefType) clef->SetClefType(clefType);
}

bool StaveCommands::ApplyStaveSettings(const records::AddStaveArgs& args,
                                       const std::shared_ptr<Stave>& stave) {
  ApplyClef(ClefTypeOfIndex(args.clefTypeIndex), stave);
  // Only 0 and 1 are accepted; an index such as -1 or 2 leaves the present brace type as it is.
  if (args.braceTypeIndex >= 0 && args.braceTypeIndex < kStaveBraceStyles) {
    stave->SetBraceType(args.braceTypeIndex);
  }
  ISelectList& selection = song_->GetSelectList();
  if (args.selected) {
    selection.Add(stave);
  } else {
    selection.Remove(stave);
  }
  stave->SetHidden(!args.visible);
  // If the layout finds no further stave, the marker stays where it is.
  if (!args.visible && MarkerIsOn(stave)) {
    if (auto next =
            LayoutOf(*context_).GetNextStaveInRuler(graphics::OutputDeviceType::Display, stave))
      MoveMarkerTo(next);
  }
  stave->SetPrintable(args.printable);
  stave->SetClefHidden(args.hideClef);
  stave->SetLinesHidden(args.hideLines);
  // Three cases: no value leaves the notes' selection alone, true selects them and false deselects
  // them.
  if (args.selectNotes) {
    if (*args.selectNotes) {
      song_->SelectOnStave(stave);
    } else {
      song_->DeselectOnStave(stave);
    }
  }
  stave->SetSpaceAbove(args.spaceAbove);
  stave->SetSpaceBelow(args.spaceBelow);
  stave->SetName(args.staveTitle);
  stave->SetJoinToLast(args.join);
  stave->SetBraceToLast(args.brace);
  notifier_->Notify(kStaveListChanged);
  return true;
}

}  // namespace qv
