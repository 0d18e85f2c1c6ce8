#pragma once
// The fixture the command layer's tests share: the model fixture's context, song and undo
// manager, with a real configuration and control flags, a fake frame host and player bar, a
// recording message box and a queue standing in for the window thread.

#include <memory>

#include "fakeframehost.h"
#include "fakeplaywindowmodel.h"
#include "qvcore/foundation/config.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/frame/framecommands.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/modelfixture.h"
#include "recordingmessagebox.h"
#include "support/queuedispatcher.h"

namespace qv::test {

class FrameFixture : public ModelFixture {
 protected:
  FrameFixture() {
    context.config = config;
    context.controlFlags = &flags;
    host.playModel = &playModel;
  }

  FrameServices Services() {
    return {&context,
            &notifier,
            &host,
            &messageBox,
            &dispatcher,
            nullptr,
            "/no/such/folder",
            [this] { return currentToolId; },
            {}};
  }
  // Selects the object as the user would.
  void Select(const std::shared_ptr<TestMusicObject>& object) { song->GetSelectList().Add(object); }

  std::shared_ptr<Config> config = std::make_shared<Config>(nullptr);
  ControlFlags flags{&context, config.get(), [](const std::string&) { return 8; }};
  FakeFrameHost host;
  FakePlayWindowModel playModel;
  RecordingMessageBox messageBox;
  QueueDispatcher dispatcher;
  int currentToolId = 1;
};

}  // namespace qv::test
