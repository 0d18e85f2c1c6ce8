/*
 * Carries out a mouse drag of the selection as one undoable operation. Move turns the cursor's
 * position into offsets of tick, pitch and page point, or a target stave, settles whether notes
 * must leave their attachments, and puts the result in a Plan. MoveInPasses then walks the plan's
 * parts twice, clefs before the rest, and finishes each object at its new place. The order
 * matters: clefs are read before anything moves and again after the clefs have landed, and beams
 * are mended last.
 */
#include "qvcore/edits/selectionmove.h"

#include <algorithm>
#include <gsl/util>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "common/log.h"
#include "qvcore/edits/selectionedits.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/model/iscoredisplay.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/notes/scorepitchlimits.h"
#include "qvcore/services/idisplayable.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/clef.h"

namespace qv {
namespace {

constexpr int kEditNoteName = 324;
constexpr int kMoveSelectedName = 325;
constexpr std::string_view kDetachQuestion =
    "Some notes have attachments. Do you wish to remove the notes from the attachments so that "
    "they can be moved to different beats?";

// Gives 0 both for an object without a stave and for a failed clef look-up, so the pitch
// conversions below get a number either way.
int ClefKindOrNone(const ISong& song, Tick tick, const std::shared_ptr<Stave>& stave) {
  return stave ? SelectionMove::ClefKindAt(song, tick, stave).value_or(0) : 0;
}

bool IsClef(const MusicObjectImpl& object) {
  return object.GetObjectType() == static_cast<int>(ObjectType::Clef);
}

}  // namespace

// What every pass of one move shares.
struct SelectionMove::Plan {
  std::shared_ptr<ISong> song;
  // The shown parts that move, in the page's order as they were before the move.
  std::vector<std::shared_ptr<IDisplayable>> parts;
  // Stays 0 when the grabbed object has no tick, so a drag of such an object shifts nothing in
  // time.
  Tick tickOffset = 0;
  // Counted in display steps, and applied only while targetStave is empty.
  int pitchOffset = 0;
  geom::Point<int> pointOffset;
  std::shared_ptr<Stave> targetStave;  // empty: every object keeps its own stave
};

SelectionMove::SelectionMove(IQVContext* context, ShownParts shown)
    : context_(context), shown_(std::move(shown)) {}

bool SelectionMove::KeepsPitch(const MusicObjectImpl& object) {
  const int type = object.GetPitchReference();
  return type == pitchreference::kClefSymbol || type == pitchreference::kEvent;
}

// A pitch of -1 means the object has none, so there is nothing for a drag to change.
bool SelectionMove::IsPitched(const MusicObjectImpl& object) {
  return object.GetPitch() != -1 && !KeepsPitch(object);
}

Expected<int> SelectionMove::ClefKindAt(const ISong& song, Tick tick,
                                        const std::shared_ptr<Stave>& stave) {
  const auto clef = bl::KeySigUtils::ClefForTick(song.GetKeySigList(), tick, stave.get());
  if (!clef) return std::unexpected(clef.error());
  return (*clef)->GetClefType();
}

// Stops at the start of the song: tick 240 moved by -480 gives 0, not -240. Callers test for
// kNoTick first, because the result here is a place in the song.
Tick SelectionMove::MovedTick(Tick tick, Tick offset) { return std::max<Tick>(tick + offset, 0); }

// Gathers the lowest and highest pitch of the grabbed object and the selection, then lets the
// limits fit the offset to that span. One offset for all keeps the notes' distances from each
// other. Objects that are not notes don't count, and without a note the offset comes back
// unchanged.
int SelectionMove::PitchOffsetKeptInScore(const IConfig& config, int deltaPitch,
                                          const MusicObjectImpl& grabbed) {
  const auto song = grabbed.GetSongLink().lock();
  if (!song || deltaPitch == 0) return deltaPitch;
  std::optional<std::pair<int, int>> span;
  const auto take = [&span](const MusicObjectImpl& object) {
    if (!object.IsNote()) return;
    const int pitch = object.GetPitch();
    // The first note opens the span and later ones widen it: pitches 64, 60 and 71 give 64 to 64,
    // then 60 to 64, then 60 to 71.
    span = span ? std::pair{std::min(span->first, pitch), std::max(span->second, pitch)}
                : std::pair{pitch, pitch};
  };
  take(grabbed);
  for (const auto& selected : song->GetSelectList().GetObjects()) {
    if (const auto* object = dynamic_cast<const MusicObjectImpl*>(selected.get())) take(*object);
  }
  if (!span) return deltaPitch;
  return ScorePitchLimits::Of(config).Fitted(deltaPitch, span->first, span->second);
}

// The bars of the grabbed object, before and after, decide for the whole selection. With bars of
// 1920 ticks from tick 0, a drag from 480 to 1440 stays in its bar and asks nothing, while one
// from 480 to 1920 leaves it and may bring up the question.
std::optional<bool> SelectionMove::DetachAnswer(const ISong& song, const MusicObjectImpl& grabbed,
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

void SelectionMove::Move(const CursorPos& position, int deltaPitch,
                         const std::shared_ptr<IDisplayable>& grabbed) {
  QV_LOG_INFO("mouseDownPt {} pt {}", position.mouseDownPt, position.pt);
  const auto reference = grabbed ? grabbed->GetObject() : nullptr;
  const auto song = reference ? reference->GetSongLink().lock() : nullptr;
  if (!song) {
    QV_LOG_ERROR("attempted to move something with invalid reference");
    return;
  }
  ISelectList& selection = song->GetSelectList();
  // A copy, because detaching and setting aside below work on the live selection.
  const SelectedObjects selected = selection.GetObjects();
  if (selected.empty()) return;
  const Tick tickOffset =
      reference->GetTick() != kNoTick ? position.location.tick - reference->GetTick() : 0;
  // Asked before the cursor, bulk moving and the operation are touched, so a No leaves nothing to
  // take back.
  const auto detach = DetachAnswer(*song, *reference, tickOffset, position);
  if (!detach) return;

  IScoreDisplay& display = context_->GetScoreDisplay();
  display.ShowWaitCursor(true);
  context_->SetBulkMoving(true);
  song->StartNewOperation(
      ResourceStrings::GetString(selected.size() == 1 ? kEditNoteName : kMoveSelectedName),
      kUndoableOperation);
  std::vector<std::shared_ptr<ISelectable>> setAside;
  if (*detach) {
    SelectionEdits::DetachSelectedNotes(*song, selected);
    // After a Yes, every entry but the grabbed object leaves the selection until the passes end.
    // They are collected first, as removing them inside this loop would change the list being
    // walked.
    for (const auto& entry : selection.GetObjects()) {
      if (entry.get() != static_cast<const ISelectable*>(reference.get())) {
        setAside.push_back(entry);
      }
    }
    for (const auto& entry : setAside) selection.Remove(entry.get());
  }
  const bool byPitch = IsPitched(*reference);
  const bool textReference = reference->GetTick() < 0 && reference->GetPitch() == -1;
  Plan plan;
  plan.song = song;
  // Finishing may change the page; the passes walk the parts as they were shown.
  plan.parts = shown_(reference->GetTick() != kNoTick, byPitch, textReference);
  plan.pitchOffset =
      byPitch ? PitchOffsetKeptInScore(*context_->GetConfig(), deltaPitch, *reference) : 0;
  plan.tickOffset = tickOffset;
  plan.pointOffset = {position.pt.x - position.mouseDownPt.x,
                      position.pt.y - position.mouseDownPt.y};
  // One target stave serves every moving object. A stave that no longer exists locks to null,
  // which leaves the plan without a target, so the objects keep their own.
  if (const auto target = position.location.stave.lock(); target != reference->GetStave()) {
    plan.targetStave = target;
  }
  {
    // However the passes end, bulk moving stops, the set-aside entries return and the cursor
    // comes back.
    const auto finish = gsl::finally([&] {
      context_->SetBulkMoving(false);
      for (const auto& entry : setAside) selection.Add(entry);
      display.ShowWaitCursor(false);
    });
    MoveInPasses(plan);
  }
  // Runs after the block above has closed, so the entries set aside are selected again and their
  // notes' connectors are mended too.
  SelectionEdits::AutoBeam(*song);
}

void SelectionMove::MoveInPasses(const Plan& plan) {
  const ScorePitchLimits limits = ScorePitchLimits::Of(*context_->GetConfig());
  // A note the move takes to another clef or stave stops at the limits too.
  const auto keptInScore = [&limits](const MusicObjectImpl& object, int pitch) {
    // A note whose pitch doesn't change is left alone even when it already lies outside the
    // limits.
    if (!object.IsNote() || pitch == object.GetPitch() || limits.Contains(pitch)) return pitch;
    return std::clamp(pitch, limits.lowest, limits.highest);
  };
  // Each moving object's clef before the move, and the objects that move together.
  std::unordered_map<std::uint64_t, int> oldClefs;
  std::vector<std::shared_ptr<IPersistable>> group;
  for (const auto& display : plan.parts) {
    const auto object = display->GetObject();
    // Read before either pass, since the clef pass can change which clef is in force. A split
    // object comes up more than once, and emplace keeps its first entry.
    oldClefs.emplace(object->GetId(),
                     ClefKindOrNone(*plan.song, object->GetTick(), object->GetStave()));
    group.push_back(object);
  }
  struct MoveRecord {
    std::shared_ptr<MusicObjectImpl> object;
    CursorPos position;
    int pitch = 0;
  };
  // Clefs move first, so the notes keep their lines.
  const auto pass = [&](bool clefs) {
    // Places and pitches are worked out for the whole pass before the first FinishMove, so one
    // object's move can't alter what the next one reads.
    std::vector<MoveRecord> records;
    std::unordered_set<std::uint64_t> taken;
    for (const auto& display : plan.parts) {
      const auto object = display->GetObject();
      if (IsClef(*object) != clefs) continue;
      // A split object shows several main parts; it moves once.
      if (!taken.insert(object->GetId()).second) continue;
      const auto stave = plan.targetStave ? plan.targetStave : object->GetStave();
      const Tick tick =
          object->GetTick() == kNoTick ? kNoTick : MovedTick(object->GetTick(), plan.tickOffset);
      const auto recorded = oldClefs.find(object->GetId());
      const int oldClef = recorded != oldClefs.end() ? recorded->second : 0;
      // In the second pass this finds the clefs where the first pass put them.
      const int newClef = ClefKindOrNone(*plan.song, tick, stave);
      const int type = object->GetPitchReference();
      // The pitch becomes a display pitch under the old clef, is offset there, and turns back into
      // a pitch under the new clef. With no offset, a note keeps its line even if the clef
      // differs.
      const int displayPitch =
          PitchUtils::NotePitchToDisplayPitch(oldClef, type, object->GetPitch());
      const bool keepsPitch = KeepsPitch(*object) || object->GetPitch() == -1;
      // On a new stave the note keeps its display pitch and the offset is ignored. Within a stave,
      // display pitch 4 with an offset of 2 gives 6.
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
    pass(true);
    pass(false);
  });
}

}  // namespace qv
