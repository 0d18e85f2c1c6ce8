#include "qvcore/edits/beamsystemedits.h"

#include <algorithm>

#include "qvcore/model/ipagemeasure.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/connectorattacher.h"
#include "qvcore/notes/note.h"

namespace qv::bl::BeamSystems {
namespace {

// The notes that left a beam, in their beam's order, are beamed again on each system they
// lie on, so a group cut by the end of a system keeps its beam on either side.
void BeamBySystem(const std::vector<std::shared_ptr<Note>>& notes, const IPageMeasure& page) {
  for (std::size_t first = 0; first < notes.size();) {
    const auto system = page.GetRulerFromTick(notes[first]->GetTick());
    std::size_t next = first + 1;
    for (; next < notes.size() && page.GetRulerFromTick(notes[next]->GetTick()) == system; ++next) {
      (void)ConnectorAttacher(*notes[first]).AddBeam(notes[next], false, {});
    }
    if (const auto beam = notes[first]->GetBeam()) beam->AutoBeam();
    first = next;
  }
}

}  // namespace

std::vector<std::shared_ptr<Note>> LiveNotesOf(const Beam& beam) {
  std::vector<std::shared_ptr<Note>> notes;
  for (const auto& entry : beam.GetNotes()) {
    if (auto note = std::dynamic_pointer_cast<Note>(entry.lock())) notes.push_back(std::move(note));
  }
  return notes;
}

bool KeepOnOneSystem(Beam& beam, const IPageMeasure& page) {
  const auto notes = LiveNotesOf(beam);
  const auto last =
      std::ranges::max_element(notes, {}, [](const auto& note) { return note->GetTick(); });
  if (last == notes.end()) return false;
  const auto system = page.GetRulerFromTick((*last)->GetTick());
  if (!system) return false;
  std::vector<std::shared_ptr<Note>> leaving;
  for (const auto& note : notes) {
    const auto own = page.GetRulerFromTick(note->GetTick());
    if (!own || own == system || note->GetBeam().get() != &beam) continue;
    note->LeaveBeam();
    leaving.push_back(note);
  }
  BeamBySystem(leaving, page);
  return !leaving.empty();
}

}  // namespace qv::bl::BeamSystems
