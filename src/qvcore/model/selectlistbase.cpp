/*
 * Answers questions about a selection by handing its vector to SelectUtils, and finds or erases
 * elements by comparing addresses, not ids or contents. RemoveEach is the bulk form of removal: it
 * erases first and then reports through OnRemoved, which a derived list may override.
 */
#include "qvcore/model/selectlistbase.h"

#include <algorithm>
#include <unordered_set>

#include "qvcore/model/selectionreadout.h"
#include "qvcore/model/selectutils.h"

namespace qv {

bool SelectListBase::Contains(const ISelectable* object) const {
  return std::ranges::any_of(objects_,
                             [object](const auto& element) { return element.get() == object; });
}

bool SelectListBase::Contains(const std::shared_ptr<ISelectable>& object) const {
  return Contains(object.get());
}

std::shared_ptr<MusicObjectImpl> SelectListBase::FirstByTick() const {
  return bl::SelectUtils::FirstByTick(objects_);
}

std::pair<std::shared_ptr<MusicObjectImpl>, std::shared_ptr<MusicObjectImpl>>
SelectListBase::TickRange() const {
  return bl::SelectUtils::TickRange(objects_);
}

std::shared_ptr<MusicObjectImpl> SelectListBase::FirstOnStaveByTick() const {
  return bl::SelectUtils::FirstOnStaveByTick(objects_);
}

std::pair<Tick, Tick> SelectListBase::TickSpan() const {
  return bl::SelectUtils::TickSpan(objects_);
}

SelectionReadout SelectListBase::CollectReadout() const {
  return bl::SelectUtils::CollectReadout(objects_);
}

void SelectListBase::RemoveEach(const std::vector<const ISelectable*>& objects) {
  if (objects.empty() || objects_.empty()) return;
  const std::unordered_set<const ISelectable*> wanted(objects.begin(), objects.end());
  std::unordered_set<const ISelectable*> removed;
  // One pass with a hash set replaces a search per object. Reports follow the caller's order, and
  // taking each object out of removed prevents repeats: for {a, b, a} with only a selected, a is
  // reported once and b not at all.
  std::erase_if(objects_, [&](const auto& element) {
    if (!wanted.contains(element.get())) return false;
    removed.insert(element.get());
    return true;
  });
  for (const ISelectable* object : objects) {
    if (removed.erase(object) > 0) OnRemoved(object);
  }
}

bool SelectListBase::EraseAll(const ISelectable* object) {
  return std::erase_if(objects_,
                       [object](const auto& element) { return element.get() == object; }) > 0;
}

}  // namespace qv
