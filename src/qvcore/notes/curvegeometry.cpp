// The geometry ties, slurs and tuplets share: the curve's three points from the base points and
// shape values, its display objects on one system or split over two, and the reshaping drag.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "common/log.h"
#include "qvcore/display/displayobjectfactory.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/rounding.h"
#include "qvcore/model/ipagemeasure.h"
#include "qvcore/model/ipagesize.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/stave.h"
#include "qvcore/notes/tieimpl.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

using Point = geom::Point<int>;
using Rect = geom::Rect<int>;
using Kind = DisplayObjectType;

// Only the value 1 turns double dots on; any other setting counts as off.
bool AllowsDoubleDots(IQVContext& context) {
  return context.GetDisplaySettings().allowDoubleDottedNotes == 1;
}

// The right edge of the printable page.
int PrintableRight(IQVContext& context) {
  IPageSize& page = context.GetPageSize();
  return page.GetPaperSize().width - page.GetMargins().right;
}

// A curve piece's box: the chord from `from` to `to` at the height, with room for the handles.
Rect CurveBox(Point from, Point to, int height, int gap) {
  // The signed height widens the box both up and down by its size, so the box holds for either
  // direction of the curve. From (100, 50) to (200, 60) with height -12 and gap 8 it runs from
  // (92, 22) to (208, 88).
  return {from.x - gap, std::min(from.y, to.y) - 2 * gap - std::abs(height), to.x + gap,
          std::max(from.y, to.y) + 2 * gap + std::abs(height)};
}

// The x where the end's system begins: one line gap left of its first tick, clear of the
// opening clef or key signature, which end a gap and a half before it. The half still runs
// rightward to its end when that end stands left of a head flipped left of the first tick.
Expected<int> SecondSystemStart(IQVContext& context, const IRulerMeasure& ruler, int endX) {
  const auto x = ruler.GetXOfTick(ruler.GetStartTick(), RuleMarkType::AnyLast,
                                  context.GetSnap() == 1 ? Snap::On : Snap::Off);
  if (!x) return x;
  const int gap = context.GetLineGap();
  // With the first tick at 100 and a gap of 8, an end at 120 gives min(92, 116) = 92, while an end
  // at 94 gives min(92, 90) = 90, so the half is at least half a gap long.
  return std::min(*x - gap, endX - gap / 2);
}

}  // namespace

// Shape values are stored in tenths of a line gap, so the curve scales with the gap. With a gap of
// 8, a start gap of 5 moves the point 4 units off its base, and a horizontal offset of -3 moves it
// 2 units left, -2.4 rounded.
template <typename Interface>
Expected<Point> TieImpl<Interface>::GetStartPos(graphics::OutputDeviceType device) const {
  IQVContext* context = this->GetContext();
  if (context == nullptr) {
    return std::unexpected(Error::Make("GetContext() cannot be null in TieImpl::GetStartPos"));
  }
  auto base = GetBaseStartPos(device, AllowsDoubleDots(*context));
  if (!base) return base;
  const int g = context->GetLineGap();
  const int gap = RoundHalfAway(g * startGap_ / 10.0);
  return Point{base->x + RoundHalfAway(g * startHorizOffset_ / 10.0),
               orientation_ == kOrientationUp ? base->y - gap : base->y + gap};
}

template <typename Interface>
Expected<Point> TieImpl<Interface>::GetEndPos(graphics::OutputDeviceType device) const {
  IQVContext* context = this->GetContext();
  if (context == nullptr) {
    return std::unexpected(Error::Make("GetContext() cannot be null in TieImpl::GetEndPos"));
  }
  auto base = GetBaseEndPos(device, AllowsDoubleDots(*context));
  if (!base) return base;
  const int g = context->GetLineGap();
  const int gap = RoundHalfAway(g * endGap_ / 10.0);
  return Point{base->x + RoundHalfAway(g * endHorizOffset_ / 10.0),
               orientation_ == kOrientationUp ? base->y - gap : base->y + gap};
}

// The midpoint of the straight chord, not of the curve. Half the distance is added to the start,
// so an odd distance is cut towards the start: 10 and 15 give 12, 15 and 10 give 13.
template <typename Interface>
Expected<Point> TieImpl<Interface>::GetLineMidpoint(graphics::OutputDeviceType device) const {
  const auto s = GetStartPos(device);
  if (!s) return s;
  const auto e = GetEndPos(device);
  if (!e) return e;
  return Point{s->x + (e->x - s->x) / 2, s->y + (e->y - s->y) / 2};
}

