#pragma once
// Where the insertion marker goes: which ticks it may go to, the point of a pitch on a stave,
// the musical position of a click, and the stave, pitch and step of the arrow keys. Page
// units. Window thread only.

#include <memory>
#include <optional>

#include "qvcore/foundation/cursorlocation.h"
#include "qvcore/foundation/geometry.h"
#include "qvcore/foundation/types.h"
#include "qvcore/model/stavepitch.h"
#include "qvcore/view/pagewindowstate.h"

namespace qv {

class IQVContext;
class ISong;
class Layout;
class Stave;

// Only an end-of-song mark stops the marker: notes can be written past the last one.
[[nodiscard]] bool MarkerMayMoveTo(const ISong& song, Tick tick);

// The point of the stave position (35 on the middle line, whatever the clef) on the stave at
// the tick, in the current system; empty, and logged, when that system does not hold the
// stave or has no x for the tick.
[[nodiscard]] std::optional<geom::Point<int>> MarkerPointOfPitch(
    const Layout& layout, Tick tick, const std::shared_ptr<Stave>& stave, int pitch);

// The musical position of a point on the paper: snapped to every kind of mark with the
// context's snap and line gap, on the given stave.
[[nodiscard]] CursorLocation SnappedMarkerPosition(IQVContext& context, geom::Point<int> point,
                                                   const std::shared_ptr<Stave>& stave);

// The stave and pitch an arrow step keeps: those under the drawn marker when it is shown and
// over a stave, else the marker's own; so Up and Down before a step count.
[[nodiscard]] StavePitch MarkerStepStavePitch(const Layout& layout, const PageWindowState& state);

// The ticks one arrow step moves the marker by (the division, or the triplet step); empty
// without a valid marker on a system of the page or without a positive width.
[[nodiscard]] std::optional<Tick> MarkerStep(IQVContext& context, const CursorLocation& marker);

}  // namespace qv
