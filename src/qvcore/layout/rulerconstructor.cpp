#include "qvcore/layout/rulerconstructor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/log.h"
#include "qvcore/display/font.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/rounding.h"
#include "qvcore/foundation/terminationcheckpoint.h"
#include "qvcore/foundation/workcounts.h"
#include "qvcore/layout/ilayoutholder.h"
#include "qvcore/layout/keptsystems.h"
#include "qvcore/layout/layout.h"
#include "qvcore/layout/notespacing.h"
#include "qvcore/layout/objectroom.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/layout/stavereaches.h"
#include "qvcore/layout/staveroom.h"
#include "qvcore/layout/systemroom.h"
#include "qvcore/layout/widebarbreak.h"
#include "qvcore/model/ipagesize.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/songutils.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/model/staveplan.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

using Mark = RuleMarkType;
using bl::SongUtils::CustomSpaceRecord;
using bl::SongUtils::EndOfSongRecord;
using bl::SongUtils::PadRecord;
using bl::SongUtils::TimeSigRecord;

constexpr int kTitlesLeft = 2;
constexpr int kOpeningClefWidth = 3;
// The width of a repeat start's bars and dots, in line gaps.
constexpr int kRepeatStartGaps = 2;
// A system of the widest page at the finest spacing takes tens of thousands of steps; one that
// takes more ends there, whatever stored widths keep its position from reaching the margin.
constexpr int kMostStepsPerSystem = 1 << 18;
// The room a repeat start at the start of a system takes between the signatures and the first
// note.
constexpr int kRepeatStartOpeningRoom(int gap) { return (5 * gap) / 2; }

// A clef or key signature waiting to be placed.
struct Pending {
  Tick tick = 0;
  int space = 0;
  bool pending = false;
};

Pending PendingOf(const std::optional<TickAndSpace>& found) {
  if (!found) return {};
  return {found->tick, found->space, true};
}

// The walk over one system; see RulerConstructor::ConstructRuler.
class SystemWalk {
 public:
  // plan: the stave plan of the page, or null to read the key signatures afresh; pieces: the
  // room of the song's objects on the device.
  SystemWalk(IQVContext& context, graphics::OutputDeviceType device, std::shared_ptr<Ruler> ruler,
             int startX, int rightLimit, std::shared_ptr<Stave> singleShownStave,
             const StavePlan* plan, ObjectRoom& pieces)
      : context_(context),
        device_(device),
        ruler_(std::move(ruler)),
        song_(context.GetSong()),
        singleStave_(std::move(singleShownStave)),
        flags_(context.GetControlFlags()),
        meter_(bl::TimeSigUtils::DefaultMeter(&context)),
        gap_(context.GetLineGap()),
        crotchet_(context.GetCrotchetDuration()),
        widthFactor_(context.GetWidthFactor()),
        headWidth_(context.GetHeadWidth()),
        useTriplets_(context.GetUseTriplets()),
        cancelKeys_(context.GetDisplaySettings().cancelKeySignatures != 0),
        spacing_(crotchet_, useTriplets_, context.GetDivisionFactor()),
        repeatStarts_(bl::SongUtils::RepeatStartTicks(song_->GetGlobalsList())),
        x_(startX),
        startX_(startX),
        rightLimit_(rightLimit),
        plan_(plan),
        pieces_(pieces) {}

  Tick Run(Tick start);

