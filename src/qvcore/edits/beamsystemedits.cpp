#include "qvcore/edits/beamsystemedits.h"

#include <algorithm>

#include "qvcore/model/ipagemeasure.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/note.h"

namespace qv::bl::BeamSystems {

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
  bool left = false;
  for (const auto& note : notes) {
    const auto own = page.GetRulerFromTick(note->GetTick());
    if (!own || own == system || note->GetBeam().get() != &beam) continue;
    note->LeaveBeam();
    left = true;
  }
  return left;
}

}  // namespace qv::bl::BeamSystems
