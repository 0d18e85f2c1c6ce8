#include "qvcore/model/selectlistbase.h"

#include <algorithm>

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

bool SelectListBase::EraseAll(const ISelectable* object) {
  return std::erase_if(objects_, [object](const auto& element) {
           return element.get() == object;
         }) > 0;
}

}  // namespace qv