 private:
  [[nodiscard]] const OrderedObjectList& Globals() const { return song_->GetGlobalsList(); }
  [[nodiscard]] const OrderedObjectList& Keys() const { return song_->GetKeySigList(); }
  [[nodiscard]] Tick BarLength(Tick t) const {
    return bl::TimeSigUtils::BarLengthForTick(Globals(), t, crotchet_, meter_.numerator,
                                              meter_.denominator);
  }
  [[nodiscard]] Tick BeatLength(Tick t) const {
    return std::min(
        bl::TimeSigUtils::BeatLengthForTick(Globals(), t, crotchet_, meter_.denominator),
        std::max<Tick>(crotchet_, 1));
  }
  [[nodiscard]] bool CountsAsSpace(const MusicObjectImpl& object) const {
    const auto stave = object.GetStave();
    return !stave || (singleStave_ && stave == singleStave_);
  }
  [[nodiscard]] bool CountsAsClefOrKey(const MusicObjectImpl* object) const {
    const auto stave = object ? object->GetStave() : nullptr;
    return stave && stave->IsShownOn(device_);
  }
  [[nodiscard]] CustomSpaceRecord NextCustomSpace(Tick after) const {
    return bl::SongUtils::NextCustomSpace(
        Globals(), after, widthFactor_,
        [this](const MusicObjectImpl& object) { return CountsAsSpace(object); });
  }
  [[nodiscard]] Pending NextKeySig(Tick from) const {
    return PendingOf(
        bl::KeySigUtils::GetSizeOfNextKeySigForTick(Keys(), from, cancelKeys_, ClefOrKey()));
  }
  [[nodiscard]] Pending NextClef(Tick from) const {
    return PendingOf(bl::KeySigUtils::GetSizeOfNextClefForTick(Keys(), from, ClefOrKey()));
  }
  [[nodiscard]] Expected<TickAndSpace> KeySigAtStart() const {
    const auto find = [this] {
      return bl::KeySigUtils::GetSizeOfKeySigForTick(Keys(), t_, cancelKeys_, ClefOrKey());
    };
    return plan_ ? plan_->KeySigAt(t_, find) : find();
  }
  [[nodiscard]] bl::KeySigUtils::ObjectFilter ClefOrKey() const {
    return [this](const MusicObjectImpl* object) { return CountsAsClefOrKey(object); };
  }
  // The pixels of one division for a beat width.
  [[nodiscard]] double DivisionsPerBeat() const {
    return static_cast<double>(ticksPerBeat_) / static_cast<double>(divisionTicks_);
  }
  void SetDivisionTicks() {
    divisionTicks_ =
        std::max<Tick>(1, spacing_.GetDivisionTicks(ticksPerBar_, context_.GetTicksPerDivision()));
  }
  void Add(Mark type) {
    ruler_->AddRuleMark({x_, t_, type});
    lastMarkX_ = x_;
    lastMarkTick_ = t_;
    unmarked_.clear();
  }
  // The objects of the steps since the last mark stand where the marks around them put them
  // only while no step between those marks is widened; a widened step marks them first.
  void MarkUnmarkedSteps() {
    for (const RuleMark& mark : unmarked_) ruler_->AddRuleMark(mark);
    unmarked_.clear();
  }

  void SetUp(Tick start);
  void PullBackToNextEvent();
  void PlaceBar();
  void PlaceCustomSpace();
  bool PlaceClef();
  bool PlaceKeySig();
  void PlaceTimeSig();
  void PlacePad();
  // Whether the walk has run past the margin, by more than half a beat.
  [[nodiscard]] bool PastTheMargin() const { return x_ > beatWidth_ * 0.5 + rightLimit_; }
  // The beat width a bar line sets: the custom space in force, or the song's.
  [[nodiscard]] double BarBeatWidth() const {
    const bool spaceInForce = current_.appliesTo == 1 || current_.appliesTo == 2;
    return headWidth_ * (spaceInForce ? current_.width : widthFactor_) * 3.0 / 100;
  }
  // Whether the bar being walked, not the system's first, runs past the margin already, so that
  // its bar line will end the system before it and the clipping will cut off all of it. x only
  // grows up to that bar line unless a pad or a custom space comes first.
  [[nodiscard]] bool OverflowSettled() const {
    if (bar_ < 1 || !flags_.clipRulers) return false;
    if ((nextPad_.found && nextPad_.tick < nextBar_) ||
        (nextSpace_.found && nextSpace_.tick < nextBar_)) {
      return false;
    }
    return x_ > BarBeatWidth() * 0.5 + rightLimit_;
  }
  // Whether the first bar of the system runs past the margin at the tick being placed.
  [[nodiscard]] bool FirstBarOverflows() const {
    return bar_ == 0 && canBreak_ && t_ > ruler_->GetStartTick() && PastTheMargin();
  }
  bool EndInsideBar();
  Tick Finish();

