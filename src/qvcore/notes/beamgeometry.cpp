// Beam geometry: staff positions and note ticks turned into page coordinates.

#include <algorithm>
#include <cmath>

#include "common/log.h"
#include "qvcore/foundation/rounding.h"
#include "qvcore/model/ipagemeasure.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/rulemarktype.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/stave.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/stavemiddlec.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/clef.h"

namespace qv {
namespace {

// With a middle C offset of 0 this step falls on the middle staff line, and FindYPos measures
// other steps from there.
constexpr int kMiddleLinePitch = 35;
constexpr int kStaffLinesAboveMiddle = 2;

}  // namespace

Expected<int> Beam::FindYPos(graphics::OutputDeviceType /*device*/,
                             const std::shared_ptr<Stave>& stave, Tick tick, int pitch) const {
  const auto song = stave ? stave->GetSongLink().lock() : nullptr;
  if (!song) return std::unexpected(Error::Make(std::string(kUnableToLockSong)));
  const IPageMeasure& page = GetContext()->GetPageMeasure();
  const auto ruler = page.GetRulerFromTick(tick);
  const int top = ruler ? page.MeasureOf(*ruler).GetTop() : -1;
  const auto clef = bl::KeySigUtils::ClefForTick(song->GetKeySigList(), tick, stave.get());
  if (!clef) return std::unexpected(clef.error());
  const int middleC = MidCOffsetOn(*stave, (*clef)->GetClefType(), tick);
  const int gap = GetContext()->GetLineGap();
  // Without a ruler at the tick the band is taken from the stave alone.
  const stavegeometry::Band band =
      ruler ? page.MeasureOf(*ruler).BandOf(*stave) : stavegeometry::BandOf(*stave);
  // The sum goes down to the middle line, then by the clef's offset in half gaps, then by half a
  // gap for each step from 35. With a gap of 8, top 100, band.top 0, band.above 3 and offset 0,
  // step 35 lies at 140 and step 39 at 124.
  return top + band.top + (band.above + kStaffLinesAboveMiddle) * gap +
         RoundHalfAway(middleC * gap * 0.5) + (gap * (kMiddleLinePitch - pitch)) / 2;
}

std::pair<geom::Point<int>, geom::Point<int>> Beam::CalcBeamPos(
    graphics::OutputDeviceType device, const std::shared_ptr<ITieable>& first,
    const std::shared_ptr<ITieable>& last) const {
  // Each end is measured on its own note's stave and tick, so the two notes may stand on different
  // staves. One failed look-up zeroes both points, so callers never get half a beam.
  if (!first || !last) return {};
  const auto x1 = first->GetX();
  const auto y1 = FindYPos(device, first->GetStave(), first->GetTick(), leftPitch_);
  const auto x2 = last->GetX();
  const auto y2 = FindYPos(device, last->GetStave(), last->GetTick(), rightPitch_);
  for (const auto* value : {&x1, &y1, &x2, &y2}) {
    if (!*value) {
      QV_LOG_ERROR("qv::Beam::CalcBeamPos: {}", value->error());
      return {};
    }
  }
  return {{*x1, *y1}, {*x2, *y2}};
}

Expected<int> Beam::GetBeamYAtTick(graphics::OutputDeviceType device, Tick tick) const {
  const auto extremes = GetNoteExtremes(notes_);
  const auto [left, right] = CalcBeamPos(device, extremes.first, extremes.last);
  // Without a slope the end nearer the notes counts: the larger y for an up beam, the smaller for
  // a down beam. This return also covers a beam with no live notes, whose points are both zero, so
  // the null extremes are not dereferenced below and the division has a nonzero width.
  if (left.x == right.x) {
    return orientation_ == kUp ? std::max(left.y, right.y) : std::min(left.y, right.y);
  }
  const Tick clamped = std::clamp(tick, extremes.first->GetTick(),
                                  std::max(extremes.first->GetTick(), extremes.last->GetTick()));
  const auto x =
      GetContext()->GetPageMeasure().GetXOfTick(clamped, RuleMarkType::AnyLast, Snap::On);
  if (!x) return std::unexpected(x.error());
  const int low = std::min(left.x, right.x);
  const int high = std::max(left.x, right.x);
  // From (100, 40) to (200, 60), an x of 150 is 0.5 along and gives y 50.
  const double along = static_cast<double>(std::clamp(*x, low, high) - left.x) / (right.x - left.x);
  return RoundHalfAway(left.y + (right.y - left.y) * along);
}

}  // namespace qv
