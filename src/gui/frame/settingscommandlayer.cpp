#include "gui/frame/settingscommandlayer.h"

namespace qv::gui {

SettingsCommandLayer::SettingsCommandLayer(gsl::not_null<wxWindow*> frame,
                                           gsl::not_null<IQVContext*> context,
                                           gsl::not_null<PageWindow*> pageWindow)
    : view_(pageWindow),
      dialogs_(frame),
      commands_({context, &view_, &dialogs_, {}}) {}

}  // namespace qv::gui
