#pragma once
// A beam over a run of notes. It holds its notes weakly, sorted by tick then pitch; each note
// holds the beam through its beam link.

#include <memory>

#include "qvcore/model/musicobjectimpl.h"

namespace qv {

class IBeam : public MusicObjectImpl {
 public:
  using MusicObjectImpl::MusicObjectImpl;

  // Records the beam's undo snapshot, then adds the note and keeps the notes sorted.
  virtual void AddNote(std::shared_ptr<ITieable> note) = 0;
  // Makes every note of this beam a note of `target` (two beams merged into one).
  virtual void AttachToNotes(std::shared_ptr<IBeam> target) = 0;
  // Recomputes ends and slope from the notes, recording undo.
  virtual void AutoBeam() = 0;
  // The first note still alive; null when none is.
  [[nodiscard]] virtual std::shared_ptr<ITieable> GetFirstNote() const = 0;
  // 0 below the notes, 1 above; the setter follows the setter pattern.
  virtual void SetOrientation(int orientation) = 0;
};

}  // namespace qv
