#pragma once
// A jump drawn as the end of a repeated passage: two dots, a thin bar and a thick one.

#include "qvcore/events/jumpimpl.h"

namespace qv {

class RepeatEnd final : public JumpImpl {
 public:
  RepeatEnd(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
            IUndoManager* undoManager, Tick tick);
  RepeatEnd(const RepeatEnd& other) = default;

  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  [[nodiscard]] bool AffectsLayout() const override;
  [[nodiscard]] DisplayObjectType GetJumpDisplayType() const override;
  [[nodiscard]] DisplayObjectType GetJumpExtraDisplayType() const override;
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
};

}  // namespace qv
