/*
 * Each overload reads the link's orientation and hands the opposite to the link's own setter.
 */
#include "qvcore/model/linkflip.h"

#include "qvcore/model/ibeam.h"
#include "qvcore/model/itie.h"

namespace qv {

namespace {

// Flipping twice restores 0 or 1, but 2 becomes 0 and then 1.
int Flipped(int orientation) { return orientation == 0 ? 1 : 0; }

}  // namespace

void FlipOrientation(const std::shared_ptr<ITie>& link) {
  if (link) link->SetOrientation(Flipped(link->GetOrientation()));
}

void FlipOrientation(const std::shared_ptr<IBeam>& beam) {
  if (beam) beam->SetOrientation(Flipped(beam->GetOrientation()));
}

}  // namespace qv