  IQVContext& context_;
  graphics::OutputDeviceType device_;
  std::shared_ptr<Ruler> ruler_;
  std::shared_ptr<ISong> song_;
  std::shared_ptr<Stave> singleStave_;
  const ControlFlags& flags_;
  const bl::TimeSigUtils::Meter meter_;
  int gap_;
  Tick crotchet_;
  int widthFactor_;
  int headWidth_;
  bool useTriplets_;
  bool cancelKeys_;
  NoteSpacing spacing_;
  std::vector<Tick> repeatStarts_;  // ascending
  int x_;
  int startX_;
  int rightLimit_;
  const StavePlan* plan_;
  ObjectRoom& pieces_;
  std::optional<StaveRoom> room_;
  int lastMarkX_ = 0;
  Tick lastMarkTick_ = kNoTick;
  std::vector<RuleMark> unmarked_;  // steps to objects since the last mark
  // The right edge of the bar line or signature placed at this tick: its notes keep right of it.
  std::optional<int> fence_;
  // The ticks inside the system's first bar where it could end: where a note or syllable stands.
  WideBarBreak breaks_;
  bool objectHere_ = false;
  // The next bar line when the system starts inside a bar.
  std::optional<Tick> restOfBarEnd_;
  bool canBreak_ = true;  // no later tick fits once none does

  Tick songEnd_ = kNoTick;
  Tick t_ = 0;
  Tick lastT_ = 0;
  Tick nextBar_ = 0;
  Tick nextMark_ = 0;
  Tick end_ = 0;
  int bar_ = -1;
  Tick ticksPerBar_ = 1;
  Tick ticksPerBeat_ = 1;
  Tick divisionTicks_ = 1;
  double pxd_ = 1;
  double beatWidth_ = 0;
  int spaceBefore_ = 0;
  int spaceAfter_ = 0;
  CustomSpaceRecord current_;
  CustomSpaceRecord nextSpace_;
  PadRecord nextPad_;
  TimeSigRecord nextTimeSig_;
  EndOfSongRecord nextEnd_;
  Pending clef_;
  Pending key_;
  bool done_ = false;
  bool endedAtEnd_ = false;
  bool justifyThis_ = true;
  bool needMark_ = false;
  bool needBar_ = false;
  bool needEnd_ = false;
  bool needClef_ = false;
  bool needSpace_ = false;
  bool needPad_ = false;
  bool needTimeSig_ = false;
  bool needKeySig_ = false;
};

void SystemWalk::SetUp(Tick start) {
  t_ = lastT_ = end_ = nextBar_ = nextMark_ = start;
  ruler_->ClearMarks();
  lastMarkX_ = x_;
  room_.emplace(pieces_, gap_, start);
  const auto bar = bl::TimeSigUtils::BarTicksForTick(Globals(), start, crotchet_, meter_.numerator,
                                                     meter_.denominator);
  if (bar.start != start) restOfBarEnd_ = bar.next;
  ticksPerBar_ = BarLength(t_);
  ticksPerBeat_ = BeatLength(t_);
  records::DisplaySettings& display = context_.GetDisplaySettings();
  beatWidth_ = widthFactor_ * headWidth_ * 3.0 / 100;
  spaceBefore_ = RoundHalfAway(display.spaceBeforeBarLine / 100.0 * beatWidth_);
  spaceAfter_ = RoundHalfAway(display.spaceAfterBarLine / 100.0 * beatWidth_);
  justifyThis_ = flags_.justifyLastSystem;

  current_ = bl::SongUtils::CustomSpaceAt(
      Globals(), start, widthFactor_,
      [this](const MusicObjectImpl& object) { return CountsAsSpace(object); });
  if (current_.appliesTo != 2) current_.appliesTo = 0;
  nextSpace_ = NextCustomSpace(start - 1);
  nextPad_ = bl::SongUtils::NextPad(Globals(), start - 1, gap_);
  nextTimeSig_ = bl::SongUtils::NextTimeSig(Globals(), start - 1, gap_);
  nextEnd_ = bl::SongUtils::NextEndOfSong(Globals(), start - 1);

  SetDivisionTicks();
  pxd_ = std::max(1.0, std::trunc(beatWidth_ / DivisionsPerBeat()));

  clef_ = {t_, kOpeningClefWidth, true};
  const auto key = KeySigAtStart();
  key_ = key ? Pending{t_, key->space, true} : NextKeySig(t_ + 1);
}

