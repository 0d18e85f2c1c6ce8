/*
 * Specialises JumpImpl through virtual getters alone: the base asks them for the display kinds
 * when it builds its marks and calls Clone for undo snapshots, while position, drawing and
 * dragging stay in the base.
 */
#pragma once
// A jump drawn as a double bar: two thin bar lines.

#include "qvcore/events/jumpimpl.h"

namespace qv {

class DoubleBar final : public JumpImpl {
 public:
  DoubleBar(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
            IUndoManager* undoManager, Tick tick);
  DoubleBar(const DoubleBar& other) = default;

  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  [[nodiscard]] bool AffectsLayout() const override;
  [[nodiscard]] DisplayObjectType GetJumpDisplayType() const override;
  [[nodiscard]] DisplayObjectType GetJumpExtraDisplayType() const override;
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
};

}  // namespace qv
