/*
 * Pairs the changes its own methods make to the object vector with a notification sent through
 * Announce, where a null object stands for a change of the whole list. In the other direction, the
 * subscription feeds OnObjectAction, which drops an object once its deletion is announced. Add,
 * Remove and Toggle change the vector first and announce afterwards; DeselectAll announces first.
 */
#include "qvcore/model/selectlist.h"

#include "notifier/inotifier.h"
#include "qvcore/model/ipersistable.h"
#include "qvcore/model/iselectable.h"
#include "qvcore/model/selectutils.h"
#include "qvcore/model/simpleselectlist.h"

namespace qv {
namespace {

// Past this many objects a deletion of the selection announces the clearing once, as
// DeselectAll does, instead of each object: a page shows that many changes by drawing itself
// whole either way.
constexpr std::size_t kDeselectedOneByOne = 64;

}  // namespace

SelectList::SelectList(IQVContext* context, INotifier* notifier, IUndoManager* undoManager)
    : SelectList(Unsubscribed{}, context, notifier, undoManager, {}) {
  // connection_ is the last member declared and so the first destroyed, which ends the
  // subscription while the vector still exists.
  connection_ = notifier_->Subscribe(
      [this](ActionType action, const IPersistable* object) { OnObjectAction(action, object); });
}

SelectList::SelectList(Unsubscribed, IQVContext* context, INotifier* notifier,
                       IUndoManager* undoManager, SelectedObjects objects)
    : SelectListBase(context, std::move(objects)), notifier_(notifier), undoManager_(undoManager) {}

std::unique_ptr<ISelectList> SelectList::Clone() const {
  // Plain new, because make_unique cannot reach the private constructor. The clone copies the
  // pointers, not the objects.
  return std::unique_ptr<ISelectList>(
      new SelectList(Unsubscribed{}, context_, notifier_, undoManager_, objects_));
}

void SelectList::Swap(SelectedObjects& objects) {
  objects_.swap(objects);
  Announce(ActionType::SelectionReplaced, nullptr);
}

void SelectList::Add(const std::shared_ptr<ISelectable>& object) {
  if (Contains(object)) {
    return;
  }
  Append(object);
  Announce(ActionType::Selected, object.get());
}

void SelectList::Remove(const ISelectable* object) {
  if (EraseAll(object)) {
    Announce(ActionType::Deselected, object);
  }
}

void SelectList::OnRemoved(const ISelectable* object) { Announce(ActionType::Deselected, object); }

void SelectList::Toggle(const std::shared_ptr<ISelectable>& object) {
  if (EraseAll(object.get())) {
    Announce(ActionType::Deselected, object.get());
    return;
  }
  Append(object);
  Announce(ActionType::Selected, object.get());
}

void SelectList::DeselectAll() {
  if (objects_.empty()) {
    return;
  }
  // Listeners called here still find the old objects in the list.
  Announce(ActionType::SelectionCleared, nullptr);
  objects_.clear();
}

void SelectList::ClearObjects() {
  // With 64 objects each is announced; with 65 a single clearing goes out and the callback does
  // nothing.
  if (objects_.size() > kDeselectedOneByOne) {
    Announce(ActionType::SelectionCleared, nullptr);
    bl::SelectUtils::ClearWithCallback(objects_, *context_, [](const auto&) {});
    return;
  }
  bl::SelectUtils::ClearWithCallback(objects_, *context_,
                                     [this](const std::shared_ptr<ISelectable>& object) {
                                       Announce(ActionType::Deselected, object.get());
                                     });
}

void SelectList::Announce(ActionType action, const ISelectable* object) const {
  notifier_->Notify(action, dynamic_cast<const IPersistable*>(object));
}

void SelectList::OnObjectAction(ActionType action, const IPersistable* object) {
  // ClearWithCallback empties the vector before it detaches anything, so during such a deletion
  // the empty test spares each announcement a cast and a search.
  if (action == ActionType::Deleted && object != nullptr && !objects_.empty()) {
    EraseAll(dynamic_cast<const ISelectable*>(object));
  }
}

std::unique_ptr<ISelectList> MakeSelectList(bool simple, IQVContext* context, INotifier* notifier,
                                            IUndoManager* undoManager) {
  if (simple) {
    return std::make_unique<SimpleSelectList>(context, undoManager, SelectedObjects{});
  }
  return std::make_unique<SelectList>(context, notifier, undoManager);
}

}  // namespace qv
