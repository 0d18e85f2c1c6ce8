#include "qvcore/layout/beamsystems.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "qvcore/layout/layout.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/note.h"
#include "qvcore/records/iqvcontext.h"
#include "qvcore/records/outputdevicetype.h"

namespace qv::bl::BeamSystems {
namespace {

std::vector<std::shared_ptr<Note>> LiveNotesOf(const Beam& beam) {
  std::vector<std::shared_ptr<Note>> notes;
  for (const auto& entry : beam.GetNotes()) {
    if (auto note = std::dynamic_pointer_cast<Note>(entry.lock())) notes.push_back(std::move(note));
  }
  return notes;
}

std::vector<std::shared_ptr<Beam>> BeamsOf(const ISong& song) {
  std::vector<std::shared_ptr<Beam>> beams;
  for (const auto& [key, object] : song.GetExtrasList()) {
    if (auto beam = std::dynamic_pointer_cast<Beam>(object)) beams.push_back(std::move(beam));
  }
  return beams;
}

// The notes that left a beam, in their beam's order, are beamed again on each system they
// lie on, so a group cut by the end of a system keeps its beam on either side.
void BeamBySystem(const std::vector<std::shared_ptr<Note>>& notes, const Layout& layout) {
  for (std::size_t first = 0; first < notes.size();) {
    const auto system = layout.GetRulerFromTick(notes[first]->GetTick());
    std::size_t next = first + 1;
    for (; next < notes.size() && layout.GetRulerFromTick(notes[next]->GetTick()) == system;
         ++next) {
      (void)notes[first]->AddBeam(notes[next], false, {});
    }
    if (const auto beam = notes[first]->GetBeam()) beam->AutoBeam();
    first = next;
  }
}

// The number of the beams that lost notes.
int KeepEachOnOneSystem(const std::vector<std::shared_ptr<Beam>>& beams, const Layout& layout) {
  int mended = 0;
  for (const auto& beam : beams) mended += KeepOnOneSystem(*beam, layout) ? 1 : 0;
  return mended;
}

}  // namespace

bool KeepOnOneSystem(Beam& beam, const Layout& layout) {
  const auto notes = LiveNotesOf(beam);
  const auto last =
      std::ranges::max_element(notes, {}, [](const auto& note) { return note->GetTick(); });
  if (last == notes.end()) return false;
  const auto system = layout.GetRulerFromTick((*last)->GetTick());
  if (!system) return false;
  std::vector<std::shared_ptr<Note>> leaving;
  for (const auto& note : notes) {
    const auto own = layout.GetRulerFromTick(note->GetTick());
    if (!own || own == system || note->GetBeam().get() != &beam) continue;
    note->LeaveBeam();
    leaving.push_back(note);
  }
  BeamBySystem(leaving, layout);
  return !leaving.empty();
}

int KeepAllOnOneSystem(ISong& song, const Layout& layout) {
  return layout.HasRulers() ? KeepEachOnOneSystem(BeamsOf(song), layout) : 0;
}

int LayOutAndKeepAllOnOneSystem(IQVContext& context) {
  const auto song = context.GetSong();
  if (!song) return 0;
  const auto beams = BeamsOf(*song);
  Tick lastBeamed = kNoTick;
  for (const auto& beam : beams) {
    for (const auto& note : LiveNotesOf(*beam)) lastBeamed = std::max(lastBeamed, note->GetTick());
  }
  if (lastBeamed == kNoTick) return 0;
  // Laying the pages out from the first adds the systems of each page to the layout.
  Layout& layout = context.GetLayout();
  layout.Clear();
  PageDetails& pages = context.GetPageDetails();
  pages.InvalidateFrom(0);
  if (pages.PageForTick(graphics::OutputDeviceType::Display, lastBeamed) < 0) return 0;
  return layout.HasRulers() ? KeepEachOnOneSystem(beams, layout) : 0;
}

}  // namespace qv::bl::BeamSystems
