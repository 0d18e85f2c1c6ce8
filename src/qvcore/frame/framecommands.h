#pragma once
// The window-free half of the main frame's command layer: it fills the command router with the
// handlers and enablers built so far, runs commands so that a failing one never escapes (it is
// logged, reported in one box and the song is left as it was), turns object notifications into
// display updates, and owns the warnings, help, visibility and debug commands. Window thread
// only.

#include <filesystem>
#include <gsl/pointers>
#include <optional>
#include <string>

#include "qvcore/frame/commandrouter.h"
#include "qvcore/frame/devicecommands.h"
#include "qvcore/frame/displayupdates.h"
#include "qvcore/frame/editcommands.h"
#include "qvcore/frame/framevisibility.h"
#include "qvcore/frame/helpdocuments.h"
#include "qvcore/frame/modecommands.h"
#include "qvcore/frame/playercommands.h"
#include "qvcore/frame/playmessages.h"
#include "qvcore/frame/sharedenablers.h"
#include "qvcore/frame/useractionguard.h"
#include "qvcore/frame/warnings.h"

namespace qv {

namespace io {
class FileHandler;
}  // namespace io

class IDeviceDialogs;
class IFrameHost;
class IMessageBox;
class INotifier;
class IQVBaseWindow;
class IQVContext;
class IWindowDispatcher;

struct FrameServices {
  gsl::not_null<IQVContext*> context;
  gsl::not_null<INotifier*> notifier;
  gsl::not_null<IFrameHost*> host;
  gsl::not_null<IMessageBox*> messageBox;
  gsl::not_null<IWindowDispatcher*> dispatcher;
  IQVBaseWindow* owner = nullptr;  // the frame, owner of the boxes
  std::filesystem::path documentationFolder;
  FrameVisibility::ToolIdQuery currentToolId;
  HelpDocuments::Opener openDocument = platform::OpenWithDesktop;
  IDeviceDialogs* deviceDialogs = nullptr;  // the metronome and MIDI devices dialogs
  IEditDialogs* editDialogs = nullptr;      // the editing commands' dialogs (not owned)
};

class FrameCommands {
 public:
  // The debug commands exist when the context's debug level is not 0.
  explicit FrameCommands(const FrameServices& services);

  // The file commands go to the file handler once the frame has made it (not owned).
  void SetFileHandler(io::FileHandler* fileHandler);

  // Runs the command through the user action guard; true when it was handled. Never throws.
  bool Run(int id) noexcept;
  // The guard every other action a user starts runs through.
  [[nodiscard]] const UserActionGuard& GetActionGuard() const { return guard_; }
  // The menu item's state; empty leaves the item to the toolkit. Never throws.
  [[nodiscard]] std::optional<CommandState> Enable(int id) const noexcept;

  // Set while auto layout runs: most commands are disabled meanwhile.
  void SetOperationRunning(bool running) { operationRunning_ = running; }
  [[nodiscard]] bool IsOperationRunning() const { return operationRunning_; }

  [[nodiscard]] CommandRouter& GetRouter() { return router_; }
  [[nodiscard]] const CommandRouter& GetRouter() const { return router_; }
  [[nodiscard]] DisplayUpdates& GetDisplayUpdates() { return displayUpdates_; }
  [[nodiscard]] FrameVisibility& GetVisibility() { return visibility_; }
  [[nodiscard]] Warnings& GetWarnings() { return warnings_; }
  [[nodiscard]] const SharedEnablers& GetEnablers() const { return enablers_; }
  [[nodiscard]] HelpDocuments& GetHelp() { return help_; }
  [[nodiscard]] ModeCommands& GetModes() { return modes_; }
  [[nodiscard]] EditCommands& GetEditCommands() { return editCommands_; }
  [[nodiscard]] PlayMessages& GetPlayMessages() { return playMessages_; }

 private:
  void SetupEventHandlers();
  void SetupFileCommands();
  void SetupRoutingCommands();
  void SetupVisibilityCommands();
  void SetupEnablers();
  // A file command before the file handler is set is logged and does nothing.
  [[nodiscard]] bool HasFileHandler(int id) const;

  gsl::not_null<IQVContext*> context_;
  gsl::not_null<IFrameHost*> host_;
  UserActionGuard guard_;
  io::FileHandler* fileHandler_ = nullptr;
  bool operationRunning_ = false;
  CommandRouter router_;
  SharedEnablers enablers_;
  DisplayUpdates displayUpdates_;
  FrameVisibility visibility_;
  Warnings warnings_;
  HelpDocuments help_;
  PlayerCommands player_;
  DeviceCommands devices_;
  ModeCommands modes_;
  EditCommands editCommands_;
  PlayMessages playMessages_;
};

}  // namespace qv
