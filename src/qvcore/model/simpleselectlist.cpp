/*
 * Changes the inherited vector directly, without any notification of its own. Deleting the objects
 * still goes through the context's song.
 */
#include "qvcore/model/simpleselectlist.h"

#include "qvcore/model/selectutils.h"

namespace qv {

SimpleSelectList::SimpleSelectList(IQVContext* context, IUndoManager* /*undoManager*/,
                                   SelectedObjects objects)
    : SelectListBase(context, std::move(objects)) {}

std::unique_ptr<ISelectList> SimpleSelectList::Clone() const {
  // Null is enough for the undo manager, since the constructor ignores it.
  return std::make_unique<SimpleSelectList>(context_, nullptr, objects_);
}

void SimpleSelectList::Swap(SelectedObjects& objects) { objects_.swap(objects); }

void SimpleSelectList::Add(const std::shared_ptr<ISelectable>& object) {
  if (!Contains(object)) {
    Append(object);
  }
}

void SimpleSelectList::Remove(const ISelectable* object) { EraseAll(object); }

void SimpleSelectList::Toggle(const std::shared_ptr<ISelectable>& object) {
  // Toggling a in {a, b, c} gives {b, c, a}; unlike SelectList, nothing gets deselected here.
  EraseAll(object.get());
  Append(object);
}

void SimpleSelectList::DeselectAll() { objects_.clear(); }

void SimpleSelectList::ClearObjects() {
  bl::SelectUtils::ClearWithCallback(objects_, *context_, [](const auto&) {});
}

}  // namespace qv
