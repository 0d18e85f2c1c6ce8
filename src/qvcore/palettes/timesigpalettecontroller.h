#pragma once
// The time-signature palette: the time signature the note tool inserts next. A signature
// without a button (5/4, say) leaves the buttons and the prototype alone. Window thread only.

#include "qvcore/palettes/propertybuttons.h"
#include "qvcore/palettes/propertypalettecontroller.h"

namespace qv {

class TimeSigPaletteController final : public PropertyPaletteController {
 public:
  TimeSigPaletteController(gsl::not_null<IQVContext*> context, gsl::not_null<INotifier*> notifier,
                           gsl::not_null<IPaletteFrame*> frame);

  void OnCommand(int commandId) override;
  void UpdatePrototype() override;

 private:
  std::vector<Topic> Topics() override;
  // A text that does not parse changes nothing.
  void OnTimeSig(const std::string& value);

  std::span<const TimeSigButton> rows_;
};

}  // namespace qv
