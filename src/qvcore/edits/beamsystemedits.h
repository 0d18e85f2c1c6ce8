#pragma once
// Beams never cross systems: a note that lies on another system than the last note of its
// beam leaves the beam, the notes that leave are beamed again among themselves on each system
// where two or more lie, and a beam left with fewer than two notes is dissolved. The edits that
// move notes keep their beams so, against the systems the page measure holds; the layout keeps
// every beam of a song so where it is read (layout/beamsystems.h). Window thread only.

#include <memory>
#include <vector>

namespace qv {

class Beam;
class IPageMeasure;
class Note;

namespace bl::BeamSystems {

// The beam's notes that still exist.
[[nodiscard]] std::vector<std::shared_ptr<Note>> LiveNotesOf(const Beam& beam);
// A note whose tick no system holds stays. Whether a note left the beam.
bool KeepOnOneSystem(Beam& beam, const IPageMeasure& page);

}  // namespace bl::BeamSystems
}  // namespace qv
