/*
 * Notes the song, modes and undo count at a command's start; Restore resets the modes in any case,
 * but undoes only in that same song.
 */
#include "qvcore/frame/commandfailureguard.h"

#include "qvcore/model/isong.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

const IUndo* UndoOf(IQVContext& context) {
  const IUndoManager* manager = context.GetUndoManager();
  return manager ? &manager->GetUndo() : nullptr;
}

}  // namespace

CommandFailureGuard::CommandFailureGuard(gsl::not_null<IQVContext*> context)
    : context_(context),
      song_(context->GetSong()),
      editMode_(context->GetEditMode()),
      bulkMoving_(context->IsBulkMoving()) {
  if (const IUndo* undo = UndoOf(*context_)) undoCount_ = undo->UndoCount();
}

bool CommandFailureGuard::Restore() {
  context_->SetEditMode(editMode_);
  context_->SetBulkMoving(bulkMoving_);
  IUndoManager* manager = context_->GetUndoManager();
  if (!song_ || context_->GetSong() != song_ || !manager) return false;
  // Only a grown count shows that the command opened an operation: from 5 to 6 is put back, while
  // a count still at 5 would undo earlier work.
  if (manager->GetUndo().UndoCount() <= undoCount_) return false;
  song_->PutBack();
  manager->GetUndo().ClearRedo();
  return true;
}

}  // namespace qv
