/*
 * Runs the rest palette in two halves. A click only changes the note type or dot property; the
 * topic handlers then set the buttons from the announced texts and rebuild the prototype from the
 * properties.
 */
#include "qvcore/palettes/restpalettecontroller.h"

#include <algorithm>

#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/ornament.h"
#include "qvcore/view/currenttoolproperties.h"

namespace qv {
namespace {

constexpr int kInvalidRestType = 8;

std::vector<PaletteButton> ButtonsOf(std::span<const RestButton> rows) {
  std::vector<PaletteButton> buttons;
  for (const auto& row : rows) buttons.push_back(row.button);
  return buttons;
}

}  // namespace

RestPaletteController::RestPaletteController(gsl::not_null<IQVContext*> context,
                                             gsl::not_null<INotifier*> notifier,
                                             gsl::not_null<IPaletteFrame*> frame)
    : PropertyPaletteController(PaletteKind::Rest, ButtonsOf(RestButtons()), context, notifier,
                                frame),
      rows_(RestButtons()) {}

std::vector<PropertyPaletteController::Topic> RestPaletteController::Topics() {
  return {
      {"CurrentToolProperties.NoteType", [this](const std::string& v) { OnNoteType(v); }},
      {"CurrentToolProperties.Dot", [this](const std::string& v) { OnDot(v); }},
  };
}

// Requires a row with the dot command in RestButtons(), as the lookup result is dereferenced
// without a test.
std::size_t RestPaletteController::DotButton() const { return *FindButton(kRestDotCommand); }

void RestPaletteController::OnCommand(int commandId) {
  MakeCurrent();
  CurrentToolProperties* properties = Properties();
  if (properties == nullptr) return;
  if (commandId == kRestDotCommand) {
    // With an alternate bitmap the dot button cycles 0, 1, 2, 0; without one it only toggles
    // between 0 and 1, since two dots could not be shown.
    const bool hasDoubleDot = Buttons()[DotButton()].alternateBitmapId != 0;
    if (properties->dot == 0)
      properties->SetDot(1);
    else if (properties->dot == 1)
      properties->SetDot(hasDoubleDot ? 2 : 0);
    else if (properties->dot == 2)
      properties->SetDot(0);
    return;
  }
  if (const auto row = FindButton(commandId)) {
    properties->SetNoteType(rows_[*row].noteType);
    // A newly chosen note value starts without dots.
    properties->SetDot(0);
  }
}

void RestPaletteController::OnNoteType(const std::string& value) {
  // Tries the texts of 0 to 8; an unknown text also ends as 8.
  const int noteType = ValueOfText(NoteTypeText, kInvalidRestType + 1, value, kInvalidRestType);
  // The dot row also carries note type 8, so without the command test an invalid value would match
  // the dot button.
  const auto found = std::ranges::find_if(rows_, [noteType](const RestButton& row) {
    return row.button.commandId != kRestDotCommand && row.noteType == noteType;
  });
  // Without a matching rest the buttons and the prototype stay as they were.
  if (found == rows_.end()) return;
  const std::size_t dot = DotButton();
  // The dot button is spared because its state follows the dot topic alone.
  ReleaseWhere([dot](std::size_t i) { return i != dot; });
  SetButtonState(static_cast<std::size_t>(found - rows_.begin()), kButtonPressed);
  UpdatePrototype();
}

void RestPaletteController::OnDot(const std::string& value) {
  // A text that matches none of the three counts as no dots.
  const int dot = ValueOfText(DotText, 3, value, 0);
  SetButtonState(DotButton(), dot == 0   ? kButtonReleased
                              : dot == 1 ? kButtonPressed
                                         : kButtonAlternate);
  UpdatePrototype();
}

void RestPaletteController::UpdatePrototype() {
  CurrentToolProperties* properties = Properties();
  if (properties == nullptr) return;
  IQVContext& context = Context();
  // The symbol combines both properties, so a change of either one rebuilds the whole object.
  SetPrototype(MakeOrnament(&context, context.GetSong(), &Notifier(), context.GetUndoManager(),
                            nullptr, nullptr, 0, 0,
                            RestSymbolCode(properties->noteType, properties->dot)));
}

}  // namespace qv
