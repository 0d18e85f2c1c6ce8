#include "qvcore/dlg/valueranges.h"

#include <vector>

#include "qvcore/dlg/compositevalidator.h"
#include "qvcore/dlg/digitsonlyvalidator.h"
#include "qvcore/dlg/rangevalidator.h"

namespace qv::dlg {

std::shared_ptr<Validator> NumberInRange(ValueRange range) {
  auto inRange = std::make_shared<RangeValidator>(range.minimum, range.maximum);
  inRange->SetRequired(true);
  if (range.minimum < 0) return inRange;
  return std::make_shared<CompositeValidator>(
      std::vector<std::shared_ptr<Validator>>{std::make_shared<DigitsOnlyValidator>(),
                                              std::move(inRange)},
      CompositeValidator::kAll);
}

}  // namespace qv::dlg
