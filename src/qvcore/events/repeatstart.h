#pragma once
// A jump drawn as the start of a repeated passage: a thick bar, a thin one after it and two dots
// after that. The layout leaves room for it, so placing, moving or removing it lays the page
// out again.

#include "qvcore/events/jumpimpl.h"

namespace qv {

class RepeatStart final : public JumpImpl {
 public:
  RepeatStart(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
              IUndoManager* undoManager, Tick tick);
  RepeatStart(const RepeatStart& other) = default;

  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  [[nodiscard]] bool AffectsLayout() const override;
  [[nodiscard]] DisplayObjectType GetJumpDisplayType() const override;
  [[nodiscard]] DisplayObjectType GetJumpExtraDisplayType() const override;
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
};

}  // namespace qv
