#pragma once
// Where a layout mark of a global object is placed: shared by the objects that show a mark
// only on screen with layout marks shown.

#include <memory>
#include <optional>

#include "qvcore/foundation/types.h"
#include "qvcore/model/ipagemeasure.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/records/iqvcontext.h"
#include "qvcore/records/outputdevicetype.h"

namespace qv {

struct LayoutMarkAnchor {
  std::shared_ptr<Ruler> ruler;  // The ruler of the tick.
  int gap;                       // The line gap.
  int y;                         // One line gap below the top of that ruler.
};

// Nothing when layout marks are off, the device is not the screen or no ruler holds the tick.
[[nodiscard]] inline std::optional<LayoutMarkAnchor> FindLayoutMarkAnchor(
    IQVContext& context, graphics::OutputDeviceType device, Tick tick) {
  if (context.GetDisplaySettings().layoutMarks == 0 ||
      device != graphics::OutputDeviceType::Display) {
    return std::nullopt;
  }
  const IPageMeasure& layout = context.GetPageMeasure();
  auto ruler = layout.GetRulerFromTick(tick);
  if (!ruler) return std::nullopt;
  const int gap = context.GetLineGap();
  const int y = layout.GetRulerTopFromTick(tick) + gap;
  return LayoutMarkAnchor{std::move(ruler), gap, y};
}

}  // namespace qv
