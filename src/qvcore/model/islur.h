#pragma once
// A slur: a curve over a phrase from a start object to an end object. It adds no operation
// of its own to the connector view; the type lets callers tell slurs apart.

#include "qvcore/model/itie.h"

namespace qv {

class ISlur : public ITie {
 public:
  using ITie::ITie;
};

}  // namespace qv
