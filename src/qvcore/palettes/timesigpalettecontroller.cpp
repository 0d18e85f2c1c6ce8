/*
 * Links the palette's buttons to the note tool's time signature in both directions. A click only
 * writes the chosen row to the current tool properties. The pressed button and the prototype
 * follow in OnTimeSig, which handles the values of the property's topic.
 */
#include "qvcore/palettes/timesigpalettecontroller.h"

#include <algorithm>

#include "common/log.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/timesig.h"
#include "qvcore/view/currenttoolproperties.h"

namespace qv {
namespace {

// The buttons keep the order of the rows, so an index from FindButton also fits rows_, and an
// index into rows_ fits SetButtonState.
std::vector<PaletteButton> ButtonsOf(std::span<const TimeSigButton> rows) {
  std::vector<PaletteButton> buttons;
  for (const auto& row : rows) buttons.push_back(row.button);
  return buttons;
}

}  // namespace

TimeSigPaletteController::TimeSigPaletteController(gsl::not_null<IQVContext*> context,
                                                   gsl::not_null<INotifier*> notifier,
                                                   gsl::not_null<IPaletteFrame*> frame)
    : PropertyPaletteController(PaletteKind::TimeSignature, ButtonsOf(TimeSigButtons()), context,
                                notifier, frame),
      rows_(TimeSigButtons()) {}

std::vector<PropertyPaletteController::Topic> TimeSigPaletteController::Topics() {
  return {
      {"CurrentToolProperties.TimeSig.TimeSig", [this](const std::string& v) { OnTimeSig(v); }}};
}

void TimeSigPaletteController::OnCommand(int commandId) {
  // Runs before the checks, so the palette becomes current even when the command then finds no
  // properties or no button.
  MakeCurrent();
  CurrentToolProperties* properties = Properties();
  const auto row = FindButton(commandId);
  if (properties == nullptr || !row) return;
  const TimeSigButton& chosen = rows_[*row];
  // No button is pressed here; that is left to OnTimeSig, which also covers signatures set from
  // elsewhere.
  properties->SetTimeSig({chosen.numerator, chosen.denominator, chosen.isAlternateDisplay});
}

void TimeSigPaletteController::OnTimeSig(const std::string& value) {
  const auto parsed = ParseTimeSigText(value);
  if (!parsed) {
    QV_LOG_WARN("time signature \"{}\" ignored: {}", value, parsed.error().description);
    return;
  }
  // The display flag counts too: by the numbers alone, an alternate display could match a plain
  // row.
  const auto found = std::ranges::find_if(rows_, [&parsed](const TimeSigButton& row) {
    return row.numerator == parsed->numerator && row.denominator == parsed->denominator &&
           row.isAlternateDisplay == parsed->isAlternateDisplay;
  });
  // The lookup comes before ReleaseButtons, so an unmatched signature leaves the earlier button
  // pressed.
  if (found == rows_.end()) return;
  ReleaseButtons();
  SetButtonState(static_cast<std::size_t>(found - rows_.begin()), kButtonPressed);
  UpdatePrototype();
}

void TimeSigPaletteController::UpdatePrototype() {
  CurrentToolProperties* properties = Properties();
  if (properties == nullptr) return;
  IQVContext& context = Context();
  // Read from the properties and not from the topic's text, so this also works when called without
  // a topic value.
  const ToolTimeSig& sig = properties->timeSig;
  // Each call makes a new TimeSig, so an earlier prototype still held elsewhere does not change.
  SetPrototype(std::make_shared<TimeSig>(&context, context.GetSong(), &Notifier(),
                                         context.GetUndoManager(), 0, sig.numerator,
                                         sig.denominator, sig.isAlternateDisplay));
}

}  // namespace qv
