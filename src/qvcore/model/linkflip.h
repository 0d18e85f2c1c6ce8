#pragma once
// Turning a tie, slur, tuplet or beam to the other side of its notes: orientation 0 becomes
// 1, any other value 0. An empty link is left alone.

#include <memory>

namespace qv {

class IBeam;
class ITie;

void FlipOrientation(const std::shared_ptr<ITie>& link);
void FlipOrientation(const std::shared_ptr<IBeam>& beam);

}  // namespace qv