void SystemWalk::PullBackToNextEvent() {
  auto pull = [this](bool found, Tick tick) {
    if (found && tick < t_) t_ = tick;
  };
  pull(clef_.pending, clef_.tick);
  pull(nextSpace_.found, nextSpace_.tick);
  pull(nextPad_.found, nextPad_.tick);
  pull(nextTimeSig_.found, nextTimeSig_.tick);
  pull(key_.pending, key_.tick);
  const Tick nextObject = room_->NextTick();
  pull(nextObject != kNoTick, nextObject);
  t_ = std::min({t_, nextBar_, nextMark_});
  objectHere_ = nextObject == t_;

  needMark_ = t_ == nextMark_;
  needBar_ = t_ == nextBar_;
  if (needBar_) {
    needMark_ = true;
    nextMark_ = t_;
  }
  needEnd_ = nextEnd_.found && t_ >= nextEnd_.tick;
  needClef_ = clef_.pending && clef_.tick == t_;
  needSpace_ = nextSpace_.found && nextSpace_.tick == t_;
  needPad_ = nextPad_.found && nextPad_.tick == t_;
  needTimeSig_ = nextTimeSig_.found && nextTimeSig_.tick == t_;
  needKeySig_ = key_.pending && key_.tick == t_;
}

void SystemWalk::PlaceBar() {
  beatWidth_ = BarBeatWidth();
  pxd_ = std::max(1.0, std::round(divisionTicks_ * beatWidth_ / ticksPerBeat_));
  if (bar_ < 0) {
    Add(Mark::Bar);
    fence_ = x_;
    x_ += gap_ / 2;
    if (needPad_) Add(Mark::Pad);
  } else {
    Add(Mark::Pad);
    x_ += spaceBefore_;
    Add(Mark::Bar);
    fence_ = x_;
    const bool followed = needSpace_ || needPad_ || needTimeSig_ || needKeySig_ || needClef_;
    if (!followed || nextSpace_.width > 0) x_ += spaceAfter_;
    // A repeat start stands right of its bar line; the bar's first note keeps clear of its dots.
    if (std::ranges::binary_search(repeatStarts_, t_)) x_ += kRepeatStartGaps * gap_;
  }
  // A bar that overflows still ends the system when it is its first bar, so every system
  // advances by at least one bar.
  if (bar_ >= 0 && PastTheMargin()) {
    done_ = true;
    if (bar_ == 0) end_ = t_;
  } else {
    if (needEnd_) {
      if (nextEnd_.endsPart && bar_ >= 0) {
        done_ = endedAtEnd_ = true;
        justifyThis_ = nextEnd_.justify;
      }
      nextEnd_ = bl::SongUtils::NextEndOfSong(Globals(), nextEnd_.tick);
    }
    end_ = t_;
    if (songEnd_ != kNoTick && t_ >= songEnd_) done_ = endedAtEnd_ = true;
  }
  if (needTimeSig_) ticksPerBar_ = BarLength(t_);
  nextBar_ = bar_ < 0 && restOfBarEnd_ ? *restOfBarEnd_ : nextBar_ + ticksPerBar_;
  ++bar_;
}

