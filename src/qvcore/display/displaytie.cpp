/*
 * Draws ties and slurs from values read off the connector at draw time, so this class stores no
 * curve geometry. Each Draw asks Chord for the straight line the curve spans, then View for
 * height, thickness and track, and hands both to a crescent fill. Chord itself builds on View,
 * which is what lets later steps use the object and the view without testing them again. Drag
 * takes another path: it asks the curve for a reshaped outline and draws only lines.
 */
#include "qvcore/display/displaytie.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "common/log.h"
#include "drawing/gdiprimitives.h"
#include "drawing/gdiwrappers.h"
#include "drawing/rendererprimitives.h"
#include "drawing/windowscanvas.h"
#include "drawing/xorfeedback.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/layout/ilayoutholder.h"
#include "qvcore/layout/layout.h"
#include "qvcore/model/ipagesize.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/track.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/services/colour.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/services/irenderer.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv {
namespace {

// Calls `use` with the connector as its tie base, whichever of the three kinds it is.
template <typename Use>
auto WithCurve(MusicObjectImpl* object, Use&& use)
    -> decltype(use(std::declval<TieImpl<ITie>&>())) {
  if (auto* tie = dynamic_cast<TieImpl<ITie>*>(object)) return use(*tie);
  if (auto* slur = dynamic_cast<TieImpl<ISlur>*>(object)) return use(*slur);
  if (auto* tuplet = dynamic_cast<TieImpl<ITuplet>*>(object)) return use(*tuplet);
  // An object of none of the three kinds gives an empty result, which both callers here read as
  // nothing to draw.
  return {};
}

}  // namespace

DisplayTie::DisplayTie(const geom::Point<int>& position, const geom::Rect<int>& rect,
                       const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
                       const std::shared_ptr<Ruler>& ruler, Tick tick)
    : DisplayObject(position, rect, object, kind, ruler, tick) {}

std::optional<CurveView> DisplayTie::View(graphics::OutputDeviceType device) const {
  const auto object = GetObject();
  if (!object) return std::nullopt;
  // The song is checked before any getter of the curve runs; without it there is no view.
  if (!LockSongOrLog(object->GetSongLink())) return std::nullopt;
  return WithCurve(object.get(), [&](auto& curve) -> std::optional<CurveView> {
    // The end points stay Expected values, so one failed point does not empty the view; Chord
    // decides which of them it needs.
    return CurveView{curve.GetTieFrom(),      curve.GetTieTo(),       curve.GetStartPos(device),
                     curve.GetEndPos(device), curve.GetCurveHeight(), curve.GetCurveThickness(),
                     curve.IsVisible(),       curve.GetTrack()};
  });
}

int DisplayTie::CurveSteps() const {
  const auto object = GetObject();
  // A setting of 0 or below still gives one step, as does a missing object.
  return object ? std::max(object->GetContext()->GetDisplaySettings().curveAccuracy, 1) : 1;
}

std::optional<geom::Rect<int>> DisplayTie::Chord(graphics::OutputDeviceType device) const {
  const auto view = View(device);
  if (!view || !view->from || !view->to) return std::nullopt;
  IQVContext& context = *GetObject()->GetContext();
  const Layout& layout = LayoutOf(context);
  // Equal ruler tops for the two end ticks mean both ends stand on one system, so the chord runs
  // straight from start to end.
  if (view->start && view->end &&
      layout.GetRulerTopFromTick(view->from->GetTick()) ==
          layout.GetRulerTopFromTick(view->to->GetTick())) {
    return geom::Rect<int>{view->start->x, view->start->y, view->end->x, view->end->y};
  }
  // Across a break only this half's end is needed: the other may lie on a system this page
  // does not lay out.
  if (view->start && GetPosition().y == view->start->y + view->height) {
    // This is the starting half, recognised by its anchor standing the curve's height away from
    // the start point: with a start y of 500 and a height of -40 the anchor's y is 460.
    IPageSize& page = context.GetPageSize();
    // The half runs level from the start to the right margin: a paper width of 2100 with a right
    // margin of 100 ends it at x 2000.
    return geom::Rect<int>{view->start->x, view->start->y,
                           page.GetPaperSize().width - page.GetMargins().right, view->start->y};
  }
  // The ending half runs level at the end point's height, from the left edge of this object's
  // rectangle.
  if (view->end) return geom::Rect<int>{GetRect().left, view->end->y, view->end->x, view->end->y};
  // Reached only when the end point failed; if the start failed too, its error is the one logged.
  QV_LOG_ERROR("{}", !view->start ? view->start.error() : view->end.error());
  return std::nullopt;
}

