/*
 * Converts ticks to x and back by searching and interpolating between sorted rule marks, and
 * pitches to y and back from stave bands, line gap and clef. The marks are added, cut back or
 * stretched first; the look-ups then rely on x and tick rising together along the list. The start
 * and end ticks are set apart from the marks, which must cover them before the left and right
 * edges can be found. Vertical positions use the bands given to PlaceStaves, or a stave's own band
 * when none was placed, and are measured from top_. A failed look-up returns an error, or a
 * fallback value where the result is a plain number or pointer.
 */
#include "qvcore/layout/ruler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "common/log.h"
#include "qvcore/layout/ilayoutholder.h"
#include "qvcore/layout/layout.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/stavegeometry.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/stavemiddlec.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/clef.h"

namespace qv {
namespace {

constexpr int kLowestReadPitch = 5;

using MarkIt = std::vector<RuleMark>::const_iterator;

// Marks are sorted by x and ticks rise with x, so tick searches are binary too.
MarkIt FirstAtOrAfterTick(const std::vector<RuleMark>& marks, Tick tick) {
  return std::ranges::partition_point(marks, [tick](const RuleMark& m) { return m.tick < tick; });
}

// Together with the search above this brackets all marks of one tick: for ticks 0, 48, 48, 96 and
// tick 48 the first gives index 1 and this one index 3, so the mark before it is the last at 48.
MarkIt FirstAfterTick(const std::vector<RuleMark>& marks, Tick tick) {
  return std::ranges::partition_point(marks, [tick](const RuleMark& m) { return m.tick <= tick; });
}

MarkIt FirstAtOrRightOfX(const std::vector<RuleMark>& marks, int x) {
  return std::ranges::partition_point(marks, [x](const RuleMark& m) { return m.x < x; });
}

// The nearer of two marks around x; the right one on equal distance.
const RuleMark& Nearer(const RuleMark& left, const RuleMark& right, int x) {
  return (x - left.x) < (right.x - x) ? left : right;
}

std::int32_t NumberOr0(const std::shared_ptr<Stave>& stave) {
  return stave ? stave->GetStaveNumber() : 0;
}

}  // namespace

std::shared_ptr<Ruler> Ruler::Make(gsl::not_null<IQVContext*> context, INotifier* notifier, int top,
                                   int bottom, const std::shared_ptr<Stave>& firstStave,
                                   const std::shared_ptr<Stave>& lastStave) {
  // make_shared needs a public constructor; the private Passkey type directs other code to Make,
  // so that a ruler is held by a shared pointer as enable_shared_from_this expects.
  return std::make_shared<Ruler>(Passkey{}, context, notifier, top, bottom, firstStave, lastStave);
}

Ruler::Ruler(Passkey, gsl::not_null<IQVContext*> context, INotifier* notifier, int top, int bottom,
             const std::shared_ptr<Stave>& firstStave, const std::shared_ptr<Stave>& lastStave)
    : context_(context),
      notifier_(notifier),
      firstStave_(firstStave),
      lastStave_(lastStave),
      song_(firstStave ? firstStave->GetSongLink() : context->GetSong()),
      top_(top),
      bottom_(bottom) {}

// --- Marks ------------------------------------------------------------------------------------

void Ruler::AddRuleMark(const RuleMark& mark) {
  // A walk places its marks left to right: most go last.
  if (marks_.empty() || marks_.back().x <= mark.x) {
    marks_.push_back(mark);
    return;
  }
  // Finds the first mark further right, so marks at the same x keep their order of arrival, as
  // they do when appended. With x 10, 20, 20, 30 a new mark at 20 goes to index 3.
  const auto at =
      std::ranges::partition_point(marks_, [&](const RuleMark& m) { return m.x <= mark.x; });
  marks_.insert(at, mark);
}

void Ruler::ClearMarks() { marks_.clear(); }

void Ruler::TruncateAfterNextBar(Tick tick) {
  // A bar mark at the tick itself counts as the next bar. The bar found is kept, but marks behind
  // it go even when they share its tick.
  const auto bar = std::find_if(FirstAtOrAfterTick(marks_, tick), marks_.cend(),
                                [](const RuleMark& m) { return m.type == RuleMarkType::Bar; });
  if (bar != marks_.cend()) marks_.erase(std::next(bar), marks_.cend());
}

void Ruler::EraseFromTick(Tick tick) {
  // Marks at the tick go too, including a bar line there; cutting off one tail is enough because
  // ticks rise along the list.
  marks_.erase(FirstAtOrAfterTick(marks_, tick), marks_.cend());
}

void Ruler::Justify(int targetX) {
  if (marks_.empty()) return;
  // The opening bar line, clef, key and time signature keep their places at the start of the
  // system; the music after them is stretched.
  const auto isOpening = [](const RuleMark& mark) {
    return mark.type == RuleMarkType::Bar || mark.type == RuleMarkType::Clef ||
           mark.type == RuleMarkType::KeySig || mark.type == RuleMarkType::TimeSig;
  };
  // The anchor is the last mark of the unbroken opening run at the first mark's tick. The first
  // mark is the anchor whatever its type when no opening mark follows it, and the run stops at the
  // first other kind, so a clef later in the music is stretched with the rest.
  std::size_t anchor = 0;
  while (anchor + 1 < marks_.size() && isOpening(marks_[anchor + 1]) &&
         marks_[anchor + 1].tick == marks_.front().tick)
    ++anchor;
  const int first = marks_[anchor].x;
  const int last = marks_.back().x;
  // A target at or before the first mark would fold the marks back over each other.
  if (first == last || targetX <= first) return;
  // The divisor cannot be zero after the test above. With the anchor at 100, the last mark at 300
  // and a target of 500 the scale is 2, and a mark at 150 moves to 200.
  const float scale = static_cast<float>(targetX - first) / static_cast<float>(last - first);
  for (std::size_t i = anchor + 1; i < marks_.size(); ++i) {
    RuleMark& mark = marks_[i];
    // The scale is positive and truncation keeps order, so marks may fall together when squeezed
    // but do not change places, and the list stays sorted for the searches.
    mark.x = first + static_cast<int>(std::trunc(static_cast<double>(scale) * (mark.x - first)));
  }
}

// --- Band and range ---------------------------------------------------------------------------

std::vector<std::shared_ptr<Stave>> Ruler::GetStaves() const {
  std::vector<std::shared_ptr<Stave>> staves;
  const auto song = song_.lock();
  if (!song) return staves;
  const std::int32_t lowest = NumberOr0(GetFirstStave());
  const std::int32_t highest = NumberOr0(GetLastStave());
  const auto& all = song->GetStaves();
  // From the first stave's place on when it stands where its number says: a system of a few
  // staves among thousands is not found by reading them all.
  auto from = bl::StaveListUtils::Find(all, GetFirstStave().get());
  // The shortcut holds only if the first stave's number equals its index in the list; otherwise
  // the whole list is read and the range test alone decides.
  const bool numbered = from != all.end() && (*from)->GetStaveNumber() == from - all.begin();
  for (auto it = numbered ? from : all.begin(); it != all.end(); ++it) {
    const std::int32_t number = (*it)->GetStaveNumber();
    // Stopping early relies on the numbers rising from the first stave on, so it is tied to the
    // check above.
    if (numbered && number > highest) break;
    if (lowest <= number && number <= highest) staves.push_back(*it);
  }
  return staves;
}

bool Ruler::ContainsStave(const std::shared_ptr<const Stave>& stave) const {
  const auto first = GetFirstStave();
  const auto last = GetLastStave();
  if (!stave || !first || !last) return false;
  // Membership goes by number with both ends included: a ruler from stave 2 to stave 4 holds 2, 3
  // and 4. The stave is not looked up in the song.
  const std::int32_t number = stave->GetStaveNumber();
  return first->GetStaveNumber() <= number && number <= last->GetStaveNumber();
}

// --- Horizontal -------------------------------------------------------------------------------

Expected<int> Ruler::GetXOfTick(Tick tick, RuleMarkType type, Snap /*snap*/) const {
  if (type != RuleMarkType::AnyFirst && type != RuleMarkType::AnyLast) {
    // Several kinds of mark can stand at one tick, so both tick and type must match; no neighbour
    // is used in place of a missing mark.
    const auto mark = std::ranges::find_if(
        marks_, [&](const RuleMark& m) { return m.tick == tick && m.type == type; });
    if (mark == marks_.end()) return std::unexpected(Error::Make("could not find ruleMark"));
    return mark->x;
  }
  const auto after = FirstAfterTick(marks_, tick);
  const auto atOrAfter = FirstAtOrAfterTick(marks_, tick);
  // The first test catches a tick before all marks, or no marks at all, the second a tick after
  // the last one. Past this point both iterators can be read.
  if (after == marks_.cbegin() || atOrAfter == marks_.cend()) {
    return std::unexpected(Error::Make("lowRuleMark not valid"));
  }
  const auto lastAtOrBefore = std::prev(after);
  // At a tick with several marks the two iterators are crossed: the last mark at or before it lies
  // right of the first at or after it. Ordering them by x makes low the leftmost and high the
  // rightmost in that case too.
  const auto [low, high] = lastAtOrBefore->x <= atOrAfter->x ? std::pair{lastAtOrBefore, atOrAfter}
                                                             : std::pair{atOrAfter, lastAtOrBefore};
  if (low == high) return low->x;
  if (low->tick == high->tick) return type == RuleMarkType::AnyFirst ? low->x : high->x;
  // The ticks differ here, so the division is sound. Between tick 0 at x 100 and tick 96 at x 200,
  // tick 24 gives a fraction of 0.25 and x 125.
  const double fraction =
      static_cast<double>(tick - low->tick) / static_cast<double>(high->tick - low->tick);
  return low->x + static_cast<int>(std::trunc(fraction * (high->x - low->x)));
}

int Ruler::GetLeftXPos() const {
  const auto x = GetXOfTick(startTick_, RuleMarkType::AnyFirst, Snap::On);
  if (x) return *x;
  QV_LOG_ERROR("{}", x.error());
  return 0;
}

int Ruler::GetRightXPos() const {
  // The end tick is the first one not shown, yet it needs an x, so the marks must reach at least
  // as far as that tick.
  const auto x = GetXOfTick(endTick_, RuleMarkType::AnyFirst, Snap::On);
  if (x) return *x;
  QV_LOG_ERROR("{}", x.error());
  return 0;
}

Tick Ruler::GetTickOfX(int x, Snap snap) const {
  if (marks_.empty()) return kNoTick;
  const auto right = FirstAtOrRightOfX(marks_, x);
  Tick tick = 0;
  if (right == marks_.cend()) {
    // Right of all marks the answer is one tick before the last mark, which keeps it inside the
    // system when that mark stands at the end tick.
    tick = marks_.back().tick - 1;
  } else if (right == marks_.cbegin()) {
    tick = right->tick;
  } else {
    const RuleMark& left = *std::prev(right);
    if (snap == Snap::On) {
      // The end tick asked for here is the layout's current one, not endTick_. When the right mark
      // stands there the left one wins whatever the distance, so snapping does not land on a tick
      // past the music.
      const bool rightEndsPage = right->tick == LayoutOf(*context_).GetCurrentRulerEndTick();
      tick = rightEndsPage ? left.tick : Nearer(left, *right, x).tick;
    } else {
      const double fraction =
          right->x == left.x ? 0.0 : static_cast<double>(x - left.x) / (right->x - left.x);
      // Without snapping the tick is interpolated: between tick 0 at x 100 and tick 96 at x 200, x
      // 150 gives tick 48.
      tick = left.tick + static_cast<Tick>(std::trunc((right->tick - left.tick) * fraction));
    }
  }
  // The range is half open, so a result on the end tick is moved back by one: with an end tick of
  // 96, an x exactly on its mark gives 95.
  return tick == endTick_ ? tick - 1 : tick;
}

Expected<RuleMark> Ruler::GetRuleMarkOfX(int x, std::span<const RuleMarkType> allowed) const {
  if (marks_.empty()) return std::unexpected(Error::Make("m_list expected to have values"));
  std::vector<RuleMark> filtered;
  // Copying keeps the order of the marks, so the filtered list can be searched by x like the full
  // one.
  std::ranges::copy_if(marks_, std::back_inserter(filtered), [&](const RuleMark& m) {
    return std::ranges::find(allowed, m.type) != allowed.end();
  });
  if (filtered.empty()) {
    return std::unexpected(Error::Make("filteredMarks expected to have values"));
  }
  // Both ends are settled first, so the search below finds a mark that has another before it.
  if (x > filtered.back().x) return filtered.back();
  if (x <= filtered.front().x) return filtered.front();
  const auto right = FirstAtOrRightOfX(filtered, x);
  return Nearer(*std::prev(right), *right, x);
}

// --- Vertical ---------------------------------------------------------------------------------

int Ruler::LineGap() const { return context_->GetLineGap(); }

void Ruler::PlaceStaves(std::vector<PlacedStave> staves, int gap) {
  placed_ = std::move(staves);
  // The last entry sets the bottom, so the staves must come in order from top to bottom. An empty
  // list leaves the bottom as it was and sends BandOf back to the staves' own bands.
  if (!placed_.empty()) {
    bottom_ = top_ + stavegeometry::BandTop(placed_.back().band) +
              stavegeometry::BandHeight(placed_.back().band, gap);
  }
}

stavegeometry::Band Ruler::BandOf(const Stave& stave) const {
  const auto placed = std::ranges::find(placed_, &stave, &PlacedStave::stave);
  return placed == placed_.end() ? stavegeometry::BandOf(stave) : placed->band;
}

std::shared_ptr<Stave> Ruler::GetStaveNearY(int y) const {
  std::shared_ptr<Stave> nearest;
  int best = 0;
  for (const auto& stave : GetStaves()) {
    const int distance = std::abs(top_ + stavegeometry::Centre(BandOf(*stave), LineGap()) - y);
    // The distance in best means nothing until a stave is chosen, so the first one is taken
    // unconditionally; the strict comparison then keeps the earlier stave on a tie.
    if (!nearest || distance < best) {
      nearest = stave;
      best = distance;
    }
  }
  return nearest;
}

bool Ruler::IsYInStaveBand(graphics::OutputDeviceType device,
                           const std::shared_ptr<const Stave>& stave, int y) const {
  if (!ContainsStave(stave)) return false;
  const int gap = LineGap();
  const Layout& layout = LayoutOf(*context_);
  const stavegeometry::Band band = BandOf(*stave);
  int lo = top_ + stavegeometry::BandTop(band);
  int hi = lo + stavegeometry::BandHeight(band, gap);
  if (const auto previous = layout.GetPreviousStaveInRuler(device, stave)) {
    // The spaces are counted in line gaps: a previous stave with 4 below it at gap 10 raises the
    // upper limit by 40.
    lo -= gap * BandOf(*previous).below;
  }
  if (const auto next = layout.GetNextStaveInRuler(device, stave)) {
    hi += gap * BandOf(*next).above;
  }
  return lo <= y && y <= hi;
}

Expected<int> Ruler::MiddleCOffsetAt(const Stave& stave, Tick tick) const {
  // The song comes from the stave rather than from song_, so the clef is searched in the list the
  // stave belongs to.
  const auto song = stave.GetSongLink().lock();
  if (!song) return std::unexpected(Error::Make(std::string(kLockSongFailed)));
  const auto clef = bl::KeySigUtils::ClefForTick(song->GetKeySigList(), tick, &stave);
  if (!clef) return std::unexpected(clef.error());
  return MidCOffsetOn(stave, (*clef)->GetClefType(), tick);
}

Expected<int> Ruler::GetYOffsetFromPitchOnStave(const std::shared_ptr<const Stave>& stave,
                                                int pitch, Tick tick) const {
  // The error also covers a null stave and a ruler whose end staves are gone, since ContainsStave
  // is false for those.
  if (!ContainsStave(stave)) {
    return std::unexpected(Error::Make(
        fmt::format("Stave {} not included in test set", stave ? stave->GetName() : "")));
  }
  const auto midC = MiddleCOffsetAt(*stave, tick);
  if (!midC) return std::unexpected(midC.error());
  const int gap = LineGap();
  return stavegeometry::MiddleLine(BandOf(*stave), gap) +
         stavegeometry::PitchBelowMiddleLine(gap, *midC, pitch);
}

int Ruler::GetYOfPitchOnStave(const std::shared_ptr<const Stave>& stave, int pitch) const {
  // No clef is searched here, so this is the one failing case; the variant with a tick can also
  // fail on the clef or the song.
  if (!ContainsStave(stave)) return -1;
  const int gap = LineGap();
  return top_ + stavegeometry::MiddleLine(BandOf(*stave), gap) +
         stavegeometry::PitchBelowMiddleLine(gap, DefaultMidCOffset(), pitch);
}

int Ruler::GetYOfPitchOnStaveAtTick(const std::shared_ptr<const Stave>& stave, int pitch,
                                    Tick tick) const {
  const auto offset = GetYOffsetFromPitchOnStave(stave, pitch, tick);
  return offset ? top_ + *offset : -1;
}

Expected<ConfusedPitch> Ruler::GetPitchFromYPosOnStave(const std::shared_ptr<const Stave>& stave,
                                                       int y) const {
  if (!stave) return std::unexpected(Error::Make("null stave passed to GetPitchFromYPosOnStave"));
  // Membership in the ruler is not tested here, unlike in the conversions from pitch to y. The
  // clef at tick 0 is used whatever part of the song the ruler shows.
  const auto midC = MiddleCOffsetAt(*stave, 0);
  if (!midC) return std::unexpected(midC.error());
  const int gap = LineGap();
  if (gap <= 0) return std::unexpected(Error::Make("line gap is not positive"));
  // The clef's offset counts half gaps, so it is halved to move from the middle line to the y of
  // middle C.
  const int middleC = top_ + stavegeometry::MiddleLine(BandOf(*stave), gap) +
                      stavegeometry::Round(gap * *midC * 0.5);
  // Y grows downwards and a step is half a gap: at gap 10 a y 15 above middle C lies 3 steps over
  // kMiddlePitch. The gap was tested above because it is the divisor.
  const int step = stavegeometry::Round(2.0 * (middleC - y) / gap + stavegeometry::kMiddlePitch);
  return ConfusedPitch{std::max(step, kLowestReadPitch)};
}

// A stave the ruler does not hold has no y to read back: its error is the result.
Expected<ConfusedPitch> Ruler::GetConfusedPitchAtTick(const std::shared_ptr<const Stave>& stave,
                                                      Tick tick, int pitch) const {
  const auto offset = GetYOffsetFromPitchOnStave(stave, pitch, tick);
  if (!offset) return std::unexpected(offset.error());
  // The y is found with the clef at the tick and read back with the clef at tick 0, so the shift
  // between the two clefs ends up in the pitch. The top is added because the offset is measured
  // from it while the reader expects a page y.
  return GetPitchFromYPosOnStave(stave, top_ + *offset);
}

}  // namespace qv