void SystemWalk::PlaceCustomSpace() {
  beatWidth_ = headWidth_ * nextSpace_.width * 3.0 / 100;
  pxd_ = std::max(1.0, std::trunc(beatWidth_ / DivisionsPerBeat()));
  current_.appliesTo = nextSpace_.appliesTo;
  current_.width = nextSpace_.width;
  nextSpace_ = NextCustomSpace(nextSpace_.tick);
}

// Each returns whether the signatures at this tick are complete.
bool SystemWalk::PlaceClef() {
  x_ += gap_ / 2;
  Add(Mark::Clef);
  x_ += gap_ * clef_.space;
  fence_ = x_;
  clef_ = NextClef(clef_.tick + 1);
  if (needKeySig_ || needTimeSig_) return false;
  x_ += (3 * gap_) / 2;
  return true;
}

bool SystemWalk::PlaceKeySig() {
  x_ += gap_ / 2;
  Add(Mark::KeySig);
  x_ += gap_ * key_.space;
  fence_ = x_;
  key_ = NextKeySig(key_.tick + 1);
  if (needTimeSig_) return false;
  x_ += (3 * gap_) / 2;
  return true;
}

void SystemWalk::PlaceTimeSig() {
  ticksPerBar_ = BarLength(t_);
  ticksPerBeat_ = BeatLength(t_);
  SetDivisionTicks();
  pxd_ = std::max(1.0, std::trunc(beatWidth_ / DivisionsPerBeat()));
  x_ += nextTimeSig_.width / 2;
  Add(Mark::TimeSig);
  fence_ = x_ + nextTimeSig_.width / 2;
  x_ += nextTimeSig_.width / 2 + 4 * gap_;
  nextTimeSig_ = bl::SongUtils::NextTimeSig(Globals(), nextTimeSig_.tick, gap_);
}

void SystemWalk::PlacePad() {
  if (!needMark_) Add(Mark::Pad);
  x_ += nextPad_.width;
  Add(Mark::Pad);
  nextPad_ = bl::SongUtils::NextPad(Globals(), nextPad_.tick, gap_);
}

// A bar wider than the line goes on in the next system from a tick where the line is full; no
// bar line ends this one.
bool SystemWalk::EndInsideBar() {
  const auto place =
      breaks_.Choose(*song_, device_, ruler_->GetStartTick(), nextBar_, startX_, rightLimit_);
  if (!place) {
    canBreak_ = false;
    return false;
  }
  ruler_->EraseFromTick(place->tick);
  for (const RuleMark& mark : unmarked_) {
    if (mark.tick < place->tick) ruler_->AddRuleMark(mark);
  }
  ruler_->AddRuleMark({place->x, place->tick, Mark::Division});
  end_ = place->tick;
  done_ = true;
  return true;
}

Tick SystemWalk::Finish() {
  if (bar_ >= 2 && flags_.clipRulers) ruler_->TruncateAfterNextBar(end_);
  const bool resize = flags_.resizeRulers;
  if (resize && (!endedAtEnd_ || justifyThis_)) ruler_->Justify(rightLimit_);
  ruler_->SetEndTick(end_);
  return end_;
}

