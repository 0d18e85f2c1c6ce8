// Auto layout: merging tied notes and splitting overlapping notes.
#include <algorithm>
#include <unordered_set>

#include "qvcore/foundation/runningoperation.h"
#include "qvcore/layout/autolayout.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/itie.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/note.h"

namespace qv {
namespace {

Tick PlayedEnd(const Note& note) { return note.GetSoundingTick() + note.GetPlayDuration(); }

bool InTuplet(const Note& note) { return note.GetTripletFlag() != 0; }

// The slur ends of the absorbed note pass to the note that absorbs it; where that one has its
// own, or the slur joins the two, they stay apart so that no slur is lost.
bool SlursCanPass(const Note& note, const Note& next) {
  const auto ending = next.GetSlurLeft();
  if (ending && (note.GetSlurLeft() || ending == note.GetSlurRight())) return false;
  return !next.GetSlurRight() || !note.GetSlurRight();
}

void TakeSlurs(Note& note, Note& absorbed) {
  const auto self = std::static_pointer_cast<ITieable>(note.shared_from_this());
  if (auto ending = absorbed.GetSlurLeft()) {
    absorbed.SetSlurLeft(nullptr);
    ending->SetTieTo(self);
    note.SetSlurLeft(std::move(ending));
  }
  if (auto starting = absorbed.GetSlurRight()) {
    absorbed.SetSlurRight(nullptr);
    starting->SetTieFrom(self);
    note.SetSlurRight(std::move(starting));
  }
}

// The note tied after `note` that continues it: same pitch, starting where it stops sounding.
// A tuplet's notes are never merged: the tuplet would lose one.
std::shared_ptr<Note> Continuation(const Note& note) {
  const auto tie = note.GetTieRight();
  if (!tie || InTuplet(note)) return nullptr;
  auto next = std::dynamic_pointer_cast<Note>(tie->GetTieTo());
  if (!next || PlayedEnd(note) != next->GetSoundingTick()) return nullptr;
  if (next->GetPitch() != note.GetPitch() || InTuplet(*next)) return nullptr;
  if (!SlursCanPass(note, *next)) return nullptr;
  return next;
}

// The setters skip such a note, so nothing may be merged into it.
bool LockedByTrack(const Note& note) {
  const auto track = note.GetTrack();
  return track && !track->IsEditable();
}

}  // namespace

void AutoLayout::CollapseConsecutiveNotes(bool allowDoubleDotted) {
  const auto song = LockSong("CollapseConsecutiveNotes");
  if (!song) return;
  const auto selection = song->GetSelectList().GetObjects();
  std::unordered_set<const Note*> absorbed;
  for (const auto& object : selection) {
    RunningOperation::StopPoint();
    const auto note = std::dynamic_pointer_cast<Note>(object);
    if (!note || absorbed.contains(note.get()) || LockedByTrack(*note)) continue;
    for (auto next = Continuation(*note); next && next != note && !absorbed.contains(next.get());
         next = Continuation(*note)) {
      const auto joining = note->GetTieRight();
      // The merged note sounds what the two sounded, up to the end of the second.
      const Tick heardTo = PlayedEnd(*next);
      note->SetDuration(note->GetDuration() + next->GetDuration(), allowDoubleDotted);
      note->SetPlayDurationTickOffset(heardTo - note->GetSoundingTick() - note->GetDuration());
      TakeSlurs(*note, *next);
      const auto onward = next->GetTieRight();
      next->SetTieRight(nullptr);
      note->SetTieRight(onward);
      if (onward) onward->SetTieFrom(note);
      DetachAbsorbed(*song, next, joining);
      absorbed.insert(next.get());
    }
  }
}

// The absorbed note would otherwise sound, print and be quantised a second time.
void AutoLayout::DetachAbsorbed(ISong& song, const std::shared_ptr<Note>& note,
                                const std::shared_ptr<ITie>& joining) {
  auto& selection = song.GetSelectList();
  selection.Remove(note.get());
  if (const auto beam = std::dynamic_pointer_cast<Beam>(note->GetBeam())) {
    beam->RemoveNote(note);
    note->ClearBeam();
    // A beam left with one note draws nothing useful: that note leaves it and it goes.
    if (beam->NoteCount() < 2) {
      if (const auto remaining = beam->GetFirstNote()) remaining->ClearBeam();
      selection.Remove(static_cast<const ISelectable*>(beam.get()));
      song.DetachFromList(beam, 1);
    }
  }
  if (joining) {
    if (const auto tie = std::dynamic_pointer_cast<ISelectable>(joining))
      selection.Remove(tie.get());
    song.DetachFromList(joining, 1);
  }
  song.DetachFromList(note, 1);
}

void AutoLayout::SplitOverlaps() {
  const auto song = LockSong("SplitOverlaps");
  if (!song) return;
  ForEachNoteRun(*song, [this](const NoteRun& run) {
    NoteRun pending;
    for (const auto& note : run) {
      RunningOperation::StopPoint();
      // A tuplet's notes keep their values and cut nothing: their ticks fall between the
      // note values a cut could write.
      if (InTuplet(*note)) continue;
      if (!pending.empty() && note->GetTick() > pending.back()->GetTick()) {
        SplitPending(pending, note->GetTick());
      }
      pending.push_back(note);
    }
    SplitPending(pending, std::nullopt);
  });
}

void AutoLayout::SplitPending(NoteRun& pending, std::optional<Tick> limit) {
  NoteRun group = std::move(pending);
  pending.clear();
  while (!group.empty()) {
    const Tick start = group.front()->GetTick();
    const Tick shortest = (*std::ranges::min_element(group, {}, &Note::GetDuration))->GetDuration();
    const bool lastPass = limit && start + shortest >= *limit;
    const Tick cut = lastPass ? *limit : start + shortest;
    NoteRun next;
    for (const auto& note : group) {
      const std::size_t firstNew = useList_.size();
      if (auto part = note->SplitAtBeat(cut, allowDoubleDotted_, useList_)) {
        InheritSoundingKey(note->GetId(), firstNew);
        next.push_back(std::move(part));
      }
    }
    group = std::move(next);
    if (lastPass) break;
  }
  pending = std::move(group);
}

}  // namespace qv
