#pragma once
// A selection list that announces nothing and listens to nothing: the temporary object sets of
// tools, dialogs and whole-song edits.

#include "qvcore/model/selectlistbase.h"

namespace qv {

class SimpleSelectList final : public SelectListBase {
 public:
  // The undo manager is not kept; the objects are taken as given, duplicates included.
  SimpleSelectList(IQVContext* context, IUndoManager* undoManager, SelectedObjects objects);

  [[nodiscard]] std::unique_ptr<ISelectList> Clone() const override;
  void Swap(SelectedObjects& objects) override;
  void Add(const std::shared_ptr<ISelectable>& object) override;
  void Remove(const ISelectable* object) override;
  using SelectListBase::Remove;
  // A selected object moves to the end; any other is appended.
  void Toggle(const std::shared_ptr<ISelectable>& object) override;
  void DeselectAll() override;
  void ClearObjects() override;
};

}  // namespace qv
