#pragma once
// The holder of the shared editing state the context keeps.

#include <memory>

#include "qvcore/records/editstate.h"

namespace qv {

class StateFactory {
 public:
  [[nodiscard]] records::EditState& GetEditState() { return editState; }
  [[nodiscard]] const records::EditState& GetEditState() const { return editState; }

 private:
  records::EditState editState;
};

[[nodiscard]] inline std::unique_ptr<StateFactory> MakeStateFactory() {
  return std::make_unique<StateFactory>();
}

}  // namespace qv
