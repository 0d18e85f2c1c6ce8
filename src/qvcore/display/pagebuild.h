#pragma once
// The build of the current page as the page window's paint does it: the display list emptied,
// the layout's systems constructed from the start tick, their staves placed, then the song's
// objects on the page; the list is then current. Window thread only.

#include "qvcore/foundation/types.h"
#include "qvcore/model/irulerconstructor.h"
#include "qvcore/services/outputdevicetype.h"

namespace qv {

class INotifier;
class IQVContext;

void BuildPage(IQVContext& context, INotifier& notifier, IRulerConstructor& rulers,
               graphics::OutputDeviceType device, Tick startTick, const TextMeasureFn& measure);

}  // namespace qv
