#pragma once
// The settings, information, note-entry and view navigation commands of the main frame, set
// on the command router by their ids. Owns the command classes; the page view, the
// dialogs and the message box are the window layer's. Window thread only.
//
//   SettingsNavigationCommands commands(services);
//   commands.Register(frameCommands.GetRouter());

#include <functional>
#include <gsl/pointers>

#include "qvcore/frame/filelocations.h"
#include "qvcore/frame/midiimportcommand.h"
#include "qvcore/frame/noteentrykeys.h"
#include "qvcore/frame/settingscommands.h"
#include "qvcore/frame/userpreferencescommand.h"
#include "qvcore/frame/viewnavigation.h"

namespace qv {

class CommandRouter;
class IInformationDialogs;
class IMessageBox;
class IMidiImportDialogs;
class INavigationDialogs;
class INotifier;
class IPageView;
class IPreferencesDialogs;
class IQVBaseWindow;
class IQVContext;
class ISettingsDialogs;

struct SettingsNavigationServices {
  gsl::not_null<IQVContext*> context;
  gsl::not_null<INotifier*> notifier;
  gsl::not_null<IPageView*> pageView;
  gsl::not_null<IMessageBox*> messageBox;
  IQVBaseWindow* owner = nullptr;  // of the boxes
  gsl::not_null<INavigationDialogs*> navigationDialogs;
  gsl::not_null<IMidiImportDialogs*> midiImportDialogs;
  gsl::not_null<ISettingsDialogs*> settingsDialogs;
  gsl::not_null<IInformationDialogs*> informationDialogs;
  gsl::not_null<IPreferencesDialogs*> preferencesDialogs;
  NoteEntryKeys::OrnamentPoster postToOrnaments;
  std::function<void()> refreshRecentFiles;
};

class SettingsNavigationCommands {
 public:
  // Nothing in the services is owned; all of it outlives the commands.
  explicit SettingsNavigationCommands(const SettingsNavigationServices& services);

  // Sets every handler of these commands on the router; the router must not outlive this.
  void Register(CommandRouter& router);

 private:
  void RegisterNavigation(CommandRouter& router);
  void RegisterNoteEntry(CommandRouter& router);
  void RegisterSettings(CommandRouter& router);

  ViewNavigation navigation_;
  NoteEntryKeys noteEntry_;
  MidiImportCommand midiImport_;
  SettingsCommands settings_;
  FileLocations fileLocations_;
  UserPreferencesCommand preferences_;
};

}  // namespace qv