// The curve height is added with its sign, so the sign decides on which side of the chord the
// middle lies. A failed midpoint is passed on as it is.
template <typename Interface>
Expected<Point> TieImpl<Interface>::GetMidPos(graphics::OutputDeviceType device) const {
  auto m = GetLineMidpoint(device);
  if (m) m->y += GetCurveHeight();
  return m;
}

// Only tuplets have kinds of their own; slurs share those of ties, handles included.
template <typename Interface>
DisplayObjectType TieImpl<Interface>::GetDisplayKind() const {
  return std::is_same_v<Interface, ITuplet> ? Kind::Triplet : Kind::Tie;
}

template <typename Interface>
DisplayObjectType TieImpl<Interface>::GetStartHandleKind() const {
  return std::is_same_v<Interface, ITuplet> ? Kind::TripletLeft : Kind::TieLeft;
}

template <typename Interface>
DisplayObjectType TieImpl<Interface>::GetEndHandleKind() const {
  return std::is_same_v<Interface, ITuplet> ? Kind::TripletRight : Kind::TieRight;
}

// Makes one curve and two handles when both ends stand on one system; otherwise each end shown on
// the page gets a half curve and its handle. The result is empty when an end is missing, the stave
// is not shown, or neither end lies on the current page.
template <typename Interface>
std::vector<std::shared_ptr<IDisplayable>> TieImpl<Interface>::CreateDisplayObjects(
    graphics::OutputDeviceType device) {
  const auto from = GetTieFrom();
  const auto to = GetTieTo();
  if (!from || !to) return {};
  IQVContext& context = *this->GetContext();
  const IPageMeasure& layout = context.GetPageMeasure();
  // An end stored before the start is drawn as the start: s, t1 and the start's handle kind
  // belong to the earlier end. Each handle keeps its own kind, so dragging it reshapes the
  // values of that end.
  const bool reversed = to->GetTick() < from->GetTick();
  const auto& earlier = reversed ? to : from;
  const auto stave = earlier->GetStave();
  const auto current = layout.GetCurrentRuler();
  if (!stave || !current || !layout.MeasureOf(*current).ContainsStave(stave) ||
      !stave->IsShownOn(device))
    return {};
  const Tick t1 = std::min(from->GetTick(), to->GetTick());
  const Tick t2 = std::max(from->GetTick(), to->GetTick());
  const PageRange page = context.GetPageDetails().GetPage(context.GetCurrentPage());
  // The page's end tick belongs to the next page. One end on the page is enough; a curve with both
  // ends elsewhere draws nothing here, even where it passes over this page.
  auto onPage = [&](Tick tick) { return tick >= page.startTick && tick < page.endTick; };
  if (!onPage(t1) && !onPage(t2)) return {};
  // An end on a system this page does not show has no position, and is not asked for one.
  const auto firstRuler = layout.GetRulerFromTick(t1);
  const auto secondRuler = layout.GetRulerFromTick(t2);
  const auto positionOf = [&](bool ofStart,
                              const std::shared_ptr<Ruler>& ruler) -> Expected<Point> {
    if (!ruler) return std::unexpected(Error::Make("end not laid out"));
    return ofStart ? GetStartPos(device) : GetEndPos(device);
  };
  const auto s = positionOf(!reversed, firstRuler);
  const auto e = positionOf(reversed, secondRuler);
  const Kind startHandle = reversed ? GetEndHandleKind() : GetStartHandleKind();
  const Kind endHandle = reversed ? GetStartHandleKind() : GetEndHandleKind();
  const int h = GetCurveHeight();
  const int g = context.GetLineGap();
  const auto self = std::static_pointer_cast<MusicObjectImpl>(this->shared_from_this());
  std::vector<std::shared_ptr<IDisplayable>> made;
  auto add = [&](Point at, Rect rect, Kind kind, const std::shared_ptr<Ruler>& ruler) {
    made.push_back(MakeDisplayObject(at, rect, self, kind, ruler, kNoTick));
  };
  auto handle = [&](Point at, Kind kind, const std::shared_ptr<Ruler>& ruler) {
    add(at, {at.x, at.y, at.x, at.y}, kind, ruler);
  };

  if (layout.GetRulerTopFromTick(t1) == layout.GetRulerTopFromTick(t2)) {
    if (!firstRuler) return {};
    const auto m = GetMidPos(device);
    if (!m || !s || !e) {
      QV_LOG_ERROR("Invalid midPos: {}", !s ? s.error() : !e ? e.error() : m.error());
      return {};
    }
    // This is only logged; the curve is still added.
    if (m->x < context.GetPageSize().GetMargins().left) {
      QV_LOG_ERROR("Attempted to add tie out of bounds");
    }
    add(*m, CurveBox(*s, *e, h, g), GetDisplayKind(), firstRuler);
    handle(*s, startHandle, firstRuler);
    handle(*e, endHandle, firstRuler);
    return made;
  }

  // Across a system break: a half on each system the page shows.
  const int right = PrintableRight(context);
  // The first half reaches the right edge at the full curve height, with its middle halfway: a
  // start at 500 and a right edge at 700 put it at 600. A failed start position drops this half
  // only.
  if (const auto& first = firstRuler) {
    if (s) {
      add({s->x + (right - s->x) / 2, s->y + h}, CurveBox(*s, {right, s->y + h}, h, g),
          GetDisplayKind(), first);
      handle(*s, startHandle, first);
    } else {
      QV_LOG_ERROR("curve start: {}", s.error());
    }
  }
  if (const auto& second = secondRuler) {
    if (e) {
      // The second half mirrors the first, entering at the curve height and closing on the end. If
      // the system's start has no x, nothing is returned, not even the first half.
      const auto x0 = SecondSystemStart(context, layout.MeasureOf(*second), e->x);
      if (!x0) {
        QV_LOG_ERROR("{}", x0.error());
        return {};
      }
      add({*x0 + (e->x - *x0) / 2, e->y + h}, CurveBox({*x0, e->y + h}, *e, h, g), GetDisplayKind(),
          second);
      handle(*e, endHandle, second);
    } else {
      QV_LOG_ERROR("curve end: {}", e.error());
    }
  }
  return made;
}

