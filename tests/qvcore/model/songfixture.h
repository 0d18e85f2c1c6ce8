/*
 * Supplies the song tests with a song, the services around it and a minimal note that supports
 * undo. The constructor first connects the services to the context and then builds the song
 * through ResetSong, which a test may call again for another one. The helpers make objects that
 * refer to this song but do not add them, so a test decides when an object enters a list and what
 * gets recorded.
 */
#pragma once
// A real song over a fake context, a recording notifier, the real configuration store and
// undo manager, with helpers to make tracks, staves and simple notes.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "qvcore/foundation/config.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/song.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/model/undomanager.h"
#include "support/fakecontext.h"
#include "support/fakedisplaylist.h"
#include "support/recordingnotifier.h"

namespace qv::test {

// A note-list object with a stave and a track, as far as the song needs one.
class SimpleNote : public MusicObjectImpl {
 public:
  // Takes the track before the stave, whereas MakeNote in the fixture takes the stave first. The
  // remaining arguments are fixed, so notes differ in owner, tick and pitch.
  SimpleNote(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
             IUndoManager* undoManager, std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
             Tick tick, int pitch)
      : MusicObjectImpl(context, std::move(song), notifier, undoManager, std::move(track),
                        std::move(stave), tick, pitch, 15, ObjectAttributes{}, 0, 0, 0, 0, 0,
                        Links{}, false) {}

  int GetObjectClass() const override { return 299; }
  std::string GetClassName() const override { return "Note"; }
  std::string GetTypeName() const override { return "Note"; }
  // A derived class has to override this, or its snapshots would be cut down to a SimpleNote.
  std::shared_ptr<IUndoable> Clone() const override { return std::make_shared<SimpleNote>(*this); }
  void BuildUndoObject() override { RecordUndoSnapshot(Clone()); }
  // The reference cast throws on a snapshot that is no persistable object, before anything is
  // copied.
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override {
    CopyFrom(dynamic_cast<const IPersistable&>(*snapshot));
  }
};

class SongTest : public ::testing::Test {
 protected:
  // The context must know the notifier, undo manager and display list before ResetSong runs,
  // because the song is built on that context.
  SongTest() : config(nullptr), undoManager(&context) {
    context.notifier = &notifier;
    context.undoManager = &undoManager;
    context.displayList = &displayList;
    ResetSong();
  }

  // The records are cleared last, so whatever building the song announces does not show up in a
  // test's events. The undo manager and the configuration are kept.
  void ResetSong() {
    song = MakeSong(&context, &notifier, &undoManager, config, 240);
    context.song = song;
    notifier.ClearRecords();
  }

  // Reads the settings from a string, so no file is needed.
  void LoadConfig(const std::string& toml) {
    std::istringstream in(toml);
    config.Load(in);
  }

  std::shared_ptr<Track> MakeTestTrack(const std::string& name) {
    return MakeTrack(&context, song, &notifier, &undoManager, name, 0, 0, "", kOpaqueBlack, 0, 64,
                     ObjectAttributes{}, 0);
  }

  // The number defaults to 0, so several staves made this way share it until a list renumbers
  // them.
  std::shared_ptr<Stave> MakeTestStave(const std::string& name, int number = 0, int above = 4,
                                       int below = 4) {
    return std::make_shared<Stave>(&context, song, &notifier, &undoManager, 0, above, below, name,
                                   false, false, 0, number, true, true, false, false);
  }

  // Without a stave or track the note simply refers to none.
  std::shared_ptr<SimpleNote> MakeNote(Tick tick, int pitch,
                                       const std::shared_ptr<Stave>& stave = nullptr,
                                       const std::shared_ptr<Track>& track = nullptr) {
    return std::make_shared<SimpleNote>(&context, song, &notifier, &undoManager, track, stave, tick,
                                        pitch);
  }

  // Members are constructed in this order, so the context is complete when the undo manager
  // receives its address.
  FakeContext context;
  RecordingNotifier notifier;
  FakeDisplayList displayList;
  Config config;
  UndoManager undoManager;
  std::shared_ptr<Song> song;
};

}  // namespace qv::test
