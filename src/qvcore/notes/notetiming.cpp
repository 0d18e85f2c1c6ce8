// Note timing: moving a note with its chains in order, lengths with their beam, quantising.

#include <fmt/format.h>

#include <algorithm>

#include "common/log.h"
#include "qvcore/foundation/notedurationnames.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/itie.h"
#include "qvcore/model/quantisesettings.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/integertext.h"
#include "qvcore/notes/linkkind.h"
#include "qvcore/notes/note.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

// Values of durationMode in QuantiseSettings; with any other value, Quantise leaves the note's
// length alone.
constexpr int kDurationFromTable = 1;
constexpr int kDurationToGrid = 2;

using Object = std::shared_ptr<ITieable>;
using Link = std::shared_ptr<ITie>;

// The kind chooses which pair of link members is used, so the same code works on different kinds
// of chain. A null object or link answers null, which lets the callers reach past either end of a
// chain without testing at each step.
Link LeftOf(const Object& object, const LinkKind& kind) {
  return object ? ((*object).*kind.left)() : nullptr;
}
Link RightOf(const Object& object, const LinkKind& kind) {
  return object ? ((*object).*kind.right)() : nullptr;
}
// With a null object this does nothing: at the end of a chain there is no outer neighbour to
// update.
void SetLeft(const Object& object, const LinkKind& kind, Link link) {
  if (object) ((*object).*kind.setLeft)(std::move(link));
}
void SetRight(const Object& object, const LinkKind& kind, Link link) {
  if (object) ((*object).*kind.setRight)(std::move(link));
}
Object FromOf(const Link& link) { return link ? link->GetTieFrom() : nullptr; }
Object ToOf(const Link& link) { return link ? link->GetTieTo() : nullptr; }

// Q -A-> left -X-> right -B-> S becomes Q -A-> right -X-> left -B-> S: two neighbours linked by
// X change places in the chain, whichever of them moved past the other.
void ExchangeNeighbours(const Object& left, const Object& right, const Link& x,
                        const LinkKind& kind) {
  // The outer links and objects are read before anything is cut, because the steps below clear the
  // very pointers they are reached by. The caller must pass a non-null x; a and b may be null at
  // the ends of the chain.
  const auto a = LeftOf(left, kind);
  const auto b = RightOf(right, kind);
  const Object q = FromOf(a);
  const Object s = ToOf(b);
  if (a) {
    SetRight(q, kind, nullptr);
    SetLeft(left, kind, nullptr);
  }
  SetRight(left, kind, nullptr);
  SetLeft(right, kind, nullptr);
  if (b) {
    SetLeft(s, kind, nullptr);
    SetRight(right, kind, nullptr);
  }
  if (a) {
    // The link a keeps its start at q and only its end moves. Below, x is turned round to lead
    // from right to left, and b now starts at left.
    a->SetTieTo(right);
    SetRight(q, kind, a);
    SetLeft(right, kind, a);
  }
  x->SetTieFrom(right);
  x->SetTieTo(left);
  SetRight(right, kind, x);
  SetLeft(left, kind, x);
  if (b) {
    b->SetTieFrom(left);
    b->SetTieTo(s);
    SetRight(left, kind, b);
    SetLeft(s, kind, b);
    b->AnnounceChanged();
  }
  // Announced last, when the links already stand at their final ends, so that a listener reading
  // the chain finds it complete.
  x->AnnounceChanged();
  if (a) a->AnnounceChanged();
}

// Compares by the order of the enumerators, so it relies on NoteType running from crotchet up to
// breve.
bool IsLongValue(NoteType type) { return type >= NoteType::Crotchet && type <= NoteType::Breve; }

// Rounds to the nearest multiple of the grid, halves up; truncating division as written.
Tick ToGrid(Tick value, Tick grid) { return grid * ((grid / 2 + value) / grid); }

}  // namespace