Tick SystemWalk::Run(Tick start) {
  ruler_->SetStartTick(start);
  songEnd_ = bl::SongUtils::EndOfSongTick(Globals());
  if (songEnd_ != kNoTick && songEnd_ < start) return kNoTick;
  SetUp(start);
  int steps = 0;
  for (; !done_; ++steps) {
    TerminationCheckpoint::Pass();
    if (steps == kMostStepsPerSystem) {
      QV_LOG_WARN("system from tick {} ended at tick {} after {} steps", start, t_, steps);
      end_ = t_;
      break;
    }
    PullBackToNextEvent();
    x_ += static_cast<int>(std::trunc((t_ - lastT_) / static_cast<double>(divisionTicks_) * pxd_));
    // A step takes the room its heads, signs, flags and words need.
    const int proportional = x_;
    x_ = room_->Widen(lastT_, lastMarkX_, t_, x_);
    const bool widened = x_ > proportional;
    if (widened) MarkUnmarkedSteps();
    if (FirstBarOverflows() && EndInsideBar()) break;
    const int firstX = x_;
    fence_.reset();
    if (needBar_) PlaceBar();
    if (needSpace_) PlaceCustomSpace();
    const bool complete = (needClef_ && PlaceClef()) || (needKeySig_ && PlaceKeySig());
    if (!complete && needTimeSig_) PlaceTimeSig();
    if (needMark_ && !done_) {
      if (t_ == ruler_->GetStartTick() && std::ranges::binary_search(repeatStarts_, t_)) {
        x_ += kRepeatStartOpeningRoom(gap_);
      }
      if (fence_) x_ = room_->ClearOf(*fence_, x_);
      Add(useTriplets_ && t_ % divisionTicks_ != 0 ? Mark::Triplet : Mark::Division);
      nextMark_ = spacing_.GetNextMarkTick(t_, ticksPerBar_, divisionTicks_);
    } else if (widened && !done_) {
      // An object off the divisions that needs room stands on a mark of its own.
      Add(Mark::Division);
    } else if (lastMarkTick_ != t_) {
      unmarked_.push_back({x_, t_, Mark::Division});
    }
    if (needPad_) PlacePad();
    room_->Place(firstX, lastMarkTick_ == t_ ? lastMarkX_ : x_);
    if (bar_ == 0 && objectHere_ && t_ > ruler_->GetStartTick()) breaks_.Offer(t_, firstX);
    lastT_ = t_;
    const Tick step = useTriplets_ ? (2 * divisionTicks_) / 3 : divisionTicks_;
    t_ += std::max<Tick>(1, std::min(ticksPerBar_, step));
    if (!done_ && OverflowSettled()) {
      // The rest of the bar would be walked only to be cut off at the bar line ahead.
      ++bar_;
      break;
    }
  }
  CountWork(Work::StepsWalked, static_cast<std::uint64_t>(steps));
  return Finish();
}

}  // namespace

Tick RulerConstructor::ConstructRuler(IQVContext& context, graphics::OutputDeviceType device,
                                      const std::shared_ptr<Ruler>& ruler, Tick startTick,
                                      int startX, int rightLimit,
                                      const std::shared_ptr<Stave>& singleShownStave) {
  const auto song = context.GetSong();
  if (!song) return kNoTick;
  ObjectRoom pieces(song, device, context.GetLineGap());
  return SystemWalk(context, device, ruler, startX, rightLimit, singleShownStave, nullptr, pieces)
      .Run(startTick);
}

int RulerConstructor::MaxStaveTitleWidth(const IQVContext& context, int pageIndex,
                                         const TextMeasureFn& measure) {
  const auto song = context.GetSong();
  if (!song || !measure) return 0;
  const std::optional<int> shortLength = context.GetShortStaveTitleLength();
  const Font font = TitleFontOf(context.GetFont(), context.GetDefaultFont());
  return Layout::WidestTitle(song->GetStaves(), pageIndex != 0 ? shortLength : std::nullopt,
                             [&](const std::string& title) { return measure(&font, title); });
}

