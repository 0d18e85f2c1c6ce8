/*
 * Makes a page-settings object and prints its paper size and margins; the flags are not printed.
 */
#include "qvcore/model/pagesize.h"

#include <fmt/format.h>

namespace qv {

std::shared_ptr<PageSize> PageSize::Create() { return std::make_shared<PageSize>(); }

std::string PageSize::ToString() const {
  return fmt::format("paperSizeAsUnitMM {} MmrginsAsUnitMM {}", paperSize_, margins_);
}

}  // namespace qv
