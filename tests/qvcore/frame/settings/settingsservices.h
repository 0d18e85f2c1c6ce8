#pragma once
// What the settings and navigation commands are made with in tests: the fakes by address.

#include <functional>
#include <vector>

#include "fakepageview.h"
#include "qvcore/frame/recordingmessagebox.h"
#include "qvcore/frame/settingsnavigationcommands.h"
#include "scripteddialogs.h"

namespace qv::test {

struct SettingsFakes {
  FakePageView view;
  ScriptedDialogs dialogs;
  RecordingMessageBox messageBox;
  std::vector<int> postedToOrnaments;
  int recentFileRefreshes = 0;

  SettingsNavigationServices Services(IQVContext& context, INotifier& notifier) {
    return {&context,
            &notifier,
            &view,
            &messageBox,
            nullptr,
            &dialogs,
            &dialogs,
            &dialogs,
            &dialogs,
            &dialogs,
            [this](int command) { postedToOrnaments.push_back(command); },
            [this] { ++recentFileRefreshes; }};
  }
};

}  // namespace qv::test
