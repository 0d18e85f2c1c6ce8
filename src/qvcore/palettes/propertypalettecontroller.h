#pragma once
// The base of the note, rest and time-signature palettes, which work on the current tool
// properties: while current they follow the property topics (pressing the matching buttons
// and rebuilding their prototype) and a click only changes a property. Window thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "qvcore/palettes/palettecontroller.h"

namespace qv {

class CurrentToolProperties;

class PropertyPaletteController : public PaletteController {
 public:
  using PaletteController::PaletteController;

  // Becoming current selects the note tool, subscribes to the palette's topics and rebuilds
  // the prototype; the buttons follow the next announcements.
  void OnSetCurrentPalette(const std::string& name) override;

  // The object last built; empty until the palette was first current.
  [[nodiscard]] const std::shared_ptr<MusicObjectImpl>& GetPrototype() const { return prototype_; }

  // Rebuilds the prototype from the properties and hands it to the current tool.
  virtual void UpdatePrototype() = 0;

 protected:
  struct Topic {
    std::string_view name;
    std::function<void(const std::string&)> handler;
  };
  // The topics followed while current, in subscription order.
  [[nodiscard]] virtual std::vector<Topic> Topics() = 0;

  // The properties; null before the context made them.
  [[nodiscard]] CurrentToolProperties* Properties();
  void SetPrototype(std::shared_ptr<MusicObjectImpl> prototype);

  // Releases the buttons whose index passes the filter.
  void ReleaseWhere(const std::function<bool(std::size_t)>& filter);

 private:
  std::shared_ptr<MusicObjectImpl> prototype_;
};

// The position of a value text among the texts of 0..count-1; fallback when none matches.
[[nodiscard]] int ValueOfText(const std::function<std::string(int)>& textOf, int count,
                              const std::string& text, int fallback);

}  // namespace qv
