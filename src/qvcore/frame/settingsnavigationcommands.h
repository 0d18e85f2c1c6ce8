#pragma once
// The settings, information, note-entry and view navigation commands of the main frame, set
// on the command router by their handler names. Owns the command classes; the page view and
// the dialogs are the window layer's. Window thread only.
//
//   SettingsNavigationCommands commands(services);
//   commands.Register(frameCommands.GetRouter());

#include <gsl/pointers>

#include "qvcore/frame/noteentrykeys.h"
#include "qvcore/frame/viewnavigation.h"

namespace qv {

class CommandRouter;
class INavigationDialogs;
class IPageView;
class IQVContext;

struct SettingsNavigationServices {
  gsl::not_null<IQVContext*> context;
  gsl::not_null<IPageView*> pageView;
  gsl::not_null<INavigationDialogs*> navigationDialogs;
  NoteEntryKeys::OrnamentPoster postToOrnaments;
};

class SettingsNavigationCommands {
 public:
  // Nothing in the services is owned; all of it outlives the commands.
  explicit SettingsNavigationCommands(const SettingsNavigationServices& services);

  // Sets every handler of these commands on the router; the router must not outlive this.
  void Register(CommandRouter& router);

  [[nodiscard]] ViewNavigation& GetNavigation() { return navigation_; }
  [[nodiscard]] NoteEntryKeys& GetNoteEntryKeys() { return noteEntry_; }

 private:
  void RegisterNavigation(CommandRouter& router);
  void RegisterNoteEntry(CommandRouter& router);

  ViewNavigation navigation_;
  NoteEntryKeys noteEntry_;
};

}  // namespace qv