// Turns a cursor position into shape values for the dragged part and returns the curve's end,
// middle and start, in that order. A preview only computes the points; otherwise the values are
// stored too. Across a system break the points describe one half only.
template <typename Interface>
typename TieImpl<Interface>::CurvePoints TieImpl<Interface>::Tweak(
    graphics::OutputDeviceType device, Point cursor, DisplayObjectType kind, bool preview) {
  const int maxOffset = ConfigValue(kMaxCurveOffsetKey, kDefaultMaxCurveOffset);
  const int maxExtension = ConfigValue(kMaxCurveExtensionKey, kDefaultMaxCurveExtension);
  const int minCurvature = ConfigValue(kMinCurvatureKey, kDefaultMinCurvature);
  const int maxCurvature = ConfigValue(kMaxCurvatureKey, kDefaultMaxCurvature);
  IQVContext& context = *this->GetContext();
  const auto from = GetTieFrom();
  const auto to = GetTieTo();
  const bool doubleDots = AllowsDoubleDots(context);
  const auto bs = GetBaseStartPos(device, doubleDots);
  const auto be = GetBaseEndPos(device, doubleDots);
  auto lm = GetLineMidpoint(device);
  auto s = GetStartPos(device);
  auto e = GetEndPos(device);
  auto m = GetMidPos(device);
  if (!from || !to || !bs || !be || !lm || !s || !e || !m) {
    QV_LOG_ERROR("a curve without both ends cannot be reshaped");
    return {};
  }
  const IPageMeasure& layout = context.GetPageMeasure();
  const bool oneSystem =
      layout.GetRulerTopFromTick(from->GetTick()) == layout.GetRulerTopFromTick(to->GetTick());
  const int right = PrintableRight(context);
  // One tenth of a line gap, the unit of the shape values and of the configured limits.
  const double L = context.GetLineGap() / 10.0;
  const bool up = orientation_ == kOrientationUp;
  auto clamp = [](double value, int low, int high) {
    return std::clamp(value, static_cast<double>(low), static_cast<double>(high));
  };
  // away gives the distance from a base in tenths, positive on the side the curve bends to, and
  // out turns tenths back into a y. With a gap of 8 and the curve up, a cursor 16 above the base
  // is 20 tenths away.
  auto away = [&](Point base, Point at) { return (up ? base.y - at.y : at.y - base.y) / L; };
  auto out = [&](int y, double tenths) {
    return up ? y - RoundHalfAway(tenths * L) : y + RoundHalfAway(tenths * L);
  };
  // Must run after both ends have their final y, since it sets the middle from them and the stored
  // midOffset_.
  auto middleY = [&] {
    lm->y = s->y + (e->y - s->y) / 2;
    m->y = out(lm->y, midOffset_);
  };

  if (kind == GetStartHandleKind()) {
    // The points shown use H and V unrounded, while whole tenths are stored. With a gap of 30, a
    // cursor 5 to the right gives H = 1.67 and a point at 5, but the stored 2 later draws at 6.
    const double H = clamp((cursor.x - bs->x) / L, -maxOffset, maxOffset);
    // The lower limit 0 keeps the end from crossing to the other side of its base point.
    const double V = clamp(away(*bs, cursor), 0, maxExtension);
    s->x = bs->x + RoundHalfAway(H * L);
    s->y = out(bs->y, V);
    m->x = s->x + (e->x - s->x) / 2;
    if (!preview) {
      SetStartHorizOffset(RoundHalfAway(H));
      SetStartGap(RoundHalfAway(V));
    }
    // Across a break the chord of this half is level with the start, so the end's y is replaced
    // before middleY reads it.
    if (!oneSystem) e->y = s->y;
    middleY();
    if (!oneSystem) {
      e->x = right;
      m->x = s->x + (right - s->x) / 2;
    }
  } else if (kind == GetEndHandleKind()) {
    const double H = clamp((cursor.x - be->x) / L, -maxOffset, maxOffset);
    const double V = clamp(away(*be, cursor), 0, maxExtension);
    e->x = be->x + RoundHalfAway(H * L);
    e->y = out(be->y, V);
    m->x = s->x + (e->x - s->x) / 2;
    if (!preview) {
      SetEndHorizOffset(RoundHalfAway(H));
      SetEndGap(RoundHalfAway(V));
    }
    if (!oneSystem) {
      // The half on the end's system has a level chord at the end's y. Its left x is computed from
      // the dragged end's x, so that the half keeps running rightward.
      s->y = e->y;
      middleY();
      if (const auto second = layout.GetRulerFromTick(to->GetTick())) {
        const auto x0 = SecondSystemStart(context, layout.MeasureOf(*second), e->x);
        if (!x0) {
          QV_LOG_ERROR("{}", x0.error());
          return {};
        }
        s->x = *x0;
      }
      m->x = s->x + (e->x - s->x) / 2;
    } else {
      middleY();
    }
  } else {
    // Any other kind drags the middle. Across a break this reshapes the half that leaves the
    // start, with a level chord to the right edge.
    if (!oneSystem) {
      lm->y = s->y;
      *e = {right, s->y};
      m->x = s->x + (right - s->x) / 2;
    }
    const double C = clamp(away(*lm, cursor), minCurvature, maxCurvature);
    if (!preview) SetMidOffset(RoundHalfAway(C));
    m->y = out(lm->y, C);
  }
  // Announced once, after the new values are stored; a preview changes nothing.
  if (!preview) this->AnnounceChanged();
  return {*e, *m, *s};
}

