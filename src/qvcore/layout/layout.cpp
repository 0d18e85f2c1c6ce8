/*
 * Keeps the rulers, one per system, sorted by start tick, with one of them current, and converts
 * between ticks, pitches, staves and points on the page. ComputeStaves turns the rulers into
 * display objects and on the way gives the staves their screen offsets; the conversions here read
 * those offsets, so they depend on it having run for the present stave arrangement. Searches by y
 * start from the current ruler, while CalcPosition and the other lookups by tick go through the
 * whole list. Changes of the current ruler pass through SetCurrentRuler, which notifies listeners.
 */
#include "qvcore/layout/layout.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <source_location>
#include <string_view>

#include "common/log.h"
#include "notifier/inotifier.h"
#include "qvcore/display/displayobjectfactory.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/layout/barnumberlist.h"
#include "qvcore/model/ipagesize.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/notepitch.h"
#include "qvcore/model/pagewalkindex.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/songsettings.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/stavegeometry.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/stavemiddlec.h"
#include "qvcore/records/idisplayable.h"
#include "qvcore/records/iqvcontext.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"

namespace qv {
namespace {

using graphics::OutputDeviceType;
using stavegeometry::kMiddlePitch;
using stavegeometry::Round;

constexpr const char* kCurrentRulerTopic = "Current.Ruler";
constexpr const char* kCalcPosition = "CalcPosition";

// Inclusive at both ends, and made of stave numbers, not of positions in the song's list.
struct StaveRange {
  std::int32_t lowest = 0;
  std::int32_t highest = 0;
  [[nodiscard]] bool Holds(const Stave& stave) const {
    return lowest <= stave.GetStaveNumber() && stave.GetStaveNumber() <= highest;
  }
};

// A missing end stave counts as number 0.
StaveRange RangeOf(const Ruler& ruler) {
  const auto first = ruler.GetFirstStave();
  const auto last = ruler.GetLastStave();
  return {first ? first->GetStaveNumber() : 0, last ? last->GetStaveNumber() : 0};
}

// The positions, in list order, of the objects of the staves.
PageWalkIndex::Positions SignPositionsOn(const PageWalkIndex& index,
                                         std::span<const std::shared_ptr<Stave>> staves) {
  PageWalkIndex::Positions positions;
  for (const auto& stave : staves) {
    const auto& own = index.OnStave(stave.get());
    positions.insert(positions.end(), own.onItsRuler.begin(), own.onItsRuler.end());
    positions.insert(positions.end(), own.anywhere.begin(), own.anywhere.end());
  }
  // Signs were gathered stave by stave, so sorting restores list order across staves; removing
  // repeats then keeps a sign found in more than one group from being drawn twice.
  std::ranges::sort(positions);
  const auto repeated = std::ranges::unique(positions);
  positions.erase(repeated.begin(), repeated.end());
  return positions;
}

// The screen and metafiles show visible staves; printing is judged by the printable flag.
bool IsHiddenOn(OutputDeviceType device, const Stave& stave) {
  return device != OutputDeviceType::Printer && !stave.IsVisible();
}

// Located at the failing check.
Error PositionError(std::string_view format,
                    std::source_location where = std::source_location::current()) {
  // The format arrives as a parameter and not as a constant, so fmt needs it marked as a runtime
  // format. The method name fills its one placeholder.
  return Error::Make(fmt::format(fmt::runtime(format), kCalcPosition), Error::kDefaultCode, 1,
                     where);
}

}  // namespace

Layout::Layout(gsl::not_null<IQVContext*> context, gsl::not_null<INotifier*> notifier)
    : context_(context), notifier_(notifier) {}

int Layout::LineGap() const { return context_->GetLineGap(); }

const std::vector<std::shared_ptr<Stave>>& Layout::SongStaves() const {
  // A static empty list gives the returned reference something to refer to when there is no song.
  static const std::vector<std::shared_ptr<Stave>> kNoStaves;
  // The context holds the song, so its list outlives the answer.
  const auto song = context_->GetSong();
  return song ? song->GetStaves() : kNoStaves;
}

// Both ends are found by binary search, which relies on the staves being in ascending number
// order. With numbers 0 to 5 and a ruler from 2 to 4 the span holds three staves; a ruler whose
// last number is below its first gives an empty span. The span points into the song's own list, so
// it must not be kept across a change of that list.
std::span<const std::shared_ptr<Stave>> Layout::StavesInRange(const Ruler& ruler) const {
  const StaveRange range = RangeOf(ruler);
  const std::span<const std::shared_ptr<Stave>> staves = SongStaves();
  const auto number = [](const std::shared_ptr<Stave>& stave) { return stave->GetStaveNumber(); };
  const auto first = std::ranges::lower_bound(staves, range.lowest, {}, number);
  const auto last = std::ranges::upper_bound(first, staves.end(), range.highest, {}, number);
  return {first, last};
}

// --- The ruler list ---------------------------------------------------------------------------

void Layout::AddRuler(std::shared_ptr<Ruler> ruler) {
  if (!ruler) return;
  const Tick start = ruler->GetStartTick();
  // Finds the place after rulers with the same or an earlier start, which keeps the list sorted
  // and equal starts in the order they were added.
  const auto at = std::ranges::partition_point(
      rulers_, [start](const auto& r) { return r->GetStartTick() <= start; });
  rulers_.insert(at, ruler);
  ++count_;
  SetCurrentRuler(std::move(ruler));
}

void Layout::SetCurrentRuler(std::shared_ptr<Ruler> ruler) {
  // Setting the same ruler again sends no notice, so callers may repeat the call freely.
  if (ruler == current_) return;
  current_ = std::move(ruler);
  notifier_->Notify(kCurrentRulerTopic, "");
}

void Layout::SetCurrentRulerFromTick(Tick tick) {
  if (count_ == 0) return;
  // The usual case, a tick still on the current system, ends here without a search. A tick on no
  // system leaves the current ruler as it was.
  if (current_ && current_->GetStartTick() <= tick && tick < current_->GetEndTick()) return;
  if (auto ruler = GetRulerFromTick(tick)) SetCurrentRuler(std::move(ruler));
}

void Layout::Clear() {
  // The current ruler is let go before the list is emptied, so it does not outlast the rulers it
  // came from; listeners are told only if there was one.
  SetCurrentRuler(nullptr);
  count_ = 0;
  rulers_.clear();
}

std::shared_ptr<Ruler> Layout::GetRulerFromTick(Tick tick) const {
  const auto ruler = std::ranges::find_if(rulers_, [tick](const auto& r) {
    // The end tick is excluded, so a tick where two systems meet belongs to the later one: with
    // systems 0 to 3840 and 3840 to 7680, tick 3840 finds the second.
    return r->GetStartTick() <= tick && tick < r->GetEndTick();
  });
  return ruler == rulers_.end() ? nullptr : *ruler;
}

int Layout::GetRulerTopFromTick(Tick tick) const {
  const auto ruler = GetRulerFromTick(tick);
  return ruler ? ruler->GetTop() : -1;
}

int Layout::GetCurrentRulerTop() const { return count_ != 0 && current_ ? current_->GetTop() : -1; }

Tick Layout::GetCurrentRulerEndTick() const {
  return count_ != 0 && current_ ? current_->GetEndTick() : kNoTick;
}

std::string Layout::ToString() const {
  std::vector<std::string> texts;
  for (const auto& ruler : rulers_) texts.push_back(fmt::format("{}", *ruler));
  return fmt::format("{}", fmt::join(texts, ", "));
}

// --- Horizontal -------------------------------------------------------------------------------

Expected<int> Layout::GetXOfTick(Tick tick, RuleMarkType type, Snap snap) const {
  const auto ruler = GetRulerFromTick(tick);
  if (!ruler) return std::unexpected(Error::Make("expected ruler, but got nullptr"));
  return ruler->GetXOfTick(tick, type, snap);
}

// --- Staves of the current ruler --------------------------------------------------------------

std::shared_ptr<Stave> Layout::GetNextStaveInRuler(
    OutputDeviceType device, const std::shared_ptr<const Stave>& stave) const {
  if (!current_) return nullptr;
  const StaveRange range = RangeOf(*current_);
  const auto& staves = SongStaves();
  auto from = bl::StaveListUtils::Find(staves, stave.get());
  // A null stave, or one that is not in the song, starts the search at the first stave; otherwise
  // it begins just after the given one. Passing null is thus the way to ask for the first shown
  // stave of the ruler.
  from = (!stave || from == staves.end()) ? staves.begin() : std::next(from);
  for (auto it = from; it != staves.end(); ++it) {
    // Staves are numbered in list order: past the ruler's last, none can follow in it.
    if ((*it)->GetStaveNumber() > range.highest) break;
    if (range.Holds(**it) && (*it)->IsShownOn(device)) return *it;
  }
  return nullptr;
}

std::shared_ptr<Stave> Layout::GetPreviousStaveInRuler(
    OutputDeviceType device, const std::shared_ptr<const Stave>& stave) const {
  // Unlike the search forwards, a null stave has no predecessor and gives null.
  if (!current_ || !stave) return nullptr;
  const StaveRange range = RangeOf(*current_);
  return bl::StaveListUtils::PreviousShownStave(SongStaves(), device, stave.get(), range.lowest,
                                                range.highest);
}

bool Layout::HasPreviousStaveInRuler(OutputDeviceType device,
                                     const std::shared_ptr<const Stave>& stave) const {
  return GetPreviousStaveInRuler(device, stave) != nullptr;
}

// Measures from top line to top line, and gives 0 for the first shown stave of the current ruler.
// With a gap of 8, offsets 0 and 80 and spaces above of 3 and 5, the top lines are at 24 and 120,
// so the distance is 96. ComputeStavesInRuler works out the same measure from its running offset.
int Layout::GetDistanceFromPreviousStave(OutputDeviceType device,
                                         const std::shared_ptr<const Stave>& stave) const {
  const auto previous = GetPreviousStaveInRuler(device, stave);
  if (!previous) return 0;
  const int gap = LineGap();
  const auto topLine = [gap](const Stave& s) {
    return s.GetScreenOffset() + gap * s.GetSpaceAbove();
  };
  return topLine(*stave) - topLine(*previous);
}

// --- Positions --------------------------------------------------------------------------------

Expected<geom::Point<int>> Layout::CalcPosition(OutputDeviceType device, Tick tick, int pitch,
                                                const std::shared_ptr<const Stave>& stave,
                                                RuleMarkType /*type*/, bool useClefAtTick) const {
  if (!stave) return std::unexpected(PositionError("null stave passed to {}"));
  if (count_ == 0) return std::unexpected(PositionError("rulers don't exist in {}"));
  // The system comes from the tick, so a position can be asked for on a system that is not the
  // current one.
  const auto ruler = GetRulerFromTick(tick);
  if (!ruler) return std::unexpected(PositionError("cannot get ruler in {}"));
  if (IsHiddenOn(device, *stave)) {
    return std::unexpected(PositionError("request not expected when stave is hidden {}"));
  }
  if (device == OutputDeviceType::Printer && !stave->IsPrintable()) {
    return std::unexpected(
        PositionError("request not expected when printing and stave is not printable {}"));
  }
  // The x is looked up with AnyLast whatever mark type the caller passes.
  const auto x =
      ruler->GetXOfTick(tick, RuleMarkType::AnyLast, static_cast<Snap>(context_->GetSnap()));
  if (!x) return std::unexpected(x.error());
  int y = 0;
  // Something without a pitch is placed on the stave's middle line.
  if (pitch == NotePitch::kNoPitch) {
    y = ruler->GetTop() + stavegeometry::MiddleLine(*stave, LineGap());
  } else {
    y = useClefAtTick ? ruler->GetYOfPitchOnStaveAtTick(stave, pitch, tick)
                      : ruler->GetYOfPitchOnStave(stave, pitch);
  }
  // A negative coordinate is reported as an error, so a returned point has both parts at 0 or
  // above.
  if (*x < 0 || y < 0) {
    return std::unexpected(Error::Make("position x is less than zero or y iss less than zero"));
  }
  return geom::Point<int>{*x, y};
}

Layout::StaveAndRuler Layout::FindStaveAndRulerAtY(OutputDeviceType device,
                                                   const std::shared_ptr<Stave>& hint,
                                                   int y) const {
  if (!current_) return {};
  // The order decides where bands overlap or leave gaps: the hinted stave wins while y is in its
  // band, then the current system, and last the first other system that contains y. The stave and
  // the ruler are returned together because the stave's offset only means a place on the page when
  // added to that ruler's top.
  if (hint && current_->IsYInStaveBand(device, hint, y)) return {hint, current_};
  if (current_->ContainsY(y)) return {current_->GetStaveNearY(y), current_};
  const auto ruler = std::ranges::find_if(rulers_, [y](const auto& r) { return r->ContainsY(y); });
  if (ruler == rulers_.end()) return {};
  return {(*ruler)->GetStaveNearY(y), *ruler};
}

// Without rulers there is no current top: nothing is found rather than reading -1 as a y.
std::shared_ptr<Stave> Layout::FindStaveForY(const std::shared_ptr<Stave>& hint, int y) const {
  if (!current_ || count_ == 0) return nullptr;
  // A hint from another system is dropped in favour of the current ruler's first stave.
  const auto candidate = hint && current_->ContainsStave(hint) ? hint : current_->GetFirstStave();
  if (!candidate) return nullptr;
  const int gap = LineGap();
  const int top = current_->GetTop() + candidate->GetScreenOffset();
  const auto previous = GetPreviousStaveInRuler(OutputDeviceType::Display, candidate);
  const auto next = GetNextStaveInRuler(OutputDeviceType::Display, candidate);
  // The candidate is held on to until y has gone well into the neighbour's ground, so small
  // movements do not switch staves. With a gap of 10, a candidate top of 300 and a space of 4
  // below the previous stave, y must be under 260 before another stave is considered. Without a
  // neighbour on a side, no distance on that side causes a switch.
  const bool abovePrevious = previous && y < top - gap * previous->GetSpaceBelow();
  const bool belowNext =
      next && y > top + stavegeometry::BandHeight(*candidate, gap) + gap * next->GetSpaceAbove();
  return abovePrevious || belowNext ? NearestStaveToY(y) : candidate;
}

std::shared_ptr<Stave> Layout::NearestStaveToY(int y) const {
  if (!current_ || count_ == 0) return nullptr;
  const int top = current_->GetTop();
  const int gap = LineGap();
  std::shared_ptr<Stave> nearest;
  int best = 0;
  for (const auto& stave : SongStaves()) {
    const int distance = std::abs(top + stavegeometry::Centre(*stave, gap) - y);
    // The strict comparison leaves a tie with the earlier stave.
    if (!nearest || distance < best) {
      nearest = stave;
      best = distance;
    }
  }
  return nearest;
}

StavePitch Layout::GetStavePositionFromY(OutputDeviceType device,
                                         const std::shared_ptr<Stave>& hint, int y) const {
  const auto [stave, ruler] = FindStaveAndRulerAtY(device, hint, y);
  const int gap = LineGap();
  // A gap of 0 or less would spoil the division below, so it gives an empty position.
  if (!stave || gap <= 0) return {};
  const int middle = ruler->GetTop() + stavegeometry::MiddleLine(*stave, gap);
  // One pitch step is half a line gap, and y grows downwards. With a gap of 10 and the middle line
  // at 200, y 185 gives 2 * 15 / 10 = 3 steps above kMiddlePitch.
  return {stave, kMiddlePitch + Round(2.0 * (middle - y) / gap)};
}

int Layout::GetYFromStavePosition(const Ruler& ruler, const StavePitch& position) const {
  const auto stave = position.stave.lock();
  if (!stave) return 0;
  const int gap = LineGap();
  // The inverse of GetStavePositionFromY: 3 steps above kMiddlePitch at a gap of 10 lie 15 above
  // the middle line.
  return ruler.GetTop() + stavegeometry::MiddleLine(*stave, gap) -
         Round(gap * (position.pitch - kMiddlePitch) * 0.5);
}

// Needs a current ruler. Both callers have it, since FindStaveForY returns no stave without one.
StavePitch Layout::PitchFromY(const std::shared_ptr<Stave>& stave, int y, int midC) const {
  const int gap = LineGap();
  if (gap <= 0) return {};
  // midC counts half gaps downwards from the middle line to the place that reads as kMiddlePitch.
  // With a gap of 10, the middle line at 200 and midC 6, that place is y 230, so y 200 reads as
  // kMiddlePitch + 6.
  const int middleC =
      current_->GetTop() + stavegeometry::MiddleLine(*stave, gap) + Round(gap * midC * 0.5);
  return {stave, Round(kMiddlePitch - 2.0 * (y - middleC) / gap)};
}

StavePitch Layout::GetPitchFromY(const std::shared_ptr<Stave>& hint, int clefKind, int y,
                                 Tick tick) const {
  const auto stave = FindStaveForY(hint, y);
  if (!stave) return {};
  return PitchFromY(stave, y, MidCOffsetOn(*stave, clefKind, tick));
}

StavePitch Layout::GetPitchFromYDefaultClef(const std::shared_ptr<Stave>& hint, int y) const {
  const auto stave = FindStaveForY(hint, y);
  if (!stave) return {};
  return PitchFromY(stave, y, DefaultMidCOffset());
}

int Layout::GetYFromPitch(const StavePitch& pitch, int clefKind, Tick tick) const {
  const auto stave = pitch.stave.lock();
  // Here 0 stands for no position, and callers cannot tell it from a real y of 0.
  if (!current_ || count_ == 0 || !stave) return 0;
  if (!LockSongOrLog(stave->GetSongLink())) return 0;
  const int gap = LineGap();
  return current_->GetTop() + stavegeometry::MiddleLine(*stave, gap) +
         stavegeometry::PitchBelowMiddleLine(gap, MidCOffsetOn(*stave, clefKind, tick),
                                             pitch.pitch);
}

int Layout::GetYFromPitchDefaultClef(const StavePitch& pitch) const {
  const auto stave = pitch.stave.lock();
  if (!current_ || count_ == 0 || !stave) return 0;
  const int gap = LineGap();
  return current_->GetTop() + stavegeometry::MiddleLine(*stave, gap) +
         stavegeometry::PitchBelowMiddleLine(gap, DefaultMidCOffset(), pitch.pitch);
}

// --- Snapping for the tools -------------------------------------------------------------------

AdjustedPosition Layout::GetAdjustedPosition(OutputDeviceType device, int gap, Snap snap,
                                             std::span<const RuleMarkType> allowed,
                                             const std::shared_ptr<Stave>& hint,
                                             geom::Point<int> point) const {
  // Returned whenever no stave can be found or the gap is unusable: an empty location with the
  // point as it came in.
  const AdjustedPosition unchanged{CursorLocation{}, point};
  if (count_ == 0 || gap <= 0) return unchanged;
  const auto [stave, ruler] = FindStaveAndRulerAtY(device, hint, point.y);
  if (!stave) return unchanged;

  // Holds x between the ruler's left and right ends, for free movement and as the fallback when no
  // mark can be found.
  const auto clamped = [&ruler, x = point.x] {
    const int right = ruler->GetRightXPos();
    if (x > right) return right;
    return std::max(x, ruler->GetLeftXPos());
  };
  int x = 0;
  if (snap == Snap::On) {
    const auto mark = ruler->GetRuleMarkOfX(point.x, allowed);
    if (!mark) QV_LOG_ERROR("{}", mark.error());
    x = mark ? mark->x : clamped();
  } else {
    x = clamped();
  }
  // Taken from the adjusted x, not from the original point, so the tick and the returned x
  // describe the same place.
  const Tick tick = ruler->GetTickOfX(x, snap);
  const int middle = ruler->GetTop() + stavegeometry::MiddleLine(*stave, gap);
  // The y is drawn to the nearest half gap: with a gap of 10 and the middle line at 200, a point
  // at 187 is 2.6 steps up, rounds to 3 and is returned as 185.
  const int steps = Round(2.0 * (middle - point.y) / gap);
  const int y = middle - Round(gap * steps * 0.5);
  return {CursorLocation(tick, ruler, stave, kMiddlePitch + steps), {x, y}};
}

// --- Stave placement ------------------------------------------------------------------------

namespace {

using Kind = DisplayObjectType;

// These values are compared with the plain int the context gives, so their numbers are part of the
// setting.
enum TitlePosition : int { kTitleAbove = 0, kTitleBelow = 1, kTitleLeft = 2, kTitleDisabled = 3 };

std::string Cut(const std::string& title, std::optional<int> length) {
  // A missing or negative length means the whole title, while 0 gives an empty one.
  if (!length || *length < 0) return title;
  return title.substr(0, std::min<std::size_t>(title.size(), static_cast<std::size_t>(*length)));
}

// Whether a bar (0-based) gets its number under the song's bar-number settings.
class BarNumbering {
 public:
  explicit BarNumbering(const SongSettings& settings)
      : type_(static_cast<BarNumberType>(settings.barNumberType)),
        interval_(std::max(1, settings.barNumberInterval)),
        fromBar_(settings.numberFromBar),
        custom_(settings.customBarNumbers) {}

