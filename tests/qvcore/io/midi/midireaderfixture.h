#pragma once
// A real song factory over a fake context, a recording notifier, the configuration store and a
// disabled undo manager, as the file commands give the MIDI reader and writer.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "qvcore/foundation/config.h"
#include "qvcore/io/midifilereader.h"
#include "qvcore/model/song.h"
#include "qvcore/model/undomanager.h"
#include "support/fakecontext.h"
#include "support/fakedisplaylist.h"
#include "support/recordingnotifier.h"

namespace qv::test {

class MidiReaderFixture : public ::testing::Test {
 protected:
  MidiReaderFixture()
      : config(std::make_shared<Config>(nullptr)),
        undoManager(&context),
        reader(&context, "Quavermint Solo") {
    context.notifier = &notifier;
    context.undoManager = &undoManager;
    context.displayList = &displayList;
    context.config = config;
    undoManager.Enable(false);
  }

  void LoadConfig(const std::string& toml) {
    std::istringstream in(toml);
    config->Load(in);
  }

  MidiFileReader::SongFactory Factory() {
    return [this] {
      auto song =
          MakeSong(&context, &notifier, &undoManager, *config, context.GetCrotchetDuration());
      context.song = song;
      return std::static_pointer_cast<ISong>(song);
    };
  }

  io::ReadResult Load(std::vector<std::uint8_t> bytes, Tick tick = 0,
                      const Filter* filter = nullptr) {
    return reader.LoadBytes(std::move(bytes), "test.mid", Factory(), tick, filter);
  }

  FakeContext context;
  RecordingNotifier notifier;
  FakeDisplayList displayList;
  std::shared_ptr<Config> config;
  UndoManager undoManager;
  MidiFileReader reader;
};

}  // namespace qv::test
