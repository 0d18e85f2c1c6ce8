#pragma once
// Algorithms over a selection shared by both selection lists: the timed-object searches, the
// readout, and deleting the selected objects from the song.

#include <functional>
#include <memory>
#include <utility>

#include "qvcore/foundation/types.h"
#include "qvcore/model/iselectlist.h"

namespace qv {
class IQVContext;
}  // namespace qv

namespace qv::bl::SelectUtils {

using ObjectCallback = std::function<void(const std::shared_ptr<ISelectable>&)>;

// Timed objects are music objects with a tick other than -1, taken in selection order.
[[nodiscard]] std::shared_ptr<MusicObjectImpl> FirstByTick(const SelectedObjects& objects);
// The latest (last among equal ticks) and the earliest (first among equal ticks).
[[nodiscard]] std::pair<std::shared_ptr<MusicObjectImpl>, std::shared_ptr<MusicObjectImpl>>
TickRange(const SelectedObjects& objects);
// The earliest music object with a stave; tick -1 is not skipped.
[[nodiscard]] std::shared_ptr<MusicObjectImpl> FirstOnStaveByTick(const SelectedObjects& objects);
// Ticks of the latest and the earliest timed object; 0 and 0 when there is none.
[[nodiscard]] std::pair<Tick, Tick> TickSpan(const SelectedObjects& objects);
[[nodiscard]] SelectionReadout CollectReadout(const SelectedObjects& objects);

// Deletes the selected objects from the context's song, calling back with each object first,
// and empties the selection. An opening clef stays unless its stave is selected too, an
// opening time signature always stays. When an object affected the layout the display list is
// rebuilt as a whole; otherwise each deleted object leaves the display on its own.
void ClearWithCallback(SelectedObjects& selection, IQVContext& context,
                       const ObjectCallback& callback);

}  // namespace qv::bl::SelectUtils
