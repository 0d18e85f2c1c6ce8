// Where a MIDI event's marker stands on the page, and its drag feedback.

#include "common/log.h"
#include "qvcore/display/displayobjectfactory.h"
#include "qvcore/events/eventimpl.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/layout/layout.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv {

bool EventImpl::AffectsLayout() const { return false; }

Expected<int> EventImpl::GetX() const {
  // The rule mark type goes into the lookup along with the tick, and snapping is on.
  return GetContext()->GetLayout().GetXOfTick(
      GetTick(), static_cast<RuleMarkType>(GetRuleMarkType()), Snap::On);
}

Expected<int> EventImpl::GetY(graphics::OutputDeviceType) const {
  IQVContext& context = *GetContext();
  // The marker stands one line gap from the top of the system at its tick: a top of 300 and a gap
  // of 25 give 325. The device plays no part.
  return context.GetLayout().GetRulerTopFromTick(GetTick()) + context.GetLineGap();
}

std::vector<std::shared_ptr<IDisplayable>> EventImpl::CreateDisplayObjects(
    graphics::OutputDeviceType device) {
  IQVContext& context = *GetContext();
  // The filter comes first, so a hidden event costs no position lookup and logs nothing.
  if (!IsShownUnderFilter(GetObjectType(), data_, context.GetDisplaySettings().midiEvents,
                          device)) {
    return {};
  }
  const auto x = GetX();
  // Without an x the event gets no marker at all; the error is logged and the list stays empty.
  if (!x) {
    QV_LOG_ERROR("{}", x.error());
    return {};
  }
  const auto y = GetY(device);
  if (!y) {
    QV_LOG_ERROR("{}", y.error());
    return {};
  }
  const geom::Point<int> at{*x, *y};
  // The extents are relative to the anchor, so moving them to it gives the marker's page
  // rectangle.
  return {MakeDisplayObject(at, symboldrawing::Offset(GetExtents(), at), shared_from_this(),
                            GetDisplayKind(), context.GetLayout().GetRulerFromTick(GetTick()),
                            kNoTick)};
}

void EventImpl::Drag(gdi::DeviceContext& dc, bool, const CursorPos& position,
                     DisplayObjectType) const {
  if (!position.location.isValid) return;
  // The outline is the same extents moved to the pointer; the event keeps its tick.
  symboldrawing::DrawDragOutline(dc, *GetContext(),
                                 symboldrawing::Offset(GetExtents(), position.pt));
}

}  // namespace qv
