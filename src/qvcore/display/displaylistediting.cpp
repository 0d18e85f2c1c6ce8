// The display list's part in editing on the page: hit tests and clicks, drag outlines of the
// selection and the move of the selected objects as one undo step.
#include <algorithm>
#include <functional>
#include <gsl/util>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/log.h"
#include "notifier/notifiertypes.h"
#include "qvcore/display/displaylist.h"
#include "qvcore/edits/selectionedits.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/notes/scorepitchlimits.h"
#include "qvcore/records/idisplayable.h"
#include "qvcore/records/iobjecteditors.h"
#include "qvcore/records/ipagewindow.h"
#include "qvcore/records/iqvbasewindow.h"
#include "qvcore/records/iqvcontext.h"
#include "qvcore/symbols/clef.h"

namespace qv {
namespace {

constexpr int kEditSelectedCommand = cmd::EditSelected;
constexpr int kEditNoteName = 324;
constexpr int kMoveSelectedName = 325;
constexpr std::string_view kDetachQuestion =
    "Some notes have attachments. Do you wish to remove the notes from the attachments so that "
    "they can be moved to different beats?";

bool IsOfType(const MusicObjectImpl& object, ObjectType type) {
  return object.GetObjectType() == static_cast<int>(type);
}

// Clefs, key and time signatures, events, bar lines and spacers never change pitch.
bool KeepsPitch(const MusicObjectImpl& object) {
  const int type = object.GetPitchReference();
  return type == pitchreference::kClefSymbol || type == pitchreference::kEvent;
}

bool IsPitched(const MusicObjectImpl& object) {
  return object.GetPitch() != -1 && !KeepsPitch(object);
}

// The kind of the clef in force on the stave at the tick; the look-up's error when none is.
Expected<int> ClefKindAt(const ISong& song, Tick tick, const std::shared_ptr<Stave>& stave) {
  const auto clef = bl::KeySigUtils::ClefForTick(song.GetKeySigList(), tick, stave.get());
  if (!clef) return std::unexpected(clef.error());
  return (*clef)->GetClefType();
}

int ClefKindOrNone(const ISong& song, Tick tick, const std::shared_ptr<Stave>& stave) {
  return stave ? ClefKindAt(song, tick, stave).value_or(0) : 0;
}

Tick MovedTick(Tick tick, Tick offset) { return std::max<Tick>(tick + offset, 0); }

// The parts of a stave a double click finds by their area: the lines and the titles.
bool IsStaveArea(DisplayObjectType kind) {
  return kind == DisplayObjectType::Stave || kind == DisplayObjectType::StaveTitle ||
         kind == DisplayObjectType::StaveShortTitle;
}

bool Touches(const geom::Rect<int>& a, const geom::Rect<int>& b) {
  const auto [aLeft, aRight] = std::minmax(a.left, a.right);
  const auto [aTop, aBottom] = std::minmax(a.top, a.bottom);
  const auto [bLeft, bRight] = std::minmax(b.left, b.right);
  const auto [bTop, bBottom] = std::minmax(b.top, b.bottom);
  return aLeft <= bRight && bLeft <= aRight && aTop <= bBottom && bTop <= aBottom;
}

}  // namespace

// What every pass of one move shares.
struct DisplayList::MovePlan {
  std::shared_ptr<ISong> song;
  std::shared_ptr<IDisplayable> grabbed;
  bool byTick = false;
  bool byPitch = false;
  bool textReference = false;
  Tick tickOffset = 0;
  int pitchOffset = 0;
  geom::Point<int> pointOffset;
  std::shared_ptr<Stave> targetStave;  // empty: every object keeps its own stave
};

std::shared_ptr<IDisplayable> DisplayList::FindTopmost(
    const std::function<bool(const IDisplayable&)>& matches) const {
  const auto hit = std::find_if(objects_.rbegin(), objects_.rend(),
                                [&](const auto& display) { return display && matches(*display); });
  return hit == objects_.rend() ? nullptr : *hit;
}

std::shared_ptr<IDisplayable> DisplayList::FindTopmostAt(const geom::Rect<int>& pickBox) const {
  return FindTopmost([&](const IDisplayable& display) { return display.HitTest(pickBox); });
}

std::shared_ptr<IDisplayable> DisplayList::FindStaveAreaAt(const geom::Rect<int>& pickBox) const {
  return FindTopmost([&](const IDisplayable& display) {
    return IsStaveArea(display.GetDisplayType()) && Touches(display.GetRect(), pickBox);
  });
}

std::shared_ptr<IDisplayable> DisplayList::LButtonDown(const geom::Rect<int>& pickBox,
                                                       geom::Point<int> at) {
  auto hit = FindTopmostAt(pickBox);
  if (!hit) return nullptr;
  hit->LButtonDown(at, hit->GetDisplayType());
  if (const auto object = hit->GetObject()) object->LButtonDown();
  return hit;
}

std::shared_ptr<IDisplayable> DisplayList::LButtonDblClk(const geom::Rect<int>& pickBox,
                                                         geom::Point<int> at) {
  auto hit = FindTopmostAt(pickBox);
  if (!hit) hit = FindStaveAreaAt(pickBox);
  if (!hit) return nullptr;
  hit->LButtonDblClk(at, hit->GetDisplayType());
  if (const auto object = hit->GetObject()) object->DoubleClick(hit->GetDisplayType());
  return hit;
}

std::shared_ptr<IDisplayable> DisplayList::RButtonDblClk(const geom::Rect<int>& pickBox,
                                                         geom::Point<int> at) {
  auto hit = FindTopmostAt(pickBox);
  if (!hit) return nullptr;
  hit->RButtonDblClk(at, hit->GetDisplayType());
  return hit;
}

std::shared_ptr<IDisplayable> DisplayList::RButtonDown(const geom::Rect<int>& pickBox,
                                                       geom::Point<int>) {
  auto hit = FindTopmostAt(pickBox);
  if (!hit) return nullptr;
  const auto object = hit->GetObject();
  if (!object) return hit;
  IQVBaseWindow* frame = context_->GetFrameWindow();
  const auto song = context_->GetSong();
  if (song && IsSelected(*object) && song->GetSelectList().Size() > 1) {
    if (frame != nullptr) frame->PostCommand(kEditSelectedCommand);
    return hit;
  }
  IObjectEditors* editors = context_->GetObjectEditors();
  const std::optional<bool> edited =
      editors != nullptr ? editors->EditObject(object) : std::nullopt;
  if (!edited) object->EditObject(static_cast<int>(hit->GetDisplayType()));
  return hit;
}

DisplayList::Filter DisplayList::MakeFilter(bool byTick, bool byPitch, bool textReference,
                                            const std::shared_ptr<IDisplayable>& reference,
                                            ClefFilter clefs) const {
  const bool referenceIsText = reference && reference->GetDisplayType() == DisplayObjectType::Text;
  return [this, byTick, byPitch, textReference, referenceIsText,
          clefs](const std::shared_ptr<IDisplayable>& display) {
    const auto object = display ? display->GetObject() : nullptr;
    if (!object || !IsMainDisplayType(display->GetDisplayType()) || !IsSelected(*object)) {
      return false;
    }
    const bool takes = (byTick && object->GetTick() != kNoTick) ||
                       (byPitch && object->GetPitch() != -1) || (textReference && referenceIsText);
    if (!takes || IsConnectorType(object->GetObjectType())) return false;
    const bool clef = IsOfType(*object, ObjectType::Clef);
    if (clefs == ClefFilter::ClefsOnly) return clef;
    if (clefs == ClefFilter::NoClefs) return !clef;
    return true;
  };
}

void DisplayList::DragSelectedObjects(gdi::DeviceContext& dc, const CursorPos& position,
                                      int deltaPitch,
                                      const std::shared_ptr<IDisplayable>& grabbed) {
  if (!position.location.isValid) return;
  QV_LOG_INFO("mouseDownPt {} pt {}", position.mouseDownPt, position.pt);
  const auto reference = grabbed ? grabbed->GetObject() : nullptr;
  const auto song = reference ? reference->GetSongLink().lock() : nullptr;
  if (!song) return;
  const bool pitched = IsPitched(*reference);
  const Tick tickOffset = position.location.tick - reference->GetTick();
  const int pitchOffset = pitched ? PitchOffsetKeptInScore(deltaPitch, *reference) : 0;
  const bool pageAnchored = reference->GetTick() == kNoTick && !pitched;
  const auto target = position.location.stave.lock();
  const bool sameStave = target == reference->GetStave();
  ForEachSelected(
      [&](const std::shared_ptr<IDisplayable>& display) {
        const auto object = display->GetObject();
        const bool goesAlong =
            (reference->GetTick() != kNoTick && object->GetTick() != kNoTick) ||
            (pitched && object->GetPitch() != -1) ||
            (pageAnchored && display->GetDisplayType() == DisplayObjectType::Text);
        if (!goesAlong) return;
        const auto stave = object->GetStave();
        int clefKind = 0;
        if (stave) {
          const auto clef = ClefKindAt(*song, object->GetTick(), stave);
          if (!clef) {
            QV_LOG_ERROR("{}", clef.error().description);
            return;
          }
          clefKind = *clef;
        }
        const int displayPitch = PitchUtils::NotePitchToDisplayPitch(
            clefKind, object->GetPitchReference(), object->GetPitch());
        const bool ownPitch = KeepsPitch(*object);
        const int pitch = sameStave && !ownPitch ? displayPitch + pitchOffset : displayPitch;
        const CursorPos outline(
            position.mouseDownPt, position.mousePt, position.pt,
            CursorLocation(MovedTick(object->GetTick(), tickOffset), position.location.ruler,
                           sameStave ? stave : target, pitch));
        display->FastDrag(dc, false, outline, display->GetDisplayType());
      },
      [](const std::shared_ptr<IDisplayable>& display) {
        return display->GetObject() && IsMainDisplayType(display->GetDisplayType());
      });
}

int DisplayList::PitchOffsetKeptInScore(int deltaPitch, const MusicObjectImpl& grabbed) const {
  const auto song = grabbed.GetSongLink().lock();
  if (!song || deltaPitch == 0) return deltaPitch;
  std::optional<std::pair<int, int>> span;
  const auto take = [&span](const MusicObjectImpl& object) {
    if (!object.IsNote()) return;
    const int pitch = object.GetPitch();
    span = span ? std::pair{std::min(span->first, pitch), std::max(span->second, pitch)}
                : std::pair{pitch, pitch};
  };
  take(grabbed);
  for (const auto& selected : song->GetSelectList().GetObjects()) {
    if (const auto* object = dynamic_cast<const MusicObjectImpl*>(selected.get())) take(*object);
  }
  if (!span) return deltaPitch;
  return ScorePitchLimits::Of(*context_->GetConfig()).Fitted(deltaPitch, span->first, span->second);
}

std::optional<bool> DisplayList::DetachAnswer(const ISong& song, const MusicObjectImpl& grabbed,
                                              Tick tickOffset, const CursorPos& position) const {
  if (tickOffset == 0) return false;
  const auto meter = bl::TimeSigUtils::DefaultMeter(context_);
  const Tick crotchet = song.GetCrotchetDuration();
  const auto barOf = [&](Tick tick) {
    return bl::TimeSigUtils::BarForTick(song.GetGlobalsList(), tick, crotchet, meter.numerator,
                                        meter.denominator);
  };
  if (barOf(grabbed.GetTick()) == barOf(position.location.tick)) return false;
  return SelectionEdits::AskToDetachNotes(song, song.GetSelectList().GetObjects(), kDetachQuestion);
}

void DisplayList::MoveSelectedObjects(const CursorPos& position, int deltaPitch,
                                      const std::shared_ptr<IDisplayable>& grabbed) {
  QV_LOG_INFO("mouseDownPt {} pt {}", position.mouseDownPt, position.pt);
  const auto reference = grabbed ? grabbed->GetObject() : nullptr;
  const auto song = reference ? reference->GetSongLink().lock() : nullptr;
  if (!song) {
    QV_LOG_ERROR("attempted to move something with invalid reference");
    return;
  }
  ISelectList& selection = song->GetSelectList();
  const SelectedObjects selected = selection.GetObjects();
  if (selected.empty()) return;
  const Tick tickOffset =
      reference->GetTick() != kNoTick ? position.location.tick - reference->GetTick() : 0;
  const auto detach = DetachAnswer(*song, *reference, tickOffset, position);
  if (!detach) return;

  IPageWindow* window = PageWindow();
  if (window != nullptr) window->ShowWaitCursor(true);
  context_->SetBulkMoving(true);
  song->StartNewOperation(
      ResourceStrings::GetString(selected.size() == 1 ? kEditNoteName : kMoveSelectedName),
      kUndoableOperation);
  std::vector<std::shared_ptr<ISelectable>> setAside;
  if (*detach) {
    SelectionEdits::DetachSelectedNotes(*song, selected);
    for (const auto& entry : selection.GetObjects()) {
      if (entry.get() != static_cast<const ISelectable*>(reference.get())) {
        setAside.push_back(entry);
      }
    }
    for (const auto& entry : setAside) selection.Remove(entry.get());
  }
  MovePlan plan;
  plan.song = song;
  plan.grabbed = grabbed;
  plan.byTick = reference->GetTick() != kNoTick;
  plan.byPitch = IsPitched(*reference);
  plan.pitchOffset = plan.byPitch ? PitchOffsetKeptInScore(deltaPitch, *reference) : 0;
  plan.textReference = reference->GetTick() < 0 && reference->GetPitch() == -1;
  plan.tickOffset = tickOffset;
  plan.pointOffset = {position.pt.x - position.mouseDownPt.x,
                      position.pt.y - position.mouseDownPt.y};
  if (const auto target = position.location.stave.lock(); target != reference->GetStave()) {
    plan.targetStave = target;
  }
  {
    // However the passes end, bulk moving stops, the set-aside entries return and the cursor
    // comes back.
    const auto finish = gsl::finally([&] {
      context_->SetBulkMoving(false);
      for (const auto& entry : setAside) selection.Add(entry);
      if (window != nullptr) window->ShowWaitCursor(false);
    });
    MoveInPasses(plan);
  }
  SelectionEdits::AutoBeam(*song);
}

void DisplayList::MoveInPasses(const MovePlan& plan) {
  // Finishing may change the list; the passes walk the page as it was.
  const DisplayObjects shown = objects_;
  const ScorePitchLimits limits = ScorePitchLimits::Of(*context_->GetConfig());
  // A note the move takes to another clef or stave stops at the limits too.
  const auto keptInScore = [&limits](const MusicObjectImpl& object, int pitch) {
    if (!object.IsNote() || pitch == object.GetPitch() || limits.Contains(pitch)) return pitch;
    return std::clamp(pitch, limits.lowest, limits.highest);
  };
  const auto all =
      MakeFilter(plan.byTick, plan.byPitch, plan.textReference, plan.grabbed, ClefFilter::Any);
  // Each moving object's clef before the move, and the objects that move together.
  std::unordered_map<std::uint64_t, int> oldClefs;
  std::vector<std::shared_ptr<IPersistable>> group;
  for (const auto& display : shown) {
    if (!all(display)) continue;
    const auto object = display->GetObject();
    oldClefs.emplace(object->GetId(),
                     ClefKindOrNone(*plan.song, object->GetTick(), object->GetStave()));
    group.push_back(object);
  }
  struct MoveRecord {
    std::shared_ptr<MusicObjectImpl> object;
    CursorPos position;
    int pitch = 0;
  };
  const auto pass = [&](ClefFilter clefs) {
    const auto filter =
        MakeFilter(plan.byTick, plan.byPitch, plan.textReference, plan.grabbed, clefs);
    std::vector<MoveRecord> records;
    std::unordered_set<std::uint64_t> taken;
    for (const auto& display : shown) {
      if (!filter(display)) continue;
      const auto object = display->GetObject();
      // A split object shows several main parts; it moves once.
      if (!taken.insert(object->GetId()).second) continue;
      const auto stave = plan.targetStave ? plan.targetStave : object->GetStave();
      const Tick tick =
          object->GetTick() == kNoTick ? kNoTick : MovedTick(object->GetTick(), plan.tickOffset);
      const auto recorded = oldClefs.find(object->GetId());
      const int oldClef = recorded != oldClefs.end() ? recorded->second : 0;
      const int newClef = ClefKindOrNone(*plan.song, tick, stave);
      const int type = object->GetPitchReference();
      const int displayPitch =
          PitchUtils::NotePitchToDisplayPitch(oldClef, type, object->GetPitch());
      const bool keepsPitch = KeepsPitch(*object) || object->GetPitch() == -1;
      const int outlined = plan.targetStave ? displayPitch : displayPitch + plan.pitchOffset;
      const int pitch =
          keepsPitch
              ? object->GetPitch()
              : keptInScore(*object, PitchUtils::DisplayPitchToNotePitch(newClef, type, outlined));
      const auto at = display->GetPosition();
      const geom::Point<int> moved{at.x + plan.pointOffset.x, at.y + plan.pointOffset.y};
      records.push_back(
          {object,
           CursorPos(at, moved, moved,
                     CursorLocation(tick, nullptr, stave, keepsPitch ? displayPitch : outlined)),
           pitch});
    }
    for (const auto& record : records) record.object->FinishMove(record.position, record.pitch);
  };
  plan.song->MoveTogether(group, [&] {
    pass(ClefFilter::ClefsOnly);
    pass(ClefFilter::NoClefs);
  });
}

}  // namespace qv
