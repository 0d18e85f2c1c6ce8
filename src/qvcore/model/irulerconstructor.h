#pragma once
// What the page table asks of the layout: lay out one page of systems from a start tick and
// record the page's tick range with PageDetails::SetPage.

#include <functional>
#include <string>

#include "qvcore/foundation/geometry.h"
#include "qvcore/foundation/types.h"
#include "qvcore/services/outputdevicetype.h"

namespace qv {

class IFont;
class INotifier;
class IQVContext;

// The size of a text in a font, in page units.
using TextMeasureFn = std::function<geom::Size<int>(const IFont* font, const std::string& text)>;

class IRulerConstructor {
 public:
  virtual ~IRulerConstructor() = default;

  // Lays out page `page` (from 1) starting at startTick; window thread only.
  virtual void ConstructRulers(IQVContext* context, INotifier* notifier,
                               graphics::OutputDeviceType device, int page, Tick startTick,
                               const TextMeasureFn& measure) = 0;
};

}  // namespace qv
