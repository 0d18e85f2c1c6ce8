#pragma once
// A song of one track ("Piano") and one stave ("Upper") on the test fakes, wired as the benches
// of the model need it: notifier, context, display list, state, configuration and undo; or, in
// its place, the chromatic song: a MIDI file of quavers on four tracks (QuaverFile) as imported.

#include <cstdint>
#include <memory>

#include "qvcore/context/statefactory.h"
#include "qvcore/foundation/config.h"
#include "qvcore/io/midifilereader.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/song.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/model/undomanager.h"
#include "support/fakecontext.h"
#include "support/fakedisplaylist.h"
#include "support/generatedmidi.h"
#include "support/recordingnotifier.h"

struct BenchSong {
  explicit BenchSong(qv::Tick crotchet) {
    context.notifier = &notifier;
    context.undoManager = &undoManager;
    context.displayList = &displayList;
    context.stateFactory = &stateFactory;
    context.config = std::make_shared<qv::Config>(&notifier);
    context.lineGap = 10;
    song = qv::MakeSong(&context, &notifier, &undoManager, config, crotchet);
    context.song = song;
    track = qv::MakeTrack(&context, song, &notifier, &undoManager, "Piano", 0, 0, "",
                          qv::kOpaqueBlack, 0x90, 100, qv::ObjectAttributes{}, 0);
    song->AddToList(track);
    stave = std::make_shared<qv::Stave>(&context, song, &notifier, &undoManager, 0, 4, 4, "Upper",
                                        false, false, 0, 0, true, true, false, false);
    song->AddToList(stave);
  }
  BenchSong(const BenchSong&) = delete;
  BenchSong& operator=(const BenchSong&) = delete;
  ~BenchSong() { song->GetSelectList().Reset(); }

  // A song read from a MIDI file of `count` quavers on four tracks, on this context.
  std::shared_ptr<qv::Song> ReadQuavers(std::int64_t count) {
    qv::MidiFileReader reader(&context, "Quavermint Solo");
    auto read = reader.LoadBytes(
        qv::test::QuaverFile(static_cast<int>(count)), "quavers.mid",
        [this] {
          return qv::MakeSong(&context, &notifier, &undoManager, config,
                              song->GetCrotchetDuration());
        },
        0, nullptr);
    return std::dynamic_pointer_cast<qv::Song>(read.song);
  }

  // The chromatic song in place of the plain one.
  void UseQuavers(std::int64_t count) {
    song = ReadQuavers(count);
    context.song = song;
  }

  qv::test::RecordingNotifier notifier;
  qv::test::FakeContext context;
  qv::test::FakeDisplayList displayList;
  qv::StateFactory stateFactory;
  qv::Config config{nullptr};
  qv::UndoManager undoManager{&context};
  std::shared_ptr<qv::Song> song;
  std::shared_ptr<qv::Track> track;
  std::shared_ptr<qv::Stave> stave;
};
