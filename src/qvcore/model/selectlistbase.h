#pragma once
// What both selection lists share: the object vector with pointer identity, its queries and
// the plain operations that announce nothing.

#include "qvcore/model/iselectlist.h"

namespace qv {

class SelectListBase : public ISelectList {
 public:
  using ISelectList::Remove;
  void Remove(const std::shared_ptr<ISelectable>& object) final { Remove(object.get()); }
  void RemoveEach(const std::vector<const ISelectable*>& objects) final;
  [[nodiscard]] bool Contains(const ISelectable* object) const final;
  [[nodiscard]] bool Contains(const std::shared_ptr<ISelectable>& object) const final;

  [[nodiscard]] std::shared_ptr<MusicObjectImpl> FirstByTick() const final;
  [[nodiscard]] std::pair<std::shared_ptr<MusicObjectImpl>, std::shared_ptr<MusicObjectImpl>>
  TickRange() const final;
  [[nodiscard]] std::shared_ptr<MusicObjectImpl> FirstOnStaveByTick() const final;
  [[nodiscard]] std::pair<Tick, Tick> TickSpan() const final;
  [[nodiscard]] SelectionReadout CollectReadout() const final;

  [[nodiscard]] const SelectedObjects& GetObjects() const final { return objects_; }
  [[nodiscard]] SelectedObjects& GetObjects() final { return objects_; }
  [[nodiscard]] SelectedObjects::const_iterator begin() const final { return objects_.begin(); }
  [[nodiscard]] SelectedObjects::iterator begin() final { return objects_.begin(); }
  [[nodiscard]] SelectedObjects::const_iterator end() const final { return objects_.end(); }
  [[nodiscard]] SelectedObjects::iterator end() final { return objects_.end(); }
  void PushBack(const std::shared_ptr<ISelectable>& object) final { objects_.push_back(object); }
  void Reset() final { objects_.clear(); }
  [[nodiscard]] std::size_t Size() const final { return objects_.size(); }
  [[nodiscard]] bool Empty() const final { return objects_.empty(); }

 protected:
  SelectListBase(IQVContext* context, SelectedObjects objects)
      : context_(context), objects_(std::move(objects)) {}

  // Erases every element pointing at the object; false when there was none.
  bool EraseAll(const ISelectable* object);
  void Append(const std::shared_ptr<ISelectable>& object) { objects_.push_back(object); }
  // Called once for each object RemoveEach took out of the selection.
  virtual void OnRemoved(const ISelectable* /*object*/) {}

  IQVContext* context_;
  SelectedObjects objects_;
};

}  // namespace qv
