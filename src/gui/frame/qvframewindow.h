#pragma once
// The program's main window: the bars, the work window holding the page window and the status
// line, laid out by the frame's pixel rules (the bars and the status line are empty strips until
// their own windows take their places); the caption that follows loads, saves and edits; the
// first song loaded without undo; files dropped on it opened; on closing, its placement and
// modes written to the settings and a changed song offered for saving. Window thread only.

#include <wx/frame.h>

#include <boost/signals2/connection.hpp>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/frame/clipboardcommandlayer.h"
#include "gui/frame/framecommandlayer.h"
#include "gui/frame/frameobjecteditors.h"
#include "gui/frame/frameremotecontrol.h"
#include "gui/frame/settingscommandlayer.h"
#include "gui/palettes/workwindow.h"
#include "gui/view/pagewindow.h"
#include "qvcore/palettes/visibilitypaletteframe.h"
#include "qvcore/services/iqvbasewindow.h"

class wxDropFilesEvent;

namespace qv {

class INotifier;
class IQVContext;
class IRulerConstructor;
class IWindowDispatcher;
class RemoteMessageParser;

namespace io {
class FileHandler;
}

namespace ui {
class FileCommandWindow;
}

namespace gui {
class IconWindow;
class PlayWindow;
class RulerWindow;
class StatusWindow;
}  // namespace gui

class QVFrameWindow final : public wxFrame, public IQVBaseWindow {
 public:
  using Clock = std::chrono::steady_clock;

  // The context, the ruler constructor and the dispatcher are not owned and outlive the
  // frame. initialFile: opened by SetupWindow; empty for the default template. started: the
  // process's start, for the first paint's log line.
  QVFrameWindow(IQVContext* context, IRulerConstructor* rulers, IWindowDispatcher* dispatcher,
                std::filesystem::path initialFile, Clock::time_point started);
  ~QVFrameWindow() override;

  // Connects the children to the context, restores the placement and the bars, subscribes to
  // the song's topics and loads the initial file (or the template) with undo off.
  void SetupWindow();
  // Writes the placement and modes to the settings; false when the user cancels saving the
  // changed song or asking failed (the frame stays open). Never throws.
  [[nodiscard]] bool CanClose();
  // Closes the window without the save question: the program is being ended from outside and
  // an edited song has been kept elsewhere.
  void CloseWithoutAsking();
  // Lays the children out in the client area.
  void LayoutChildren();
  // Sets the caption for a reason: "load", "new", "save" or "edit".
  void UpdateCaption(const std::string& reason);

  [[nodiscard]] PageWindow& GetPageWindow() { return *pageWindow_; }
  [[nodiscard]] io::FileHandler& GetFileHandler() { return *fileHandler_; }
  // The child window of each bar, the work window and the status line.
  [[nodiscard]] wxWindow* GetToolBarWindow() const;
  [[nodiscard]] wxWindow* GetPlayerBarWindow() const;
  [[nodiscard]] wxWindow* GetRulerWindow() const;
  [[nodiscard]] WorkWindow* GetWorkWindow() const { return workWindow_; }
  [[nodiscard]] wxWindow* GetStatusWindow() const;
  [[nodiscard]] gui::IconWindow& GetIconWindow() { return *toolBar_; }
  [[nodiscard]] gui::PlayWindow& GetPlayWindow() { return *playerBar_; }
  [[nodiscard]] gui::RulerWindow& GetRuler() { return *ruler_; }
  [[nodiscard]] gui::StatusWindow& GetStatusLine() { return *statusWindow_; }

  // IQVBaseWindow
  void PostCommand(int command) override;
  bool ShowWarning(const std::string& text, CanDisableWarning choice, const WarningGetter& isOn,
                   const WarningSetter& setOn) override;

  // Remote commands from parser run here until the frame goes; stopListener then stops and
  // joins the listener first. After SetupWindow.
  void ListenToRemote(RemoteMessageParser& parser, std::function<void()> stopListener);

  // The menus, keys and command routing; null before SetupWindow.
  [[nodiscard]] gui::FrameCommandLayer* GetCommandLayer() { return commands_.get(); }
  [[nodiscard]] gui::ClipboardCommandLayer* GetClipboardLayer() { return clipboard_.get(); }

 private:
  void ConnectChildWindows();
  [[nodiscard]] UserActionRunner ActionRunner();
  void SaveWindowSettings();
  void AttachPalettes();
  void RestorePlacement();
  void RestoreBars();
  void Subscribe();
  void LoadInitialSong();
  // Once, when "configure.mididevices" asks for it: the default devices and a note to the user.
  void ConfigureMidiDevices();
  void OnSize(wxSizeEvent& event);
  void OnClose(wxCloseEvent& event);
  // Stops the player and the page's input and destroys the window.
  void FinishClosing();
  void OnDropFiles(wxDropFilesEvent& event);
  void SuppressDisplayUpdates(bool suppress);
  void SetIconFromSupportFolder();
  // Logs the time from the process's start once the page window has painted its first page.
  void OnIdle(wxIdleEvent& event);

  IQVContext* context_;
  INotifier* notifier_ = nullptr;
  std::filesystem::path initialFile_;
  gui::IconWindow* toolBar_;
  gui::StatusWindow* statusWindow_;
  gui::PlayWindow* playerBar_;
  gui::RulerWindow* ruler_ = nullptr;
  WorkWindow* workWindow_;
  PageWindow* pageWindow_;
  Clock::time_point started_;
  std::unique_ptr<ui::FileCommandWindow> fileWindow_;
  std::unique_ptr<io::FileHandler> fileHandler_;
  std::unique_ptr<gui::FrameRemoteControl> remoteControl_;
  std::unique_ptr<gui::FrameCommandLayer> commands_;
  std::unique_ptr<gui::FrameObjectEditors> objectEditors_;
  std::unique_ptr<VisibilityPaletteFrame> paletteFrame_;
  std::unique_ptr<gui::SettingsCommandLayer> settings_;
  std::unique_ptr<gui::ClipboardCommandLayer> clipboard_;
  std::vector<boost::signals2::scoped_connection> connections_;
};

}  // namespace qv
