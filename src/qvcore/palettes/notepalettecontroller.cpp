/*
 * Keeps the note palette's buttons, the current tool properties and the note prototype in step. A
 * click only sets a property; the buttons and the prototype follow from the announcement of the
 * new value. The Show methods work on the buttons alone, while the On handlers also rebuild the
 * prototype. Rows are addressed by index, the same index that the base class uses for its buttons.
 */
#include "qvcore/palettes/notepalettecontroller.h"

#include <algorithm>

#include "notifier/inotifier.h"
#include "qvcore/notes/note.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/view/currenttoolproperties.h"

namespace qv {
namespace {

constexpr int kInvalidNoteType = 8;
constexpr int kCrotchet = 4;
constexpr int kNoAccent = 1;
constexpr int kNoAccidental = 1;

// Keeps the order of the rows, which lets a button index serve as an index into rows_.
std::vector<PaletteButton> ButtonsOf(std::span<const NoteButton> rows) {
  std::vector<PaletteButton> buttons;
  for (const auto& row : rows) buttons.push_back(row.button);
  return buttons;
}

}  // namespace

NotePaletteController::NotePaletteController(gsl::not_null<IQVContext*> context,
                                             gsl::not_null<INotifier*> notifier,
                                             gsl::not_null<IPaletteFrame*> frame)
    : PropertyPaletteController(PaletteKind::Note, ButtonsOf(NoteButtons()), context, notifier,
                                frame),
      rows_(NoteButtons()) {
  // This pattern covers every property topic and only refreshes the buttons; the handlers in
  // Topics also rebuild the prototype.
  shownConnection_ = Notifier().Subscribe(R"(CurrentToolProperties\..*)", false,
                                          [this](const std::string&) { ShowProperties(); });
  // The subscription does not ask for the last value, so the starting looks are set here.
  ShowProperties();
}

std::vector<PropertyPaletteController::Topic> NotePaletteController::Topics() {
  return {
      {"CurrentToolProperties.NoteType", [this](const std::string& v) { OnNoteType(v); }},
      {"CurrentToolProperties.Dot", [this](const std::string& v) { OnDot(v); }},
      {"CurrentToolProperties.Orientation", [this](const std::string& v) { OnOrientation(v); }},
      {"CurrentToolProperties.Accent", [this](const std::string& v) { OnAccent(v); }},
      {"CurrentToolProperties.SharpOrFlat", [this](const std::string& v) { OnAccidental(v); }},
      {"CurrentToolProperties.HeadType", [this](const std::string& v) { OnHeadType(v); }},
  };
}

void NotePaletteController::OnCommand(int commandId) {
  MakeCurrent();
  CurrentToolProperties* properties = Properties();
  if (properties == nullptr) return;
  if (commandId == kNoteHeadTypeCommand) {
    // Head type 2 goes to 1, and every other value goes to 2.
    properties->SetHeadType(properties->headType == 2 ? 1 : 2);
    return;
  }
  if (commandId == kNoteDotCommand) {
    const std::vector<int> dots = GetDotValues();
    const auto found = std::ranges::find(dots, properties->dot);
    // The last value, or one not in the list, wraps to the first. With a list of 0, 1, 2 the dot
    // goes 0, 1, 2, 0. The list must not be empty.
    const bool wraps = found == dots.end() || found + 1 == dots.end();
    properties->SetDot(wraps ? dots.front() : *(found + 1));
    return;
  }
  if (const auto row = FindButton(commandId)) ClickRow(rows_[*row]);
}

void NotePaletteController::ClickRow(const NoteButton& row) {
  // The properties must exist here; OnCommand has already returned if they do not.
  CurrentToolProperties& properties = *Properties();
  switch (row.kind) {
    case NoteButtonKind::NoteValue:
      properties.SetNoteType(row.noteType);
      // A newly chosen note value starts without dots.
      properties.SetDot(0);
      break;
    case NoteButtonKind::Accidental: {
      const int current = properties.accidental;
      // Repeated clicks go from the main accidental to the alternate and then to none. Where the
      // alternate is itself none, the second click already clears it.
      if (current == row.accidental) {
        properties.SetSharpOrFlat(row.alternateAccidental);
      } else if (row.alternateAccidental != kNoAccidental && current == row.alternateAccidental) {
        properties.SetSharpOrFlat(kNoAccidental);
      } else {
        properties.SetSharpOrFlat(row.accidental);
      }
      break;
    }
    case NoteButtonKind::Accent:
      // Clicking the accent already set takes it off.
      properties.SetAccent(properties.accent == row.accent ? kNoAccent : row.accent);
      break;
    case NoteButtonKind::Orientation:
      properties.SetOrientation(properties.orientation == 1 ? 0 : 1);
      break;
    // OnCommand handles the dot and head type commands before it looks up a row.
    case NoteButtonKind::Dot:
    case NoteButtonKind::HeadType:
      break;
  }
}

void NotePaletteController::ReleaseKind(NoteButtonKind kind) {
  ReleaseWhere([this, kind](std::size_t i) { return rows_[i].kind == kind; });
}

void NotePaletteController::ShowSingle(NoteButtonKind kind, int state) {
  // Takes the first row of the kind, so it suits kinds that have a single button.
  const auto found = std::ranges::find(rows_, kind, &NoteButton::kind);
  if (found != rows_.end()) SetButtonState(static_cast<std::size_t>(found - rows_.begin()), state);
}

void NotePaletteController::OnSetCurrentPalette(const std::string& name) {
  PropertyPaletteController::OnSetCurrentPalette(name);
  // Comes after the base class so that the current choices have the last word on the buttons.
  ShowProperties();
}

void NotePaletteController::ShowProperties() {
  const CurrentToolProperties* properties = Properties();
  if (properties == nullptr) return;
  // Values are turned into text so that this path and the announcements share the same Show
  // methods. A note value without a button releases the whole group here, whereas OnNoteType
  // leaves the old button pressed.
  if (!ShowNoteType(NoteTypeText(properties->noteType))) ReleaseKind(NoteButtonKind::NoteValue);
  ShowDot(DotText(properties->dot));
  ShowOrientation(OrientationText(properties->orientation));
  ShowAccent(AccentText(properties->accent));
  ShowAccidental(SharpOrFlatText(properties->accidental));
  ShowHeadType(HeadTypeText(properties->headType));
}

void NotePaletteController::OnNoteType(const std::string& value) {
  // A value that no button shows does not rebuild the prototype.
  if (ShowNoteType(value)) UpdatePrototype();
}

void NotePaletteController::OnDot(const std::string& value) {
  ShowDot(value);
  UpdatePrototype();
}

void NotePaletteController::OnOrientation(const std::string& value) {
  ShowOrientation(value);
  UpdatePrototype();
}

void NotePaletteController::OnHeadType(const std::string& value) {
  ShowHeadType(value);
  UpdatePrototype();
}

void NotePaletteController::OnAccent(const std::string& value) {
  if (ShowAccent(value)) UpdatePrototype();
}

void NotePaletteController::OnAccidental(const std::string& value) {
  if (ShowAccidental(value)) UpdatePrototype();
}

bool NotePaletteController::ShowNoteType(const std::string& value) {
  const int noteType = ValueOfText(NoteTypeText, kInvalidNoteType + 1, value, kInvalidNoteType);
  const auto found = std::ranges::find_if(rows_, [noteType](const NoteButton& row) {
    return row.kind == NoteButtonKind::NoteValue && row.noteType == noteType;
  });
  // Returning before the release leaves the group untouched for an unknown value; the caller
  // decides what to do then.
  if (found == rows_.end()) return false;
  ReleaseKind(NoteButtonKind::NoteValue);
  SetButtonState(static_cast<std::size_t>(found - rows_.begin()), kButtonPressed);
  return true;
}

void NotePaletteController::ShowDot(const std::string& value) {
  const int dot = ValueOfText(DotText, 3, value, 0);
  ShowSingle(NoteButtonKind::Dot, dot == 0   ? kButtonReleased
                                  : dot == 1 ? kButtonPressed
                                             : kButtonAlternate);
}

void NotePaletteController::ShowOrientation(const std::string& value) {
  // Any text other than "Up" shows the button pressed.
  ShowSingle(NoteButtonKind::Orientation, value == "Up" ? kButtonReleased : kButtonPressed);
}

void NotePaletteController::ShowHeadType(const std::string& value) {
  ShowSingle(NoteButtonKind::HeadType, value == "Normal" ? kButtonReleased : kButtonPressed);
}

bool NotePaletteController::ShowAccent(const std::string& value) {
  const int accent = ValueOfText(AccentText, 7, value, 0);
  // No accent is a valid choice without a button of its own: the group is released and true lets
  // the prototype be rebuilt.
  if (accent == kNoAccent) {
    ReleaseKind(NoteButtonKind::Accent);
    return true;
  }
  const auto found = std::ranges::find_if(rows_, [accent](const NoteButton& row) {
    return row.kind == NoteButtonKind::Accent && row.accent == accent;
  });
  if (found == rows_.end()) return false;
  ReleaseKind(NoteButtonKind::Accent);
  SetButtonState(static_cast<std::size_t>(found - rows_.begin()), kButtonPressed);
  return true;
}

bool NotePaletteController::ShowAccidental(const std::string& value) {
  const int accidental = AccidentalFromName(value);
  // None must be handled before the searches, because it would match any row whose alternate is
  // none.
  if (accidental == kNoAccidental) {
    ReleaseKind(NoteButtonKind::Accidental);
    return true;
  }
  const auto isAccidental = [](const NoteButton& row) {
    return row.kind == NoteButtonKind::Accidental;
  };
  const auto index = [this](auto it) { return static_cast<std::size_t>(it - rows_.begin()); };
  const auto main = std::ranges::find_if(rows_, [&](const NoteButton& row) {
    return isAccidental(row) && row.accidental == accidental;
  });
  const auto alternate = std::ranges::find_if(rows_, [&](const NoteButton& row) {
    return isAccidental(row) && row.alternateAccidental == accidental;
  });
  if (main == rows_.end() && alternate == rows_.end()) return false;
  ReleaseKind(NoteButtonKind::Accidental);
  // A row with this as its main accidental wins over one that has it as its alternate, so a value
  // found in both shows as plainly pressed.
  if (main != rows_.end()) {
    SetButtonState(index(main), kButtonPressed);
  } else {
    SetButtonState(index(alternate), kButtonAlternate);
  }
  return true;
}

void NotePaletteController::UpdatePrototype() {
  CurrentToolProperties* properties = Properties();
  if (properties == nullptr) return;
  if (properties->noteType == kInvalidNoteType) {
    properties->SetNoteType(kCrotchet);
    // Stops here because announcing the crotchet leads back to this method with a valid value;
    // going on would build from the state before that.
    return;
  }
  IQVContext& context = Context();
  // The stored numbers are cast straight to the enums, so both numberings must agree.
  SetPrototype(
      MakePaletteNote(&context, context.GetSong(), &Notifier(), context.GetUndoManager(),
                      properties->GetDuration(), static_cast<Orientation>(properties->orientation),
                      false, static_cast<HeadType>(properties->headType),
                      static_cast<Articulation>(properties->accent), properties->accidental));
}

}  // namespace qv