template <typename Interface>
void TieImpl<Interface>::Finish(const CursorPos& position) {
  Tweak(graphics::OutputDeviceType::Display, position.pt, dragKind_, false);
}

// The templates are defined in this source, so other sources link to them through these explicit
// instantiations. A member added here needs its line in the list.
#define QV_CURVE_GEOMETRY(Interface)                                                              \
  template Expected<Point> TieImpl<Interface>::GetStartPos(graphics::OutputDeviceType) const;     \
  template Expected<Point> TieImpl<Interface>::GetEndPos(graphics::OutputDeviceType) const;       \
  template Expected<Point> TieImpl<Interface>::GetLineMidpoint(graphics::OutputDeviceType) const; \
  template Expected<Point> TieImpl<Interface>::GetMidPos(graphics::OutputDeviceType) const;       \
  template DisplayObjectType TieImpl<Interface>::GetDisplayKind() const;                          \
  template DisplayObjectType TieImpl<Interface>::GetStartHandleKind() const;                      \
  template DisplayObjectType TieImpl<Interface>::GetEndHandleKind() const;                        \
  template std::vector<std::shared_ptr<IDisplayable>> TieImpl<Interface>::CreateDisplayObjects(   \
      graphics::OutputDeviceType);                                                                \
  template TieImpl<Interface>::CurvePoints TieImpl<Interface>::Tweak(                             \
      graphics::OutputDeviceType, Point, DisplayObjectType, bool);                                \
  template void TieImpl<Interface>::Finish(const CursorPos&);

QV_CURVE_GEOMETRY(ITie)
QV_CURVE_GEOMETRY(ISlur)
QV_CURVE_GEOMETRY(ITuplet)

}  // namespace qv
