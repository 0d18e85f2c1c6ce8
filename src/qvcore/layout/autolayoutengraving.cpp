// Auto layout: stem and tie orientation, head flips in seconds, accidentals bar by bar.
#include <array>
#include <map>
#include <unordered_set>
#include <utility>

#include "qvcore/foundation/runningoperation.h"
#include "qvcore/layout/autolayout.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/itie.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/notes/baraccidentals.h"
#include "qvcore/notes/chordseconds.h"
#include "qvcore/notes/note.h"

namespace qv {
namespace {

constexpr int kSteps = 256;
constexpr int kNoAccidental = 1;
constexpr int kNaturalAccidental = 4;

bool InStepRange(int step) { return step >= 0 && step < kSteps; }

// The accidental each step was last written with in a bar.
struct StepsInBar {
  Bar bar = -1;
  std::array<int, kSteps> codes = MakeCodes();

  static std::array<int, kSteps> MakeCodes() {
    std::array<int, kSteps> codes{};
    codes.fill(kNoAccidental);
    return codes;
  }
};

// A note tied on from a note of its step and accidental: the tie carries the sign, in its bar
// and into the next.
bool ContinuesTie(const Note& note) {
  const auto tie = note.GetTieLeft();
  const auto from = tie ? std::dynamic_pointer_cast<const Note>(tie->GetTieFrom()) : nullptr;
  return from && from.get() != &note && from->GetPitch() == note.GetPitch() &&
         from->GetAccidental() == note.GetAccidental() && from->GetTick() < note.GetTick();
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
        ChordSeconds::FlipHeads(chord);
        chord.clear();
      }
      chord.push_back(note);
    }
    ChordSeconds::FlipHeads(chord);
  });
}

void AutoLayout::AutoAccidentals() {
  const auto song = LockSong("AutoAccidentals");
  if (!song) return;
  std::unordered_set<const ISelectable*> chosen;
  for (const auto& object : song->GetSelectList().GetObjects()) chosen.insert(object.get());
  const auto& globals = song->GetGlobalsList();
  // The bar of the last note and the ticks it spans: the notes of a bar ask for the same one.
  Bar bar = 0;
  Tick barStart = 0;
  Tick nextBar = 0;
  // Per stave and track, the accidentals of the bar; per stave, those a reader sees.
  std::map<std::pair<const Stave*, const Track*>, StepsInBar> runs;
  BarAccidentals shown;
  for (const auto& [key, object] : song->GetNoteList()) {
    RunningOperation::StopPoint();
    const auto note = std::dynamic_pointer_cast<Note>(object);
    if (!note || !InStepRange(note->GetPitch())) continue;
    const Tick tick = note->GetTick();
    if (tick < barStart || tick >= nextBar) {
      bar = bl::TimeSigUtils::BarForTick(globals, tick, crotchet_, numerator_, denominator_);
      barStart = bl::TimeSigUtils::TickForBar(globals, bar, crotchet_, numerator_, denominator_);
      nextBar = bl::TimeSigUtils::TickForBar(globals, bar + 1, crotchet_, numerator_, denominator_);
    }
    const Stave* stave = note->GetStave().get();
    const int step = note->GetPitch();
    const int accidental = note->GetAccidental();
    if (chosen.contains(note.get())) {
      StepsInBar& run = runs[{stave, note->GetTrack().get()}];
      if (run.bar != bar) run = {bar};
      // Shown unless the stave already shows it to the reader, as this run wrote it, or a tie
      // carries it on.
      if (accidental != kNoAccidental) {
        note->SetShowAccidental(!ContinuesTie(*note) &&
                                (run.codes[step] != accidental ||
                                 shown.Read(stave, step, bar, tick, kNoAccidental) != accidental));
      }
      run.codes[step] = accidental == kNaturalAccidental ? kNoAccidental : accidental;
    }
    if (note->GetShowAccidental()) shown.Hold(stave, step, bar, tick, accidental);
  }
}

}  // namespace qv
