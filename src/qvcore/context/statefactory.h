#pragma once
// The shared editing state the context keeps: the position the editing tools track and the
// insertion-marker position, whose tick is where paste, merge and the region edits start and
// whose stave is the current stave.

#include <memory>

#include "qvcore/foundation/cursorlocation.h"

namespace qv {

struct EditState {
  CursorLocation toolPosition;
  CursorLocation markerPosition;
};

class StateFactory {
 public:
  [[nodiscard]] EditState& GetEditState() { return editState; }
  [[nodiscard]] const EditState& GetEditState() const { return editState; }

 private:
  EditState editState;
};

[[nodiscard]] inline std::unique_ptr<StateFactory> MakeStateFactory() {
  return std::make_unique<StateFactory>();
}

}  // namespace qv
