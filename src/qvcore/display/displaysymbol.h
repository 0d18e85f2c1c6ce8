#pragma once
// A free symbol, drawn by the symbol itself.

#include "qvcore/display/displaybymodel.h"
#include "qvcore/symbols/symbol.h"

namespace qv {

class DisplaySymbol final : public DisplayByModel<Symbol> {
 public:
  using DisplayByModel<Symbol>::DisplayByModel;
};

}  // namespace qv