// True for a neighbour that is selected and whose track, if it has one, is editable: FixChain then
// keeps the order even if the ticks disagree with it. A null, unselectable or unselected neighbour
// answers false.
bool Note::KeepsChainPlace(const std::shared_ptr<ISong>& song, const Object& neighbour) const {
  const auto* selectable = dynamic_cast<const ISelectable*>(neighbour.get());
  if (!selectable || !song->GetSelectList().Contains(selectable)) return false;
  const auto track = neighbour->GetTrack();
  return !track || track->IsEditable();
}

// Compares the note's new tick with the neighbour on each side, once per side. Example: the left
// neighbour is at 240 and the note moves from 480 to 120. As 240 < 120 fails, the two are
// exchanged; the right check then meets the same neighbour, finds 120 < 240 and only announces the
// link.
void Note::FixChain(const std::shared_ptr<ISong>& song, const LinkKind& kind, Tick tick) {
  const Object self = std::static_pointer_cast<ITieable>(shared_from_this());
  if (const auto link = LeftOf(self, kind)) {
    if (const auto p = FromOf(link)) {
      if (p->GetTick() < tick || KeepsChainPlace(song, p)) {
        link->AnnounceChanged();
      } else {
        ExchangeNeighbours(p, self, link, kind);
      }
    }
  }
  // Reads the links as the left check has left them.
  if (const auto link = RightOf(self, kind)) {
    if (const auto p = ToOf(link)) {
      if (tick < p->GetTick() || KeepsChainPlace(song, p)) {
        link->AnnounceChanged();
      } else {
        ExchangeNeighbours(self, p, link, kind);
      }
    }
  }
}

// The new tick is set before the chains and the beam are brought up to date. A locked track or a
// song that cannot be locked ends the call before anything has changed.
void Note::SetBeatAndFixTiesAndBeams(Tick tick) {
  if (IsLockedByTrack()) return;
  const auto song = LockSong(kLockSongFailed);
  if (!song) return;
  SetTick(tick);
  // A tick below 0 is compared with the neighbours as 0.
  const Tick compared = std::max(tick, Tick{0});
  for (const LinkKind& kind : kLinkKinds) FixChain(song, kind, compared);
  if (const auto beam = std::dynamic_pointer_cast<Beam>(GetLinks().beam)) {
    beam->UpdateNote(std::static_pointer_cast<ITieable>(shared_from_this()));
  }
  AnnounceAttachedChanged(this);
}

// An equal length returns before the undo record is built, so callers may set a length without
// checking it first. The undo object must be built before duration_ is written, or it would hold
// the new length.
void Note::SetDuration(Tick duration, bool allowDoubleDots) {
  if (IsLockedByTrack() || duration == GetDuration()) return;
  const auto song = LockSong(kLockSongFailed);
  if (!song) return;
  BuildUndoObject();
  duration_ = duration;
  AnnounceChanged();
  LeaveBeamIfLong(song, duration, allowDoubleDots);
}

void Note::LeaveBeamIfLong(const std::shared_ptr<ISong>& song, Tick duration,
                           bool allowDoubleDots) {
  const auto beam = std::dynamic_pointer_cast<Beam>(GetLinks().beam);
  if (!beam) return;
  // Built before RemoveNote, so that the record still has this note in the beam.
  beam->BuildUndoObject();
  // The written value decides, not the tick count alone: a crotchet leaves the beam, while a
  // quaver stays and the beam is worked out again.
  if (IsLongValue(GetNoteTypeFromDuration(duration, allowDoubleDots).noteType)) {
    beam->RemoveNote(std::static_pointer_cast<ITieable>(shared_from_this()));
    ClearBeam();
  }
  if (beam->IsEmpty()) {
    song->DetachFromList(beam, kQuietDetach);
    return;
  }
  if (beam->NoteCount() < 2) {
    // One note makes no beam. Its own link is cleared too, as it would otherwise point to a beam
    // that is no longer in the song.
    if (const auto remaining = beam->GetFirstNote()) remaining->ClearBeam();
    song->DetachFromList(beam, kQuietDetach);
  }
  beam->AutoBeam();
  beam->AnnounceChanged();
}