void RulerConstructor::ConstructRulers(IQVContext* context, INotifier* notifier,
                                       graphics::OutputDeviceType device, int page, Tick startTick,
                                       const TextMeasureFn& measure) {
  QV_LOG_TRACE("for ruler");
  const auto song = context->GetSong();
  if (!song) return;
  const int gap = context->GetLineGap();
  const IPageSize& pageSize = context->GetPageSize();
  const geom::Rect<int> margins = pageSize.GetMargins();
  const geom::Size<int> paper = pageSize.GetPaperSize();
  const int printable = paper.height - margins.top - margins.bottom;
  const auto plan = StavePlan::For(*context, device);
  if (plan->Groups() <= 0) return;
  const auto [first, last] = plan->GroupOfPage(page);
  const int plainHeight = plan->SystemHeight(first, last);
  const int tallest = plan->Tallest();
  // The staves of one group fill a page with systems of the room their notes need; the groups
  // of a system taller than a page show the same systems page by page, each no taller than
  // the tallest group's.
  const bool oneGroup = plan->Groups() == 1;
  const int mostPerSystem = oneGroup ? printable : tallest;
  // A print job keeps the plan: the parts of a system taller than a page share one walk.
  const auto keptPlan = StavePlan::Kept(*context, device);
  KeptSystems* kept = keptPlan ? &KeptSystems::For(keptPlan) : nullptr;
  std::optional<ObjectRoom> ownPieces;
  if (!kept) ownPieces.emplace(song, device, gap);
  ObjectRoom& pieces = kept ? kept->Pieces(song, device, gap) : *ownPieces;

  const Tick songEnd = bl::SongUtils::EndOfSongTick(song->GetGlobalsList());
  const bool titlesLeft = context->GetTitlePosition() == kTitlesLeft;
  // A system at the song's start takes the full titles, every other one the short titles, so
  // the pages of one cycle reserve the same column. Only a page's first system can reserve
  // one, so the titles are measured once, and only where they stand left of the staves.
  const int titleWidth =
      titlesLeft ? Layout::TitleColumn(
                       pageSize, gap, MaxStaveTitleWidth(*context, startTick == 0 ? 0 : 1, measure))
                 : 0;
  Layout& layout = LayoutOf(*context);
  std::shared_ptr<Ruler> firstRuler;
  int y = margins.top;
  Tick tick = startTick;
  int systems = 0;
  while (songEnd == kNoTick || tick < songEnd) {
    auto ruler = Ruler::Make(context, notifier, y, y + plainHeight, first, last);
    const bool pageStart = firstRuler == nullptr;
    const bool reserveTitles =
        titlesLeft && (tick == 0 || (pageStart && context->GetRepeatStaveTitles()));
    const int startX = margins.left + 2 * gap + (reserveTitles ? titleWidth : 0);
    const int rightLimit = paper.width - margins.right - 1;
    const auto walk = [&] {
      return SystemWalk(*context, device, ruler, startX, rightLimit, plan->SingleShown(),
                        plan.get(), pieces)
          .Run(tick);
    };
    const Tick end = kept ? kept->Walk(*ruler, tick, startX, rightLimit, walk) : walk();
    if (end == kNoTick) break;
    const Tick shownFrom = ruler->GetStartTick();
    const Tick shownTo = ruler->GetEndTick();
    std::optional<StaveReaches> ownReaches;
    if (!kept) ownReaches.emplace(*song, shownFrom, shownTo);
    const StaveReaches& reaches = kept ? kept->Reaches(*song, shownFrom, shownTo) : *ownReaches;
    ruler->PlaceStaves(SystemRoom::Bands(reaches, device, gap, *ruler, mostPerSystem), gap);
    const int height = ruler->GetBottom() - ruler->GetTop();
    // A system that would pass the page's bottom opens the next page.
    if (!pageStart && (y - margins.top) + height > printable) break;
    if (pageStart) firstRuler = ruler;
    y += height;
    ++systems;
    layout.AddRuler(ruler);
    tick = end;
    // A system of no height never fills the page, so it ends the page by itself.
    if (tallest <= 0) break;
    if (oneGroup ? (y - margins.top) + plainHeight > printable
                 : (systems + 1) * tallest > printable)
      break;
  }
  if (firstRuler) layout.SetCurrentRuler(firstRuler);
  context->GetPageDetails().SetPage(page, startTick, tick);
  QV_LOG_TRACE("for ruler");
  QV_LOG_INFO("testing logger tick {}", tick);
}

}  // namespace qv
