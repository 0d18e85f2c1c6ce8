#include "qvcore/frame/settingsnavigationcommands.h"

#include <string_view>
#include <utility>

#include "qvcore/foundation/constants.h"
#include "qvcore/foundation/imessagebox.h"
#include "qvcore/frame/commandrouter.h"

namespace qv {
namespace {

// The handler that calls the member on the object.
template <typename Owner>
CommandRouter::Handler Call(Owner& owner, void (Owner::*member)()) {
  return [&owner, member](int) { (owner.*member)(); };
}

template <typename Owner>
struct Named {
  std::string_view name;
  void (Owner::*member)();
};

template <typename Owner, std::size_t N>
void SetAll(CommandRouter& router, Owner& owner, const Named<Owner> (&handlers)[N]) {
  for (const Named<Owner>& handler : handlers)
    router.SetHandler(handler.name, Call(owner, handler.member));
}

}  // namespace

SettingsNavigationCommands::SettingsNavigationCommands(const SettingsNavigationServices& services)
    : navigation_(services.context, services.pageView, services.navigationDialogs),
      noteEntry_(services.context, services.pageView, services.postToOrnaments),
      midiImport_(services.context, services.midiImportDialogs),
      settings_(services.context, services.settingsDialogs,
                [box = services.messageBox, owner = services.owner](const std::string& text) {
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
  static constexpr Named<N> kHandlers[] = {
      {"CMGoto", &N::CMGoto},
      {"CMGotoStart", &N::CMGotoStart},
      {"CMGotoEnd", &N::CMGotoEnd},
      {"CMPageUp", &N::CMPageUp},
      {"CMPageDown", &N::CMPageDown},
      {"CMPreviousPage", &N::CMPreviousPage},
      {"CMNextPage", &N::CMNextPage},
      {"CMZoom100", &N::CMZoom100},
      {"CMZoomOut", &N::CMZoomOut},
      {"CMZoomPage", &N::CMZoomPage},
      {"CMZoomPageWidth", &N::CMZoomPageWidth},
      {"CMCursorLeft", &N::CMCursorLeft},
      {"CMCursorRight", &N::CMCursorRight},
      {"CMCursorUp", &N::CMCursorUp},
      {"CMCursorDown", &N::CMCursorDown},
  };
  SetAll(router, navigation_, kHandlers);
}

void SettingsNavigationCommands::RegisterNoteEntry(CommandRouter& router) {
  using K = NoteEntryKeys;
  static constexpr Named<K> kHandlers[] = {
      {"CMCycleAccent", &K::CMCycleAccent},
      {"CMCycleDot", &K::CMCycleDot},
      {"CMCycleHeadType", &K::CMCycleHeadType},
      {"CMCycleNoteType", &K::CMCycleNoteType},
      {"CMToggleSharpOrFlat", &K::CMToggleSharpOrFlat},
      {"CMNoteTypeBreve", &K::CMNoteTypeBreve},
      {"CMNoteTypeMinim", &K::CMNoteTypeMinim},
      {"CMNoteTypeCrotchet", &K::CMNoteTypeCrotchet},
      {"CMNoteTypeQuaver", &K::CMNoteTypeQuaver},
      {"CMNoteTypeSemiQuaver", &K::CMNoteTypeSemiQuaver},
      {"CMNextOrnament", &K::CMNextOrnament},
      {"CMClickAtMarker", &K::CMClickAtMarker},
      {"CMMarkerRight", &K::CMMarkerRight},
      {"CMMarkerLeft", &K::CMMarkerLeft},
      {"CMEnterKey", &K::CMEnterKey},
      {"CMEscapeKey", &K::CMEscapeKey},
  };
  SetAll(router, noteEntry_, kHandlers);
}

void SettingsNavigationCommands::RegisterSettings(CommandRouter& router) {
  using S = SettingsCommands;
  static constexpr Named<S> kSettings[] = {
      {"CMDisplayPreferences", &S::CMDisplayPreferences},
      {"CMLayout", &S::CMLayout},
      {"CMPageSetup", &S::CMPageSetup},
      {"CMCompositionInfo", &S::CMCompositionInfo},
  };
  SetAll(router, settings_, kSettings);
  using F = FileLocations;
  static constexpr Named<F> kLocations[] = {
      {"CMShowDirectories", &F::CMShowDirectories},
      {"CMShowStatistics", &F::CMShowStatistics},
  };
  SetAll(router, fileLocations_, kLocations);
  router.SetHandler("CMMidiImport", Call(midiImport_, &MidiImportCommand::CMMidiImport));
  router.SetHandler("CMUserPreferences",
                    Call(preferences_, &UserPreferencesCommand::CMUserPreferences));
}

}  // namespace qv
