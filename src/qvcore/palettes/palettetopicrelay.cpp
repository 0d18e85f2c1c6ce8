/*
 * Fans two notifier topics out to a fixed list of palettes, in list order.
 */
#include "qvcore/palettes/palettetopicrelay.h"

#include <string>

#include "notifier/inotifier.h"
#include "qvcore/palettes/palettecontroller.h"

namespace qv {

// The callbacks capture this and can run during subscribing, so palettes_ must be filled first and
// the relay must not move afterwards.
PaletteTopicRelay::PaletteTopicRelay(gsl::not_null<INotifier*> notifier,
                                     std::vector<PaletteController*> palettes)
    : palettes_(std::move(palettes)) {
  connections_.emplace_back(
      notifier->Subscribe("QVBaseWnd.CurrentPalette", true, [this](const std::string& name) {
        for (PaletteController* palette : palettes_) palette->OnSetCurrentPalette(name);
      }));
  connections_.emplace_back(
      notifier->Subscribe("Context.MusicTool", true, [this](const std::string& tool) {
        for (PaletteController* palette : palettes_) palette->OnToolChanged(tool);
      }));
}

}  // namespace qv
