#pragma once
// A stave and a step position on it: what the y-to-pitch queries of the layout return and the
// pitch-to-y queries take. The stave is linked weakly; an empty link means "no stave".

#include <cstdint>
#include <memory>

namespace qv {

class Stave;

struct StavePitch {
  StavePitch() = default;
  StavePitch(const std::shared_ptr<Stave>& stave, std::int32_t pitch)
      : stave(stave), pitch(pitch) {}

  std::weak_ptr<Stave> stave;
  // A stave position (35 on the middle line, larger upward) or a note pitch (35 = middle C),
  // as the query says.
  std::int32_t pitch = 0;
};

}  // namespace qv
