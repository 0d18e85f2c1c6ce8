/*
 * Follows palette announcements for the property palettes: the matching title makes the palette
 * current, replaces its subscriptions and rebuilds its prototype, and ValueOfText turns announced
 * texts back into numbers for the handlers.
 */
#include "qvcore/palettes/propertypalettecontroller.h"

#include "notifier/inotifier.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/view/itoolholder.h"

namespace qv {

void PropertyPaletteController::OnSetCurrentPalette(const std::string& name) {
  PaletteController::OnSetCurrentPalette(name);
  // The base class sees each announcement, but a palette with another title stops here and keeps
  // its connections and prototype untouched.
  if (name != Record().title) return;
  SelectNoteTool();
  // Emptied first so that becoming current again does not add a second set of connections.
  connections_.clear();
  for (auto& topic : Topics()) {
    connections_.emplace_back(
        Notifier().Subscribe(std::string(topic.name), false, std::move(topic.handler)));
  }
  UpdatePrototype();
}

CurrentToolProperties* PropertyPaletteController::Properties() {
  return ToolPropertiesOf(Context());
}

void PropertyPaletteController::SetPrototype(std::shared_ptr<MusicObjectImpl> prototype) {
  prototype_ = std::move(prototype);
  HandToTool(prototype_);
}

void PropertyPaletteController::ReleaseWhere(const std::function<bool(std::size_t)>& filter) {
  for (std::size_t i = 0; i < Buttons().size(); ++i) {
    if (filter(i)) SetButtonState(i, kButtonReleased);
  }
}

// The first match wins: for the texts "a", "b", "b" the text "b" gives 1. A count of 0 gives the
// fallback.
int ValueOfText(const std::function<std::string(int)>& textOf, int count, const std::string& text,
                int fallback) {
  for (int value = 0; value < count; ++value) {
    if (textOf(value) == text) return value;
  }
  return fallback;
}

}  // namespace qv
