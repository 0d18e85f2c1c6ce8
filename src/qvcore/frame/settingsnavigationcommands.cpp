/*
 * Builds the command objects of navigation, note entry, MIDI import, settings, file locations and
 * preferences, and hands their member functions to a router as handlers. The constructor gives
 * each object the services it works with; Register then goes through the three groups. Most
 * commands sit in tables that pair an id with a member function, and SetAll turns each row into a
 * handler through Call. The handlers refer to the objects held here, so they work only while this
 * object lives and stays in place.
 */
#include "qvcore/frame/settingsnavigationcommands.h"

#include <utility>

#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/constants.h"
#include "qvcore/foundation/imessagebox.h"
#include "qvcore/frame/commandrouter.h"

namespace qv {
namespace {

// The handler that calls the member on the object.
template <typename Owner>
CommandRouter::Handler Call(Owner& owner, void (Owner::*member)()) {
  // The number the router passes is dropped, because the members take no argument. The owner is
  // held by reference and the member pointer by value, so a handler depends on the object but not
  // on the table row it came from.
  return [&owner, member](int) { (owner.*member)(); };
}

// One table row. Owner is part of the type, so a table can't mix members of different classes.
template <typename Owner>
struct Bound {
  CommandId command;
  void (Owner::*member)();
};

// N is taken from the array itself, so a new row is registered without a count to keep in step.
template <typename Owner, std::size_t N>
void SetAll(CommandRouter& router, Owner& owner, const Bound<Owner> (&handlers)[N]) {
  for (const Bound<Owner>& handler : handlers)
    router.SetHandler(handler.command, Call(owner, handler.member));
}

}  // namespace

SettingsNavigationCommands::SettingsNavigationCommands(const SettingsNavigationServices& services)
    : navigation_(services.context, services.pageView, services.navigationDialogs),
      noteEntry_(services.context, services.pageView, services.postToOrnaments),
      midiImport_(services.context, services.midiImportDialogs),
      settings_(services.context, services.settingsDialogs,
                [box = services.messageBox, owner = services.owner](const std::string& text) {
                  // The box and the owner window are captured as copies, since the services struct
                  // is only borrowed for the constructor and this runs later, when a typed value
                  // is refused.
                  box->Show(owner, text, std::string(constants::kProductName), kOkWithErrorIcon);
                }),
      fileLocations_(services.context, services.informationDialogs),
      preferences_({services.context, services.notifier, services.preferencesDialogs,
                    services.messageBox, services.owner, services.refreshRecentFiles}) {}

void SettingsNavigationCommands::Register(CommandRouter& router) {
  RegisterNavigation(router);
  RegisterNoteEntry(router);
  RegisterSettings(router);
}

void SettingsNavigationCommands::RegisterNavigation(CommandRouter& router) {
  using N = ViewNavigation;
  // The table holds ids and member pointers but no object, so it can be static and constant;
  // navigation_ joins in only at SetAll.
  static constexpr Bound<N> kHandlers[] = {
      {cmd::Goto, &N::CMGoto},
      {cmd::GotoStart, &N::CMGotoStart},
      {cmd::GotoEnd, &N::CMGotoEnd},
      {cmd::PageUp, &N::CMPageUp},
      {cmd::PageDown, &N::CMPageDown},
      {cmd::PreviousPage, &N::CMPreviousPage},
      {cmd::NextPage, &N::CMNextPage},
      {cmd::Zoom100, &N::CMZoom100},
      {cmd::ZoomOut, &N::CMZoomOut},
      {cmd::ZoomPage, &N::CMZoomPage},
      {cmd::ZoomPageWidth, &N::CMZoomPageWidth},
      {cmd::CursorLeft, &N::CMCursorLeft},
      {cmd::CursorRight, &N::CMCursorRight},
      {cmd::CursorUp, &N::CMCursorUp},
      {cmd::CursorDown, &N::CMCursorDown},
  };
  SetAll(router, navigation_, kHandlers);
}

void SettingsNavigationCommands::RegisterNoteEntry(CommandRouter& router) {
  using K = NoteEntryKeys;
  // CycleNoteType and CycleNoteTypeOnR run the same member, yet each id needs a row of its own to
  // get a handler.
  static constexpr Bound<K> kHandlers[] = {
      {cmd::CycleAccent, &K::CMCycleAccent},
      {cmd::CycleDot, &K::CMCycleDot},
      {cmd::CycleHeadType, &K::CMCycleHeadType},
      {cmd::CycleNoteType, &K::CMCycleNoteType},
      {cmd::CycleNoteTypeOnR, &K::CMCycleNoteType},
      {cmd::ToggleSharpOrFlat, &K::CMToggleSharpOrFlat},
      {cmd::NoteTypeBreve, &K::CMNoteTypeBreve},
      {cmd::NoteTypeMinim, &K::CMNoteTypeMinim},
      {cmd::NoteTypeCrotchet, &K::CMNoteTypeCrotchet},
      {cmd::NoteTypeQuaver, &K::CMNoteTypeQuaver},
      {cmd::NoteTypeSemiQuaver, &K::CMNoteTypeSemiQuaver},
      {cmd::NextOrnament, &K::CMNextOrnament},
      {cmd::ClickAtMarker, &K::CMClickAtMarker},
      {cmd::MarkerRight, &K::CMMarkerRight},
      {cmd::MarkerLeft, &K::CMMarkerLeft},
      {cmd::EnterKey, &K::CMEnterKey},
      {cmd::EscapeKey, &K::CMEscapeKey},
  };
  SetAll(router, noteEntry_, kHandlers);
}

void SettingsNavigationCommands::RegisterSettings(CommandRouter& router) {
  using S = SettingsCommands;
  static constexpr Bound<S> kSettings[] = {
      {cmd::DisplayPreferences, &S::CMDisplayPreferences},
      {cmd::Layout, &S::CMLayout},
      {cmd::PageSetup, &S::CMPageSetup},
      {cmd::CompositionInfo, &S::CMCompositionInfo},
  };
  SetAll(router, settings_, kSettings);
  using F = FileLocations;
  static constexpr Bound<F> kLocations[] = {
      {cmd::ShowDirectories, &F::CMShowDirectories},
      {cmd::ShowStatistics, &F::CMShowStatistics},
  };
  SetAll(router, fileLocations_, kLocations);
  // These two classes have a single command each, so they go through Call directly, without a
  // table.
  router.SetHandler(cmd::MidiImport, Call(midiImport_, &MidiImportCommand::CMMidiImport));
  router.SetHandler(cmd::UserPreferences,
                    Call(preferences_, &UserPreferencesCommand::CMUserPreferences));
}

}  // namespace qv