// A leading sign makes the number a change to the present length: on a note of 240 ticks, "+60"
// asks for 300 and "60" for 60. Signed text is not looked up among the names; unsigned text is
// tried as a name first, then as a number. Text that is neither returns the error and leaves the
// note as it was.
Expected<void> Note::SetDurationFromText(std::string_view text, bool allowDoubleDots) {
  const bool relative = !text.empty() && (text.front() == '+' || text.front() == '-');
  const NoteDurationNames* names = GetContext()->GetNoteDurationNames();
  Tick duration = 0;
  if (!relative && names && names->Contains(text)) {
    duration = names->DurationOfName(text);
  } else {
    const auto number = StoiText(text);
    if (!number) return std::unexpected(number.error());
    duration = relative ? GetDuration() + *number : *number;
  }
  SetDuration(duration, allowDoubleDots);
  return {};
}

void Note::Quantise(const QuantiseSettings& settings, int passOn) {
  const Tick grid = settings.grid;
  // Only the table mode can work without a grid; it then sets lengths and leaves positions alone.
  if (settings.durationMode != kDurationFromTable && grid <= 0) return;
  // A tuplet's notes already stand on its own grid: moving one onto a plain grid would leave
  // the bracket over notes that no longer make the tuplet.
  if (GetTripletFlag() != 0) return;
  // Each setter records the note before it changes it: a note already on the grid records
  // nothing.
  const bool allowDoubleDots = passOn == 1;
  // With a grid of 120, tick 170 goes to 120 and tick 180, exactly halfway, to 240.
  if (grid > 0 && settings.quantisePositions) SetBeatAndFixTiesAndBeams(ToGrid(GetTick(), grid));
  if (settings.durationMode == kDurationFromTable) {
    if (const NoteDurationNames* names = GetContext()->GetNoteDurationNames()) {
      SetDuration(names->QuantiseDuration(GetDuration()), allowDoubleDots);
    }
  } else if (settings.durationMode == kDurationToGrid && grid >= 1) {
    SetDuration(ToGrid(GetDuration(), grid), allowDoubleDots);
    // A length under half the grid rounds to 0 and is raised to one grid step: with a grid of 120,
    // 50 becomes 0 and then 120.
    if (GetDuration() <= 0) SetDuration(grid, allowDoubleDots);
  }
}

// Finds a grid, either given or fitted to the note's length, and leaves the rounding of position
// and length to Quantise.
void Note::AudioQuantise(const SmartQuantiseSettings& settings, int crotchet) {
  constexpr int kMildDivisor = 16;
  constexpr int kHeavyDivisor = 8;
  const Tick allowance = settings.staccatoIndex == 1   ? crotchet / kMildDivisor
                         : settings.staccatoIndex == 2 ? crotchet / kHeavyDivisor
                                                       : 0;
  Tick grid = settings.resolution;
  if (settings.autoResolution) {
    // Doubles until the grid reaches the length plus the allowance, or half a crotchet. With a
    // crotchet of 480, a length of 100 and index 1, the allowance is 30 and the grid goes 60, 120,
    // 240. The test for at least 1 ends the loop when a crotchet below 8 ticks gives 0, which
    // doubling would never raise.
    grid = crotchet / 8;
    while (grid >= 1 && grid < GetDuration() + allowance && grid < crotchet / 2) grid *= 2;
  }
  if (grid < 1) {
    QV_LOG_WARN("audio quantise: a grid of {} ticks is below one tick; note {} left as it is", grid,
                GetId());
    return;
  }
  // Mode 2 is kDurationToGrid; passing 0 rules out double dots.
  Quantise(QuantiseSettings{.grid = grid, .quantisePositions = true, .durationMode = 2}, 0);
}

}  // namespace qv
