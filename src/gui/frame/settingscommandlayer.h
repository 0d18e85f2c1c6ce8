#pragma once
// The frame's settings, information, note-entry and navigation commands with what they need
// of the windows: the page window as a page view and the dialogs.
//
//   settings_ = std::make_unique<gui::SettingsCommandLayer>(this, context_, pageWindow_);
//   settings_->Register(commands_->GetCommands().GetRouter());

#include <gsl/pointers>

#include "gui/frame/pagewindowview.h"
#include "gui/frame/settingsdialogs.h"
#include "qvcore/frame/settingsnavigationcommands.h"

class wxWindow;

namespace qv {
class CommandRouter;
class IQVContext;
}  // namespace qv

namespace qv::gui {

class SettingsCommandLayer {
 public:
  // Nothing is owned; the frame, the context and the page window outlive the layer.
  SettingsCommandLayer(gsl::not_null<wxWindow*> frame, gsl::not_null<IQVContext*> context,
                       gsl::not_null<PageWindow*> pageWindow);

  void Register(CommandRouter& router) { commands_.Register(router); }

 private:
  PageWindowView view_;
  SettingsDialogs dialogs_;
  SettingsNavigationCommands commands_;
};

}  // namespace qv::gui
