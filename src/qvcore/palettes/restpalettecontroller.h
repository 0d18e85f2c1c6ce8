#pragma once
// The rest palette: note value and dots of the next rest, and the rest symbol of those
// choices as prototype. Window thread only.

#include "qvcore/palettes/propertybuttons.h"
#include "qvcore/palettes/propertypalettecontroller.h"

namespace qv {

class RestPaletteController final : public PropertyPaletteController {
 public:
  RestPaletteController(gsl::not_null<IQVContext*> context, gsl::not_null<INotifier*> notifier,
                        gsl::not_null<IPaletteFrame*> frame);

  void OnCommand(int commandId) override;
  void UpdatePrototype() override;

 private:
  std::vector<Topic> Topics() override;
  void OnNoteType(const std::string& value);
  void OnDot(const std::string& value);
  [[nodiscard]] std::size_t DotButton() const;

  std::span<const RestButton> rows_;
};

}  // namespace qv
