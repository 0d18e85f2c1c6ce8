/*
 * Binds the settings, information and navigation commands to the window objects they act through.
 * The constructor builds the page view, the dialogs and the message box first, then hands their
 * addresses to the command set, which keeps working on them for as long as the layer lives.
 */
#include "gui/frame/settingscommandlayer.h"

#include <stdexcept>
#include <utility>

#include "qvcore/services/iqvcontext.h"

namespace qv::gui {
namespace {

INotifier& SettingsNotifierOf(IQVContext& context) {
  INotifier* notifier = context.GetNotifier();
  // Checked here because a null notifier could not be reported once it is dereferenced for the
  // reference.
  if (!notifier) throw std::logic_error("the settings commands need the context's notifier");
  return *notifier;
}

}  // namespace

// One dialogs object fills five slots, one for each interface it implements. The command set is
// declared last, so it is built after the members it points to and destroyed before them.
SettingsCommandLayer::SettingsCommandLayer(gsl::not_null<wxWindow*> frame,
                                           gsl::not_null<IQVContext*> context,
                                           gsl::not_null<PageWindow*> pageWindow,
                                           IQVBaseWindow* owner,
                                           std::function<void()> refreshRecentFiles)
    : view_(pageWindow),
      dialogs_(frame),
      messageBox_(frame),
      commands_({context,
                 &SettingsNotifierOf(*context),
                 &view_,
                 &messageBox_,
                 owner,
                 &dialogs_,
                 &dialogs_,
                 &dialogs_,
                 &dialogs_,
                 &dialogs_,
                 {},
                 std::move(refreshRecentFiles)}) {}

}  // namespace qv::gui
