#pragma once
// The fixture the list, undo and selection tests share: a fake context with a recording
// notifier, a real undo manager, a fake song and a maker of test objects.

#include <gtest/gtest.h>

#include "qvcore/model/iundo.h"
#include "qvcore/model/undomanager.h"
#include "support/fakecontext.h"
#include "support/fakedisplaylist.h"
#include "support/fakesong.h"
#include "support/recordingnotifier.h"
#include "support/testmusicobject.h"

namespace qv::test {

class ModelFixture : public ::testing::Test {
 protected:
  ModelFixture() {
    context.notifier = &notifier;
    context.undoManager = &undoManager;
    context.displayList = &displayList;
    song = FakeSong::Make(&context, &notifier, &undoManager);
    context.song = song;
  }

  std::shared_ptr<TestMusicObject> Object(Tick tick, int pitch, ObjectType type = ObjectType::Note,
                                          std::shared_ptr<Stave> stave = nullptr) {
    return TestMusicObject::Make(&context, &notifier, &undoManager,
                                 {tick, pitch, type, std::move(stave), 1, song});
  }
  IUndo& Engine() { return undoManager.GetUndo(); }

  RecordingNotifier notifier;
  FakeContext context;
  FakeDisplayList displayList;
  UndoManager undoManager{&context};
  std::shared_ptr<FakeSong> song;
};

}  // namespace qv::test
