/*
 * Connects the marker's arithmetic to the song, the layout and the context's settings. It converts
 * both ways between page points and musical positions, and supplies the stave, pitch and tick
 * width for an arrow step. The functions only compute and return; moving the marker is left to the
 * caller, who must be ready for an empty result.
 */
#include "qvcore/view/markerplacement.h"

#include "common/log.h"
#include "qvcore/layout/ilayoutholder.h"
#include "qvcore/layout/layout.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songutils.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/view/markerarithmetic.h"

namespace qv {

bool MarkerMayMoveTo(const ISong& song, Tick tick) {
  return TickBeforeEnd(tick, bl::SongUtils::EndOfSongTick(song.GetGlobalsList()));
}

std::optional<geom::Point<int>> MarkerPointOfPitch(const Layout& layout, Tick tick,
                                                   const std::shared_ptr<Stave>& stave, int pitch) {
  const auto ruler = layout.GetCurrentRuler();
  const auto x = layout.GetXOfTick(tick, RuleMarkType::AnyLast, Snap::Off);
  // Without a current ruler, or with one that lacks the stave, y becomes -1, which the test below
  // treats as no position, like every negative y.
  const int y = ruler && ruler->ContainsStave(stave)
                    ? layout.GetYFromStavePosition(*ruler, StavePitch(stave, pitch))
                    : -1;
  if (!x || y < 0) {
    QV_LOG_ERROR("no position for tick {} pitch {} on the page", tick, pitch);
    return std::nullopt;
  }
  return geom::Point<int>{*x, y};
}

CursorLocation SnappedMarkerPosition(IQVContext& context, geom::Point<int> point,
                                     const std::shared_ptr<Stave>& stave) {
  // No device context is passed in, so the layout is asked in display terms.
  const auto snapped = LayoutOf(context).GetAdjustedPosition(
      graphics::OutputDeviceType::Display, context.GetLineGap(),
      static_cast<Snap>(context.GetSnap()), AllRuleMarkTypes, stave, point);
  return snapped.location.WithStave(stave);
}

StavePitch MarkerStepStavePitch(const Layout& layout, const PageWindowState& state) {
  // The fallback is the stored position. It is used when the marker is hidden, as its point is
  // then not consulted, and when no stave lies under that point.
  StavePitch kept(state.markerPos.stave.lock(), state.markerPos.pitch);
  if (!state.marker.shown) return kept;
  StavePitch under = layout.GetStavePositionFromY(graphics::OutputDeviceType::Display,
                                                  kept.stave.lock(), state.marker.point.y);
  return under.stave.lock() ? under : kept;
}

std::optional<Tick> MarkerStep(IQVContext& context, const CursorLocation& marker) {
  // The ruler lookup ties the step to the page: a valid marker whose tick is on none of the
  // layout's systems gets no step.
  if (!marker.isValid || !LayoutOf(context).GetRulerFromTick(marker.tick)) return std::nullopt;
  const Tick width = MarkerStepWidth(context.GetTicksPerDivision(), context.GetDivisionFactor(),
                                     context.GetUseTriplets());
  // A width of 0, from a division factor that rounds to nothing, would leave the marker where it
  // is, so it is reported as no step.
  if (width <= 0) return std::nullopt;
  return width;
}

}  // namespace qv
