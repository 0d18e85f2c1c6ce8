#pragma once
// Turning a tie, slur, tuplet or beam to the other side of its notes: orientation 0 becomes
// 1, any other value 0. An empty link is left alone.

#include <memory>

namespace qv {

// The flip mode of the link commands that turns the new link to the other side.
inline constexpr int kFlipNewLink = 1;

class IBeam;
class ITie;

void FlipOrientation(const std::shared_ptr<ITie>& link);
void FlipOrientation(const std::shared_ptr<IBeam>& beam);

}  // namespace qv