  [[nodiscard]] bool Numbers(Bar bar, bool atRulerStart) const {
    using Rule = bool (BarNumbering::*)(Bar, bool) const;
    // Indexed by the bar-number type, so the order must match the values of BarNumberType.
    static constexpr std::array<Rule, 5> kRules{&BarNumbering::None, &BarNumbering::All,
                                                &BarNumbering::First, &BarNumbering::EveryN,
                                                &BarNumbering::Custom};
    const auto type = static_cast<std::size_t>(type_);
    // The bar counts from 0 but the settings count from 1, hence the added 1. A negative type
    // becomes a huge index after the cast and is refused here together with types beyond the
    // table.
    if (bar + 1 < fromBar_ || type >= kRules.size()) return false;
    return (this->*kRules[type])(bar, atRulerStart);
  }

 private:
  bool None(Bar, bool) const { return false; }
  bool All(Bar, bool) const { return true; }
  bool First(Bar, bool atRulerStart) const { return atRulerStart; }
  // Counting starts at the song's first bar: an interval of 4 picks bars 0, 4 and 8, which are the
  // 1st, 5th and 9th.
  bool EveryN(Bar bar, bool) const { return bar % interval_ == 0; }
  bool Custom(Bar bar, bool) const { return custom_.Contains(bar + 1); }

