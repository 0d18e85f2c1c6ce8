// The beam on the page: its display objects (the beam and its two end handles) and the drag
// of the whole beam or of one end, which moves the ends by the dragged staff steps and then
// pushes the beam clear of every note.
#include <algorithm>
#include <array>
#include <cmath>
#include <ranges>

#include "common/log.h"
#include "qvcore/display/displayobjectfactory.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/model/ipagemeasure.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/stave.h"
#include "qvcore/notes/beam.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/records/iqvcontext.h"

namespace qv {
namespace {

using Kind = DisplayObjectType;

// Resource string ids that StartDrag turns into the names of its undo operations.
constexpr int kMoveBeamName = 377;
constexpr int kAdjustBeamName = 378;
constexpr int kPlaying = 0;

// Whether the first and the last of the notes still held lie on the page, both ends inclusive.
bool BeamEndsOnPage(const Beam::NoteList& notes, const PageRange& page) {
  const auto held = [](const std::weak_ptr<ITieable>& weak) { return !weak.expired(); };
  const auto first = std::ranges::find_if(notes, held);
  if (first == notes.end()) return false;
  // The first search found a live entry, so this one from the back finds one too and can be
  // dereferenced below; with a single live note both point at the same entry.
  const auto last = std::ranges::find_if(notes | std::views::reverse, held);
  const auto onPage = [&page](const std::weak_ptr<ITieable>& weak) {
    const auto note = weak.lock();
    return note && note->GetTick() >= page.startTick && note->GetTick() <= page.endTick;
  };
  return onPage(*first) && onPage(*last);
}

}  // namespace

std::vector<std::shared_ptr<IDisplayable>> Beam::CreateDisplayObjects(
    graphics::OutputDeviceType device) {
  IQVContext& context = *GetContext();
  // Every page build asks every beam of the song, so one off the page is refused before its
  // notes are gathered and measured.
  const PageRange page = context.GetPageDetails().GetPage(context.GetCurrentPage());
  if (!BeamEndsOnPage(notes_, page)) return {};
  const NoteExtremes e = GetNoteExtremes(notes_);
  if (!e.first || !e.last || !e.highest || !e.lowest) return {};
  const auto stave = e.first->GetStave();
  if (!stave || !stave->IsShownOn(device)) return {};
  const Tick t1 = e.first->GetTick();
  // Half a head width, a quarter for a grace note, to the right for an up beam and to the left for
  // a down beam. It shifts only the anchor points of the display objects, not their rectangles.
  int dx = context.GetHeadWidth() / (e.first->IsGraceNote() ? 4 : 2);
  if (orientation_ == kDown) dx = -dx;
  if (!e.lowest->GetY(device)) return {};
  const auto [left, right] = CalcBeamPos(device, e.first, e.last);
  // The rectangle has to cover the stems as well as the beam, so it runs from the outer beam end
  // to the farthest note on the other side. As y grows downwards, an up beam reaches from its
  // smaller end y to the lowest note, a down beam from the highest note to its larger end y.
  const auto& bound = orientation_ == kUp ? e.lowest : e.highest;
  const auto boundY = bound->GetY(device);
  if (!boundY) {
    QV_LOG_ERROR("qv::Beam::CreateDisplayObjects: {}", boundY.error());
    return {};
  }
  const int top = orientation_ == kUp ? std::min(left.y, right.y) : *boundY;
  const int bottom = orientation_ == kUp ? *boundY : std::max(left.y, right.y);
  const int gap = context.GetLineGap();
  const auto ruler = context.GetPageMeasure().GetRulerFromTick(t1);
  const auto self = std::static_pointer_cast<MusicObjectImpl>(shared_from_this());
  // With a gap of 8, an up beam from (100, 40) to (180, 48) and its lowest note at y 80, the
  // rectangle is 84, 32, 196, 88; a head width of 10 puts the anchor at (145, 44).
  std::vector<std::shared_ptr<IDisplayable>> made{
      MakeDisplayObject({(left.x + right.x) / 2 + dx, (left.y + right.y) / 2},
                        {left.x - 2 * gap, top - gap, right.x + 2 * gap, bottom + gap}, self,
                        Kind::Beam, ruler, kNoTick)};
  // At one x the two handles would share the same x, and StartDrag and FinishDrag refuse such a
  // beam anyway.
  if (context.GetControlFlags().selectBeamEnds && !AtOneX(*e.first, *e.last)) {
    made.push_back(MakeDisplayObject({left.x + dx, left.y}, {left.x, left.y, left.x, left.y}, self,
                                     Kind::BeamLeft, ruler, kNoTick));
    made.push_back(MakeDisplayObject({right.x + dx, right.y}, {right.x, right.y, right.x, right.y},
                                     self, Kind::BeamRight, ruler, kNoTick));
  }
  return made;
}

// The kind is stored before any early return, because Start and Finish both read it back from
// dragKind_. The ends are taken from the raw list, so an expired first or last entry means that no
// operation is opened.
void Beam::StartDrag(DisplayObjectType kind) {
  dragKind_ = kind;
  const auto first = GetFirstNote();
  const auto last = notes_.empty() ? nullptr : notes_.back().lock();
  if (!first || !last || AtOneX(*first, *last)) return;
  const auto song = LockSong(kLockSongFailed);
  if (!song) return;
  const int name = kind == Kind::Beam                                  ? kMoveBeamName
                   : kind == Kind::BeamLeft || kind == Kind::BeamRight ? kAdjustBeamName
                                                                       : 0;
  // Any kind other than the beam or its ends leaves the name at 0 and opens no operation.
  if (name != 0) song->StartNewOperation(ResourceStrings::GetString(name), kUndoableOperation);
}

void Beam::Start() { StartDrag(dragKind_); }

void Beam::Finish(const CursorPos& position) {
  FinishDrag(graphics::OutputDeviceType::Display, position.mouseDownPt, position.mousePt,
             dragKind_);
}

void Beam::FinishDrag(graphics::OutputDeviceType device, geom::Point<int> down, geom::Point<int> up,
                      DisplayObjectType kind) {
  IQVContext& context = *GetContext();
  if (context.GetPlayerStatus() == kPlaying) return;
  const auto first = GetFirstNote();
  const auto last = notes_.empty() ? nullptr : notes_.back().lock();
  if (!first || !last || AtOneX(*first, *last)) return;
  // Grace notes get by with half the distance, in whole steps: 7 becomes 3.
  int extension = context.GetDisplaySettings().minBeamExtension;
  if (first->IsGraceNote()) extension /= 2;
  const int gap = context.GetLineGap();
  // One staff step is half a line gap, and a gap of 0 or less gives no movement instead of a
  // division by zero. With a gap of 8, a drag 10 pixels down is 2.5 steps, rounded to 3; the ends
  // subtract it because a larger y means a lower pitch.
  const int steps = gap <= 0 ? 0 : static_cast<int>(std::round((up.y - down.y) * 2.0 / gap));
  if (kind == Kind::BeamLeft) {
    SetLeftPitch(leftPitch_ - steps);
  } else if (kind == Kind::BeamRight) {
    SetRightPitch(rightPitch_ - steps);
  } else {
    SetLeftPitch(leftPitch_ - steps);
    SetRightPitch(rightPitch_ - steps);
  }
  const IPageMeasure& page = context.GetPageMeasure();
  const auto ruler = page.GetRulerFromTick(first->GetTick());
  if (!ruler) return;
  // Each call moves the beam by at most one step, so it repeats until the note is clear, a look-up
  // fails or the ends sit at their 0..127 limit. The ends move only away from the notes, so
  // clearing a later note does not undo the room made for an earlier one.
  for (const auto& note : LiveNotes()) {
    while (PushClearOf(device, page.MeasureOf(*ruler), *note, extension)) {
    }
  }
  AnnounceAttachedChanged(this);
  AnnounceChanged();
}

bool Beam::PushClearOf(graphics::OutputDeviceType device, const IRulerMeasure& ruler,
                       const ITieable& note, int extension) {
  const auto stave = note.GetStave();
  const auto shown = ruler.GetConfusedPitchAtTick(stave, note.GetTick(), note.GetPitch());
  const auto beamY = GetBeamYAtTick(device, note.GetTick());
  if (!shown || !beamY) {
    QV_LOG_ERROR("qv::Beam::Finish: {}", !shown ? shown.error() : beamY.error());
    return false;
  }
  // The beam's y is turned back into a staff step so that it can be compared with the note's shown
  // step.
  const auto beamPitch = ruler.GetPitchFromYPosOnStave(stave, *beamY);
  if (!beamPitch) {
    QV_LOG_ERROR("qv::Beam::Finish: {}", beamPitch.error());
    return false;
  }
  const bool up = orientation_ == kUp;
  // Counted towards the beam's own side, so it is negative when the beam has crossed the note,
  // which also leads to a push. For an up beam at step 40 over a note at 35 the distance is 5;
  // with an extension of 7 the beam is pushed until it reaches 42.
  const int distance = up ? beamPitch->step - shown->step : shown->step - beamPitch->step;
  if (distance >= extension) return false;
  const int away = up ? 1 : -1;
  const NoteExtremes e = GetNoteExtremes(notes_);
  const auto [left, right] = CalcBeamPos(device, e.first, e.last);
  // Both ends move unless the note stands in an outer quarter of the beam, where moving the nearer
  // end is enough. With ends at x 100 and 200 a quarter is 25: up to 125 only the left end moves,
  // from 175 only the right, and in between both. If the x look-up fails, both move as well.
  bool moveLeft = true;
  bool moveRight = true;
  if (left.x != right.x && e.first && e.last) {
    const Tick tick = std::clamp(note.GetTick(), e.first->GetTick(), e.last->GetTick());
    const auto x = GetContext()->GetPageMeasure().GetXOfTick(tick, RuleMarkType::AnyLast, Snap::On);
    if (x) {
      const int at = std::clamp(*x, left.x, right.x);
      const int quarter = (right.x - left.x) / 4;
      if (at <= left.x + quarter) {
        moveRight = false;
      } else if (at >= right.x - quarter) {
        moveLeft = false;
      }
    }
  }
  // Both moves are made before the results are joined; calling the setters inside the || would
  // skip the right end whenever the left one moved.
  const bool leftMoved = moveLeft && SetLeftPitch(leftPitch_ + away);
  const bool rightMoved = moveRight && SetRightPitch(rightPitch_ + away);
  return leftMoved || rightMoved;
}

}  // namespace qv