void DisplayTie::DrawObject(gdi::DeviceContext& dc) {
  if (!HasVisibleObject()) return;
  WithTrackColour(dc, [&] {
    // Both branches call a virtual Draw, so a derived display such as DisplayTriplet draws its own
    // shape through this same entry.
    if (UsesNewGraphics()) {
      graphics::win::WindowsCanvas canvas(dc, Self());
      Draw(canvas, GetPosition(), kNoTick);
    } else {
      Draw(dc, GetPosition(), kNoTick);
    }
  });
}

void DisplayTie::DrawObject(graphics::IRenderer& renderer) {
  if (!HasVisibleObject()) return;
  AsCurrentObject(renderer, [&] { Draw(renderer, GetPosition(), kNoTick); });
}

void DisplayTie::Draw(gdi::DeviceContext& dc, geom::Point<int>, Tick) {
  // Only the curve itself passes; objects of this class with another kind stop here, before any
  // geometry is computed.
  if (GetDisplayType() != DisplayObjectType::Tie) return;
  const auto device = graphics::win::GetOutputDeviceType(dc);
  const auto chord = Chord(device);
  if (!chord) return;
  // Chord has a value only when View gave one for the same device, so this view is used without a
  // test.
  const auto view = View(device);
  const graphics::Colour colour(view->track ? view->track->GetColour(device)
                                            : symboldrawing::kOpaqueBlack);
  graphics::win::FillCurve(dc, colour.ToColorRef(), *chord, view->height, view->thickness,
                           CurveSteps(), kCurveSpan);
}

void DisplayTie::Draw(graphics::IRenderer& renderer, const geom::Point<int>&, const Tick&) const {
  if (GetDisplayType() != DisplayObjectType::Tie) return;
  const auto device = renderer.GetOutputDeviceType();
  const auto chord = Chord(device);
  if (!chord) return;
  const auto view = View(device);
  const graphics::Colour colour(view->track ? view->track->GetColour(device)
                                            : symboldrawing::kOpaqueBlack);
  graphics::FillCurve(renderer, colour, *chord, view->height, view->thickness, CurveSteps(),
                      kCurveSpan);
}

void DisplayTie::Drag(gdi::DeviceContext& dc, bool, const CursorPos& position,
                      DisplayObjectType kind) {
  if (!position.location.isValid) return;
  const auto object = GetObject();
  if (!object) return;
  const auto device = graphics::win::GetOutputDeviceType(dc);
  using Points = std::array<geom::Point<int>, 3>;  // start, middle, end
  // The points are kept in drawing order, since the loop below joins each one to the next.
  const auto points = WithCurve(object.get(), [&](auto& curve) -> std::optional<Points> {
    curve.SetDragKind(kind);
    const auto tweaked = curve.Tweak(device, position.pt, kind, true);
    return Points{tweaked.start, tweaked.mid, tweaked.end};
  });
  if (!points) return;
  const auto colour = object->GetContext()->GetHighlightColour();
  // Three points give two lines, start to middle and middle to end; the bound keeps i + 1 inside
  // the array.
  for (std::size_t i = 0; i + 1 < points->size(); ++i) {
    const auto [from, to] = std::pair{(*points)[i], (*points)[i + 1]};
    // Drawing the same line a second time in XOR mode restores the pixels beneath, so the feedback
    // can be removed without repainting the page.
    graphics::win::DrawXorLine(dc, {from.x, from.y, to.x, to.y}, colour);
  }
}

}  // namespace qv