  BarNumberType type_;
  int interval_;  // an interval below 1 numbers every bar
  int fromBar_;
  BarNumberList custom_;
};

}  // namespace

Layout::DisplayObjects Layout::ComputeStaves(OutputDeviceType device,
                                             const TitleMeasureFn& measure) {
  DisplayObjects objects;
  const auto song = context_->GetSong();
  if (!song) return objects;
  // The index is built once for all systems, so each ruler looks only at signs of its own staves
  // instead of the whole list.
  const auto signs = PageWalkIndex::Of(song->GetKeySigList());
  for (std::size_t i = 0; i < rulers_.size(); ++i) {
    const auto& ruler = rulers_[i];
    // Called before the signs of the system are made, because it sets the stave offsets. The first
    // ruler in the list counts as the first on the page.
    const DisplayObjects frame = ComputeStavesInRuler(device, ruler, i == 0, measure);
    objects.insert(objects.end(), frame.begin(), frame.end());
    const StaveRange range = RangeOf(*ruler);
    for (const auto position : SignPositionsOn(*signs, StavesInRange(*ruler))) {
      MusicObjectImpl* object = signs->Objects()[position];
      const int type = object->GetObjectType();
      if (type != static_cast<int>(ObjectType::KeySig) &&
          type != static_cast<int>(ObjectType::Clef)) {
        continue;
      }
      const auto stave = object->GetStave();
      const Tick tick = object->GetTick();
      // The index narrows by stave and not by tick, so the tick is tested here. The end tick is
      // excluded, which leaves a sign on the boundary to the following system.
      if (!stave || !range.Holds(*stave) || !stave->IsShownOn(device) ||
          tick < ruler->GetStartTick() || tick >= ruler->GetEndTick()) {
        continue;
      }
      const DisplayObjects own = object->CreateDisplayObjects(device);
      objects.insert(objects.end(), own.begin(), own.end());
    }
  }
  return objects;
}

int Layout::TitleColumn(const IPageSize& page, int lineGap, int widest) {
  const geom::Rect<int> margins = page.GetMargins();
  const int stavesLeft = margins.left + 2 * lineGap;
  const int rightLimit = page.GetPaperSize().width - margins.right - 1;
  // The column takes at most half the width available to the staves. With paper 1000 wide, margins
  // of 50 and a gap of 10, the room is 949 - 70 = 879, so a title 600 wide is held to 439 and one
  // of 120 keeps its width. The inner max keeps the upper bound from falling below 0, which
  // std::clamp does not allow.
  return std::clamp(widest, 0, std::max(0, (rightLimit - stavesLeft) / 2));
}

int Layout::WidestTitle(const StaveList& staves, std::optional<int> length,
                        const TitleMeasureFn& measure) {
  int widest = 0;
  for (const auto& stave : staves) {
    // Titles are measured after cutting, so the column fits the text that will be drawn.
    widest = std::max(widest, measure(Cut(stave->GetName(), length)).width);
  }
  return widest;
}

Layout::DisplayObjects Layout::ComputeStavesInRuler(OutputDeviceType device,
                                                    const std::shared_ptr<Ruler>& ruler,
                                                    bool firstOnPage,
                                                    const TitleMeasureFn& measure) {
  DisplayObjects objects;
  const auto song = context_->GetSong();
  if (!song || !ruler) return objects;
  const StaveList& staves = song->GetStaves();
  const int gap = LineGap();
  const int position = context_->GetTitlePosition();
  const bool repeatTitles = context_->GetRepeatStaveTitles();
  const std::optional<int> shortLength = context_->GetShortStaveTitleLength();
  // Without a measuring function titles have size zero, which leaves no column for them.
  const TitleMeasureFn measured =
      measure ? measure : [](const std::string&) { return geom::Size<int>{}; };
  const IPageSize& page = context_->GetPageSize();

  const int leftMargin = page.GetMargins().left;
  const int left = leftMargin + 2 * gap;
  const Tick start = ruler->GetStartTick();
  const bool atSongStart = start == 0;
  // This decides whether the staves are moved right to make room, and titleShown whether text is
  // drawn. When titles do not repeat, both can hold only for the system starting at tick 0; when
  // they do, the first system on the page has them too.
  const bool titlesHere = repeatTitles ? firstOnPage : atSongStart;
  const bool titleShown =
      position != kTitleDisabled && (atSongStart || (firstOnPage && repeatTitles));
  // The full titles at the song's start, else the short ones; measured only where a column
  // left of the staves is used.
  const int column =
      position == kTitleLeft && (titlesHere || titleShown)
          ? TitleColumn(page, gap,
                        WidestTitle(staves, atSongStart ? std::nullopt : shortLength, measured))
          : 0;
  // The right end of the stave lines, shared by all staves of the system. A failure is logged for
  // each stave below, and the other objects are still made.
  const Expected<int> endX =
      ruler->GetXOfTick(ruler->GetEndTick(), RuleMarkType::AnyLast, Snap::On);
  const StaveRange range = RangeOf(*ruler);

  const auto [numerator, denominator] = bl::TimeSigUtils::DefaultMeter(context_);
  const Tick crotchet = context_->GetCrotchetDuration();
  const OrderedObjectList& globals = song->GetGlobalsList();
  const auto barLength = [&](Tick t) {
    return bl::TimeSigUtils::BarLengthForTick(globals, t, crotchet, numerator, denominator);
  };
  const BarNumbering numbering(song->GetSettings());
  // A system that goes on inside a bar numbers its bars from the next bar line.
  const auto startBar =
      bl::TimeSigUtils::BarTicksForTick(globals, start, crotchet, numerator, denominator);

  int offset = 0;
  std::shared_ptr<Stave> previous;
  for (const auto& stave : StavesInRange(*ruler)) {
    // A stave not shown on the device is skipped before the offset grows, so it takes no room, and
    // before it can become the previous stave.
    if (!range.Holds(*stave) || !stave->IsShownOn(device)) continue;
    const int x0 = left + (titlesHere ? column : 0);
    stave->SetScreenOffset(offset);
    // This y is the middle line, two gaps below the top line. With a gap of 10, a ruler top of
    // 100, offset 0 and a space of 3 above, it is 150, and the lines run from 130 to 170. The
    // rectangles below are built around it.
    const int y = ruler->GetTop() + offset + gap * (stave->GetSpaceAbove() + 2);
    const auto add = [&](const std::shared_ptr<MusicObjectImpl>& object, Kind kind,
                         geom::Point<int> at, geom::Rect<int> rect, Tick index) {
      objects.push_back(MakeDisplayObject(at, rect, object, kind, ruler, index));
    };
    const int distance = previous
                             ? (offset + gap * stave->GetSpaceAbove()) -
                                   (previous->GetScreenOffset() + gap * previous->GetSpaceAbove())
                             : 0;

    // The brace reaches up over the previous stave by the distance between them, so the first
    // shown stave of a system has none.
    if (stave->IsBraceToLast() && distance != 0) {
      add(stave, Kind::StaveBrace, {x0 - 2 * gap, y + 2 * gap},
          {x0 - 2 * gap, y - 4 * gap - distance, x0 + gap, y + 4 * gap}, kNoTick);
    }
    if (endX) {
      add(stave, Kind::Stave, {x0, y}, {x0, y - (5 * gap) / 2, *endX, y + (5 * gap) / 2}, kNoTick);
    } else {
      QV_LOG_ERROR("{}", endX.error());
    }

    const auto clef = bl::KeySigUtils::ClefForTick(song->GetKeySigList(), start, stave.get());
    if (!clef) {
      QV_LOG_ERROR("{}", clef.error());
      // Without a clef the whole system's frame is given up, including what earlier staves had
      // already added.
      return {};
    }
    // A clef that sits exactly at the start is drawn by ComputeStaves as an object of its own.
    // Only one carried over from an earlier tick needs this repeat at the head of the system; the
    // key signature below follows the same rule.
    if ((*clef)->GetTick() != start) {
      add(*clef, Kind::RulerClef, {x0 + gap, y}, {x0, y - 4 * gap, x0 + 4 * gap, y + 4 * gap},
          start);
    }
    const auto key = bl::KeySigUtils::KeySigForTick(song->GetKeySigList(), start, stave.get());
    // Unlike the clef, a missing key signature is no error and simply draws nothing.
    if (key && key->GetTick() != start) {
      const Expected<int> x = ruler->GetXOfTick(start, RuleMarkType::KeySig, Snap::On);
      if (x) {
        const geom::Rect<int> extents = key->GetExtents();
        add(key, Kind::RulerKeySig, {*x, y},
            {*x + extents.left, y + extents.top, *x + extents.right, y + extents.bottom}, start);
      } else {
        QV_LOG_ERROR("{}", x.error());
      }
    }

    if (titleShown) {
      const std::string text =
          !atSongStart && shortLength ? Cut(stave->GetName(), shortLength) : stave->GetName();
      const geom::Size<int> size = measured(text);
      // The place above the stave is the default, and stays for any position other than left or
      // below.
      geom::Point<int> at{x0 + 2 * gap, y - 5 * gap};
      // Titles on the left are aligned at their right ends: with a margin of 50, a column of 120
      // and a title 80 wide, the text runs from 90 to 170. The staves then begin two gaps further
      // right.
      if (position == kTitleLeft) at = {leftMargin + column - size.width, y};
      if (position == kTitleBelow) at = {x0 + gap, y + 5 * gap};
      add(stave, atSongStart ? Kind::StaveTitle : Kind::StaveShortTitle, at,
          {at.x, at.y - size.height / 2, at.x + size.width, at.y + size.height / 2}, kNoTick);
    }

    Bar bar = startBar.bar;
    const int joinOther = stave->IsJoinToLast() ? distance : 0;
    Tick t = start;
    // Steps from bar line to bar line and stops at the first tick for which the ruler gives no x.
    // The end tick is tried as well, so the closing bar line is drawn if the ruler has a mark for
    // it.
    for (Expected<int> x = ruler->GetXOfTick(t, RuleMarkType::Bar, Snap::On); x;
         x = ruler->GetXOfTick(t, RuleMarkType::Bar, Snap::On)) {
      // The line at the start of the system connects to the previous stave in any case; later ones
      // do so only where the stave is joined to it.
      const int join = t == start ? distance : joinOther;
      const bool insideBar = t == start && startBar.start != start;
      add(stave, Kind::StaveBar, {*x, y + 2 * gap},
          {*x - gap / 2, y - 2 * gap - join, *x + gap / 2, y + 2 * gap}, t);
      // Numbers go above the first shown stave only. The piece of a bar carried over from the
      // previous system gets none, nor does the closing line, whose bar belongs to the next
      // system.
      if (!previous && !insideBar && t != ruler->GetEndTick() &&
          numbering.Numbers(bar, t == start)) {
        const int ny = y - 3 * gap - gap / 2;
        add(stave, Kind::BarNumber, {*x, ny}, {*x - 4 * gap, ny - 4 * gap, *x + 4 * gap, ny}, t);
      }
      ++bar;
      // A system that starts inside a bar must go to that bar's end, not a full bar on. With bars
      // of 1920 ticks and a start at 4800, the next line is at 5760, where adding a bar length
      // would give 6720. From there on the length is looked up at each bar line, so meter changes
      // are followed.
      t = insideBar ? startBar.next : t + barLength(t);
    }
    // The 4 is the height of the stave itself in gaps. With a gap of 10 and spaces of 3 above and
    // below, the next shown stave starts 100 lower.
    offset += gap * (stave->GetSpaceAbove() + stave->GetSpaceBelow() + 4);
    previous = stave;
  }
  return objects;
}

}  // namespace qv
