#pragma once
// A song with one editable track and stave, a recording notifier, a real undo manager and
// control flags, for the tests of notes and the note builder.

#include <gtest/gtest.h>

#include <memory>

#include "qvcore/foundation/config.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/track.h"
#include "qvcore/model/undomanager.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/symbols/stavecreation.h"
#include "support/fakecontext.h"
#include "support/fakesong.h"
#include "support/recordingnotifier.h"
#include "support/writtensong.h"

namespace qv::test {

class NoteFixture : public ::testing::Test {
 protected:
  NoteFixture() {
    flags.doNotSaveConfig = true;
    context.controlFlags = &flags;
    context.notifier = &notifier;
    context.undoManager = &undo;
    song = FakeSong::Make(&context, &notifier, &undo);
    context.song = song;
    track = NewTrack("Piano", 1, 0);
    stave = NewStave("Treble", 0, 0);
  }

  std::shared_ptr<Track> NewTrack(const std::string& name, std::int32_t channel,
                                  std::int32_t patch) {
    return MakeTrack(&context, song, &notifier, &undo, name, channel, patch, "", 0, 0, 100, {}, 0);
  }

  std::shared_ptr<Stave> NewStave(const std::string& name, std::int32_t clef, std::int32_t number) {
    return std::get<0>(MakeStave(&context, song, &notifier, &undo, clef, 2, 2, name, false, false,
                                 0, number, true, true, false, false));
  }

  // A note filed in the song, so that it has an id and takes undo snapshots.
  std::shared_ptr<Note> AddNote(Tick tick, int pitch, Tick duration, std::uint16_t velocity) {
    return AddNoteOf(context, song, NoteFieldsOf(track, stave, tick, pitch, duration, velocity));
  }

  RecordingNotifier notifier;
  FakeContext context;
  UndoManager undo{&context};
  Config config{&notifier};
  ControlFlags flags{&context, &config, &bl::KeySigUtils::KeySigIndexFromName};
  std::shared_ptr<FakeSong> song;
  std::shared_ptr<Track> track;
  std::shared_ptr<Stave> stave;
};

}  // namespace qv::test
