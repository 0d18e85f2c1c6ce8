// Auto layout: beams beat by beat, then each beam turned to the side nearer the middle line.
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "qvcore/foundation/runningoperation.h"
#include "qvcore/layout/autolayout.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/itie.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/connectorattacher.h"
#include "qvcore/notes/note.h"

namespace qv {
namespace {

std::shared_ptr<Beam> BeamOf(const Note& note) {
  return std::dynamic_pointer_cast<Beam>(note.GetBeam());
}

int Higher(const Beam& beam) { return std::max(beam.GetLeftPitch(), beam.GetRightPitch()); }
int Lower(const Beam& beam) { return std::min(beam.GetLeftPitch(), beam.GetRightPitch()); }

// The tick of the last note of the tuplet the note starts; none when it starts none.
std::optional<Tick> TupletLastTick(const Note& note) {
  const auto tuplet = note.GetTripletRight();
  const auto last = tuplet ? tuplet->GetTieTo() : nullptr;
  if (!last) return std::nullopt;
  return last->GetTick();
}

void Place(Beam& beam, int orientation) {
  beam.SetOrientation(orientation);
  beam.AutoBeam();
}

}  // namespace

void AutoLayout::AutoBeams() {
  const auto song = LockSong("AutoBeams");
  if (!song) return;
  const auto& globals = song->GetGlobalsList();
  // The last tick of the beat holding the tick.
  const auto beatEnd = [&](Tick tick) {
    const Bar bar =
        bl::TimeSigUtils::BarForTick(globals, tick, crotchet_, numerator_, denominator_);
    const Tick barStart =
        bl::TimeSigUtils::TickForBar(globals, bar, crotchet_, numerator_, denominator_);
    const Tick compound =
        bl::TimeSigUtils::CompoundBeatForTick(globals, tick, crotchet_, numerator_, denominator_);
    const Tick beat = std::max<Tick>(1, compound > 0 ? compound
                                                     : bl::TimeSigUtils::BeatLengthForTick(
                                                           globals, tick, crotchet_, denominator_));
    return barStart + ((tick - barStart) / beat + 1) * beat - 1;
  };
  const auto finish = [this](const std::shared_ptr<Beam>& beam) {
    beam->AutoBeam();
    useList_.push_back(beam->GetId());
  };
  const auto beamGroup = [&](const NoteRun& group) {
    std::shared_ptr<Beam> running;
    std::shared_ptr<Note> previous;
    for (const auto& note : group) {
      if (previous) {
        ConnectorAttacher(*previous).AddBeam(note, false, beamWarning_);
        const auto beam = BeamOf(*note);
        if (running && beam != running) finish(running);
        running = beam;
      }
      previous = note;
    }
    if (running) finish(running);
  };
  // Every selected note is on the use list, and the selection is rebuilt from it after this
  // step; emptied meanwhile, each join no longer searches it for the beam's notes.
  // A tuplet is a group of its own, whatever beats it spans: it starts a group and ends it.
  const auto walk = [&](const NoteRun& run) {
    NoteRun group;
    Tick lastTick = 0;
    for (const auto& note : run) {
      RunningOperation::StopPoint();
      const auto tupletEnd = TupletLastTick(*note);
      const bool later = !group.empty() && note->GetTick() > group.back()->GetTick();
      if (!group.empty() && (note->GetTick() > lastTick || (tupletEnd && later))) {
        beamGroup(group);
        group.clear();
      }
      if (tupletEnd) {
        lastTick = std::max(group.empty() ? note->GetTick() : lastTick, *tupletEnd);
      } else if (group.empty()) {
        lastTick = beatEnd(note->GetTick());
      }
      group.push_back(note);
    }
    beamGroup(group);
  };
  std::vector<NoteRun> runs;
  ForEachNoteRun(*song, [&runs](const NoteRun& run) { runs.push_back(run); });
  SelectedObjects quiet;
  song->GetSelectList().Swap(quiet);
  for (const auto& run : runs) walk(run);
}

void AutoLayout::AutoBeamOrientation() {
  const auto song = LockSong("AutoBeamOrientation");
  if (!song) return;
  // Set aside while the beams turn (each turn of a beam would search it for the beam's notes)
  // and put back unchanged afterwards.
  SelectedObjects selection;
  song->GetSelectList().Swap(selection);
  for (const auto& object : selection) {
    RunningOperation::StopPoint();
    const auto beam = std::dynamic_pointer_cast<Beam>(object);
    if (!beam || !beam->GetStave()) continue;
    const auto first = beam->GetFirstNote();
    const auto middle = MiddleLine(*song, *beam->GetStave(), first ? first->GetTick() : 0);
    if (!middle) continue;
    int up = 0;
    int down = 0;
    if (beam->GetOrientation() == Beam::kUp) {
      up = Higher(*beam);
      Place(*beam, Beam::kDown);
      down = Lower(*beam);
    } else {
      down = Lower(*beam);
      Place(*beam, Beam::kUp);
      up = Higher(*beam);
    }
    const int wanted = std::abs(up - *middle) > std::abs(down - *middle) ? Beam::kDown : Beam::kUp;
    if (beam->GetOrientation() != wanted) Place(*beam, wanted);
  }
  song->GetSelectList().Swap(selection);
  OrientCurves();
}

}  // namespace qv
