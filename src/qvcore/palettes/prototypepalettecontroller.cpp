/*
 * Turns a palette command into a prototype object for the note tool. OnCommand asks ChosenRow for
 * a table row, presses the button with that index, has Build make the object and hands it over,
 * keeping a reference in prototype_. The ornament palette also remembers its row between commands
 * so that it can step to the next one.
 */
#include "qvcore/palettes/prototypepalettecontroller.h"

#include <vector>

#include "qvcore/events/channelpressure.h"
#include "qvcore/events/customspace.h"
#include "qvcore/events/doublebar.h"
#include "qvcore/events/endofsong.h"
#include "qvcore/events/event.h"
#include "qvcore/events/pad.h"
#include "qvcore/events/pitchwheel.h"
#include "qvcore/events/regionfactory.h"
#include "qvcore/events/repeatend.h"
#include "qvcore/events/repeatstart.h"
#include "qvcore/events/sysex.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/ornament.h"
#include "qvcore/symbols/playmarker.h"
#include "qvcore/symbols/tempo.h"

namespace qv {
namespace {

// Used when the configuration holds no inline clef size.
constexpr int kDefaultInLineClefSize = 80;

std::vector<PaletteButton> ButtonsOf(std::span<const PrototypeButton> rows) {
  std::vector<PaletteButton> buttons;
  for (const auto& row : rows) buttons.push_back(row.button);
  return buttons;
}

}  // namespace

// The base class gets its buttons from the same table that rows_ views, copied in order, so an
// index found among the buttons is also valid in rows_.
PrototypePaletteController::PrototypePaletteController(PaletteKind kind,
                                                       gsl::not_null<IQVContext*> context,
                                                       gsl::not_null<INotifier*> notifier,
                                                       gsl::not_null<IPaletteFrame*> frame)
    : PaletteController(kind, ButtonsOf(PrototypeButtons(kind)), context, notifier, frame),
      rows_(PrototypeButtons(kind)) {}

void PrototypePaletteController::OnCommand(int commandId) {
  // The play mark palette lets go of its old prototype before the note tool is selected; the
  // others keep theirs until a new one replaces it.
  if (Record().kind == PaletteKind::Player) prototype_.reset();
  SelectNoteTool();
  MakeCurrent();
  ReleaseButtons();
  const auto row = ChosenRow(commandId);
  // A command without a row has by now selected the tool, made the palette current and released
  // its buttons, but builds nothing.
  if (!row) return;
  SetButtonState(*row, kButtonPressed);
  prototype_ = Build(rows_[*row]);
  HandToTool(prototype_);
  // The MIDI event palette selects the note tool a second time, after the hand-over; the others do
  // so only before it.
  if (Record().kind == PaletteKind::MidiEvent) SelectNoteTool();
}

// Outside the ornament palette this is a plain button lookup. The ornament palette always answers
// a row: a command it does not know chooses the remembered row again.
std::optional<std::size_t> PrototypePaletteController::ChosenRow(int commandId) {
  if (Record().kind != PaletteKind::Ornament) return FindButton(commandId);
  if (commandId == kNextOrnamentCommand) {
    // Steps on and wraps at the end: with 25 rows, index 24 goes to 0. As the index starts at 0, a
    // first "next" command chooses row 1.
    ornamentIndex_ = ornamentIndex_ + 1 < rows_.size() ? ornamentIndex_ + 1 : 0;
  } else if (const auto found = FindButton(commandId)) {
    // A click also sets where "next" continues: after command 2605 (row 5) it chooses row 6.
    ornamentIndex_ = *found;
  }
  return ornamentIndex_;
}

// Creates a new object on each call, so an earlier prototype is not changed by a later click.
std::shared_ptr<MusicObjectImpl> PrototypePaletteController::Build(const PrototypeButton& row) {
  IQVContext* context = &Context();
  const std::weak_ptr<ISong> song = context->GetSong();
  INotifier* notifier = &Notifier();
  IUndoManager* undo = context->GetUndoManager();
  // Worked out for every row but used only by the four MIDI kinds, whose values fit in eight bits
  // (0xF0 is 240).
  const auto status = static_cast<std::uint8_t>(row.value);
  switch (row.kind) {
    case PrototypeKind::Clef: {
      // Read at each click, so a changed setting applies to the next clef built.
      const int scale =
          context->GetConfig()->GetInt32("Display.InLineClefSize", kDefaultInLineClefSize);
      return MakeClef(context, song, notifier, undo, nullptr, 0, row.value, scale);
    }
    case PrototypeKind::Ornament:
      return MakeOrnament(context, song, notifier, undo, nullptr, nullptr, 0, 0, row.value);
    case PrototypeKind::KeySig:
      return MakeKeySig(context, song, notifier, undo, nullptr, 0, KeySigDetails{row.value, 0}, 0);
    case PrototypeKind::Event:
      return std::make_shared<Event>(context, song, notifier, undo, status);
    case PrototypeKind::PitchWheel:
      return std::make_shared<PitchWheel>(context, song, notifier, undo, status);
    case PrototypeKind::ChannelPressure:
      return std::make_shared<ChannelPressure>(context, song, notifier, undo, status);
    case PrototypeKind::SysEx:
      return std::make_shared<SysEx>(context, song, notifier, undo, status);
    case PrototypeKind::Tempo:
      return std::make_shared<Tempo>(context, song, notifier, undo, 0, row.value);
    case PrototypeKind::PlayMarker:
      return std::make_shared<PlayMarker>(context, song, notifier, undo, 0, row.value,
                                          static_cast<int>(ObjectType::PlayMarker));
    case PrototypeKind::Region: {
      RegionArgs args;
      args.context = context;
      args.song = song;
      args.notifier = notifier;
      args.undoManager = undo;
      // The region ends at the smallest span the display settings allow; arguments not set here
      // keep their RegionArgs defaults.
      args.endTick = context->GetDisplaySettings().minimumRegionSpan;
      args.numberToShow = row.extra;
      return MakeRegion(row.value, args);
    }
    case PrototypeKind::DoubleBar:
      return std::make_shared<DoubleBar>(context, song, notifier, undo, 0);
    case PrototypeKind::EndOfSong:
      return std::make_shared<EndOfSong>(context, song, notifier, undo, 0);
    case PrototypeKind::RepeatStart:
      return std::make_shared<RepeatStart>(context, song, notifier, undo, 0);
    case PrototypeKind::RepeatEnd:
      return std::make_shared<RepeatEnd>(context, song, notifier, undo, 0);
    case PrototypeKind::Pad:
      return std::make_shared<Pad>(context, song, notifier, undo, 0, row.extra);
    case PrototypeKind::CustomSpace:
      return std::make_shared<CustomSpace>(context, song, notifier, undo, std::weak_ptr<Stave>{}, 0,
                                           row.extra, true, 0);
  }
  // Each enumerator has a case that returns, so this is reached only for a value outside the
  // enumeration. Without a default case, compilers can warn when a new kind is not handled.
  return nullptr;
}

}  // namespace qv
