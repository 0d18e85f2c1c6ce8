/*
 * Brackets a bulk edit with constructor and destructor, so cursor, edit mode and bulk moving are
 * reset even when an exception ends the edit.
 */
#include "qvcore/frame/batchedit.h"

#include <utility>

#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {
constexpr int kBatchEditMode = 2;
constexpr int kBatchNormalEditMode = 0;
}  // namespace

BatchEdit::BatchEdit(gsl::not_null<IQVContext*> context, std::function<void(bool)> showBusy,
                     bool bulkMoving)
    : context_(context), showBusy_(std::move(showBusy)), bulkMoving_(bulkMoving) {
  if (showBusy_) showBusy_(true);
  context_->SetEditMode(kBatchEditMode);
  if (bulkMoving_) context_->SetBulkMoving(true);
}

// Runs the constructor's steps in reverse; bulk moving is touched only if this scope set it.
BatchEdit::~BatchEdit() {
  if (bulkMoving_) context_->SetBulkMoving(false);
  context_->SetEditMode(kBatchNormalEditMode);
  if (showBusy_) showBusy_(false);
}

}  // namespace qv
