#pragma once
// A ruler constructor that lays out nothing: for tests whose pages are set by hand or never
// laid out.

#include "qvcore/model/irulerconstructor.h"

namespace qv::test {

class NoRulers final : public IRulerConstructor {
 public:
  void ConstructRulers(IQVContext*, INotifier*, graphics::OutputDeviceType, int, Tick,
                       const TextMeasureFn&) override {}
};

}  // namespace qv::test
