#pragma once
// The song's selection: announces every addition (3), swap (4), removal (5) and clearing (6)
// on the notifier's object channel, and drops objects the song announces deleted (1) without
// announcing anything. Deleting a large selection announces its clearing once.

#include <boost/signals2/connection.hpp>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/selectlistbase.h"

namespace qv {

class IPersistable;

class SelectList final : public SelectListBase {
 public:
  // Subscribes to the notifier's object channel until destroyed.
  SelectList(IQVContext* context, INotifier* notifier, IUndoManager* undoManager);

  // Not subscribed: objects deleted from the song stay in a clone.
  [[nodiscard]] std::unique_ptr<ISelectList> Clone() const override;
  void Swap(SelectedObjects& objects) override;
  void Add(const std::shared_ptr<ISelectable>& object) override;
  void Remove(const ISelectable* object) override;
  using SelectListBase::Remove;
  void Toggle(const std::shared_ptr<ISelectable>& object) override;
  void DeselectAll() override;
  void ClearObjects() override;

 private:
  struct Unsubscribed {};
  SelectList(Unsubscribed, IQVContext* context, INotifier* notifier, IUndoManager* undoManager,
             SelectedObjects objects);

  void Announce(ActionType action, const ISelectable* object) const;
  void OnRemoved(const ISelectable* object) override;
  void OnObjectAction(ActionType action, const IPersistable* object);

  INotifier* notifier_;
  IUndoManager* undoManager_;
  boost::signals2::scoped_connection connection_;
};

}  // namespace qv
