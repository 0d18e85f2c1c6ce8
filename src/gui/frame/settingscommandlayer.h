#pragma once
// The frame's settings, information, note-entry and navigation commands with what they need
// of the windows: the page window as a page view, the dialogs and the message box.
//
//   settings_ = std::make_unique<gui::SettingsCommandLayer>(this, context_, pageWindow_, this,
//                                                           [this] { RefreshRecentFiles(); });
//   settings_->Register(commands_->GetCommands().GetRouter());

#include <functional>
#include <gsl/pointers>

#include "gui/frame/pagewindowview.h"
#include "gui/frame/settingsdialogs.h"
#include "platform/ui/messageboxservice.h"
#include "qvcore/frame/settingsnavigationcommands.h"

class wxWindow;

namespace qv {
class CommandRouter;
class IQVBaseWindow;
class IQVContext;
}  // namespace qv

namespace qv::gui {

class SettingsCommandLayer {
 public:
  // Nothing is owned; the frame, the context (with its notifier) and the page window outlive
  // the layer. owner is the frame as the model sees it.
  SettingsCommandLayer(gsl::not_null<wxWindow*> frame, gsl::not_null<IQVContext*> context,
                       gsl::not_null<PageWindow*> pageWindow, IQVBaseWindow* owner,
                       std::function<void()> refreshRecentFiles);

  void Register(CommandRouter& router) { commands_.Register(router); }

 private:
  PageWindowView view_;
  SettingsDialogs dialogs_;
  ui::MessageBoxService messageBox_;
  SettingsNavigationCommands commands_;
};

}  // namespace qv::gui
