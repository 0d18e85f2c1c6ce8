// Auto layout: stem and tie orientation, head flips in seconds, accidentals bar by bar.
#include <array>

#include "qvcore/foundation/runningoperation.h"
#include "qvcore/layout/autolayout.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/notes/itie.h"
#include "qvcore/notes/note.h"

namespace qv {
namespace {

constexpr int kSteps = 256;
constexpr int kNoAccidental = 1;
constexpr int kNaturalAccidental = 4;

bool InStepRange(int step) { return step >= 0 && step < kSteps; }

enum HeadMark : std::uint8_t { kAbsent = 0, kNormal = 1, kFlipped = 2 };

void FlipChord(const AutoLayout::NoteRun& chord) {
  std::array<HeadMark, kSteps> marks{};
  for (const auto& note : chord) {
    if (InStepRange(note->GetPitch())) marks[note->GetPitch()] = kNormal;
  }
  for (int step = 1; step < kSteps; ++step) {
    if (marks[step] != kAbsent && marks[step - 1] == kNormal) marks[step] = kFlipped;
  }
  for (const auto& note : chord) {
    if (InStepRange(note->GetPitch())) note->SetHeadFlipped(marks[note->GetPitch()] == kFlipped);
  }
}

}  // namespace

void AutoLayout::AutoOrientation() {
  const auto song = LockSong("AutoOrientation");
  if (!song) return;
  const auto selection = song->GetSelectList().GetObjects();
  for (const auto& object : selection) {
    RunningOperation::StopPoint();
    if (const auto note = std::dynamic_pointer_cast<Note>(object)) {
      const auto stave = note->GetStave();
      if (!stave) continue;
      if (const auto middle = MiddleLine(*song, *stave, note->GetTick())) {
        note->SetOrientation(note->GetPitch() <= *middle ? Orientation::Up : Orientation::Down);
      }
    } else if (const auto tie = std::dynamic_pointer_cast<ITie>(object);
               tie && tie->GetObjectType() == static_cast<int>(ObjectType::Tie)) {
      const auto from = tie->GetTieFrom();
      const auto stave = from ? from->GetStave() : nullptr;
      if (!stave) continue;
      if (const auto middle = MiddleLine(*song, *stave, from->GetTick())) {
        tie->SetOrientation(from->GetPitch() > *middle ? kOrientationUp : kOrientationDown);
      }
    }
  }
  // Beams made later turn their stems again; the curves follow once the beams have turned.
  if (!args_->AutoBeam) OrientCurves();
}

void AutoLayout::OrientCurves() {
  const auto song = LockSong("OrientCurves");
  if (!song) return;
  for (const auto& object : song->GetSelectList().GetObjects()) {
    RunningOperation::StopPoint();
    const auto curve = std::dynamic_pointer_cast<ITie>(object);
    const auto from = curve ? curve->GetTieFrom() : nullptr;
    if (!from) continue;
    const bool stemUp = from->GetDrawnOrientation() == kOrientationUp;
    if (curve->GetObjectType() == static_cast<int>(ObjectType::Slur)) {
      curve->SetOrientation(stemUp ? kOrientationDown : kOrientationUp);
    } else if (curve->GetObjectType() == static_cast<int>(ObjectType::Triplet)) {
      curve->SetOrientation(stemUp ? kOrientationUp : kOrientationDown);
    }
  }
}

void AutoLayout::AutoHeadFlip() {
  const auto song = LockSong("AutoHeadFlip");
  if (!song) return;
  ForEachNoteRun(*song, [](const NoteRun& run) {
    NoteRun chord;
    for (const auto& note : run) {
      RunningOperation::StopPoint();
      if (!chord.empty() && note->GetTick() > chord.back()->GetTick()) {
        FlipChord(chord);
        chord.clear();
      }
      chord.push_back(note);
    }
    FlipChord(chord);
  });
}

void AutoLayout::AutoAccidentals() {
  const auto song = LockSong("AutoAccidentals");
  if (!song) return;
  const auto& globals = song->GetGlobalsList();
  ForEachNoteRun(*song, [&](const NoteRun& run) {
    std::array<int, kSteps> seen{};
    Tick nextBar = 0;
    for (const auto& note : run) {
      RunningOperation::StopPoint();
      if (note->GetTick() >= nextBar) {
        seen.fill(kNoAccidental);
        const Bar bar = bl::TimeSigUtils::BarForTick(globals, note->GetTick(), crotchet_,
                                                     numerator_, denominator_);
        nextBar =
            bl::TimeSigUtils::TickForBar(globals, bar + 1, crotchet_, numerator_, denominator_);
      }
      const int step = note->GetPitch();
      if (!InStepRange(step)) continue;
      const int accidental = note->GetAccidental();
      if (accidental != kNoAccidental) note->SetShowAccidental(seen[step] != accidental);
      seen[step] = accidental == kNaturalAccidental ? kNoAccidental : accidental;
    }
  });
}

}  // namespace qv
