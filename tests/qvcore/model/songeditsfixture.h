#pragma once
// A real song with two tracks and two staves (each opened by a clef and a key signature),
// notes that record what the whole-song edits ask of them, the fake connectors of the
// music-object tests and helpers to select objects and read the undo history.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "musicobjectfixture.h"
#include "qvcore/context/statefactory.h"
#include "qvcore/display/displayobject.h"
#include "qvcore/foundation/config.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/quantisesettings.h"
#include "qvcore/model/song.h"
#include "qvcore/notes/connectorfactory.h"
#include "qvcore/notes/note.h"
#include "qvcore/records/recordpatch.h"
#include "qvcore/symbols/keysig.h"
#include "support/fakecontext.h"
#include "support/fakedisplaylist.h"
#include "support/recordingnotifier.h"

namespace qv::test {

// A display object that tells which model object made it through its tick.
class TickDisplayable final : public DisplayObject {
 public:
  explicit TickDisplayable(int tick)
      : DisplayObject({}, {}, nullptr, DisplayObjectType::Stave, nullptr, tick) {}
};

// A note that records its quantise calls and draws one display object.
class EditNote : public TestNote {
 public:
  using TestNote::TestNote;
  std::shared_ptr<IUndoable> Clone() const override { return std::make_shared<EditNote>(*this); }
  void BuildUndoObject() override { RecordUndoSnapshot(Clone()); }
  void Quantise(const QuantiseSettings& settings, int passOn) override {
    quantiseCalls.push_back({settings.grid, settings.quantisePositions, settings.durationMode});
    lastPassOn = passOn;
  }
  std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType) override {
    return {std::make_shared<TickDisplayable>(GetTick())};
  }
  void EditSelectedPitch(const records::EditSelectedArgs&) override { ++pitchEdits; }
  Tick GetEndTick() const override { return GetTick() + duration; }
  bool CanBeam() const override { return beamable; }
  bool IsAttachable() const override { return attachable; }

  std::vector<QuantiseSettings> quantiseCalls;
  int lastPassOn = 0;
  int pitchEdits = 0;
  bool beamable = true;
  bool attachable = true;
};

// Where a region edit starts, as the commands take it: the insertion marker of the song's
// context.
inline Tick MarkerTick(const ISong& song) {
  return song.GetContext()->GetEditState().markerPosition.tick;
}

class SongEditsTest : public ::testing::Test {
 protected:
  SongEditsTest() : config(nullptr), undoManager(&context), strings(&messageBox) {
    context.notifier = &notifier;
    context.undoManager = &undoManager;
    context.displayList = &displayList;
    context.stateFactory = &stateFactory;
    context.resourceStrings = &strings;
    context.recordPatchMap = &patchMap;
    song = MakeSong(&context, &notifier, &undoManager, config, 240);
    context.song = song;
    tracks = {AddTrack("Piano"), AddTrack("Bass")};
    staves = {AddStave("Upper", 0), AddStave("Lower", 1)};
    for (const auto& stave : staves) AddKeySig(stave, 0, 8);
    ConnectorFactory::Install(std::make_shared<FakeConnectorFactory>());
    undoManager.GetUndo().ClearUndo();
  }
  ~SongEditsTest() override {
    song->GetSelectList().Reset();
    context.song.reset();
    ConnectorFactory::Install(nullptr);
  }

  std::shared_ptr<Track> AddTrack(const std::string& name) {
    auto track = MakeTrack(&context, song, &notifier, &undoManager, name, 0, 0, "", kOpaqueBlack,
                           0x90, 100, ObjectAttributes{}, 0);
    song->AddToList(track);
    return track;
  }
  std::shared_ptr<Stave> AddStave(const std::string& name, int number) {
    auto stave = std::make_shared<Stave>(&context, song, &notifier, &undoManager, 0, 4, 4, name,
                                         false, false, 0, number, true, true, false, false);
    song->AddToList(stave);
    return stave;
  }
  std::shared_ptr<KeySig> AddKeySig(const std::shared_ptr<Stave>& stave, Tick tick, int key) {
    KeySigDetails details{key, 0};
    auto keySig =
        std::make_shared<KeySig>(&context, song, &notifier, &undoManager, stave, tick, details, 0);
    song->AddToList(keySig);
    return keySig;
  }
  // A recording note on a track and stave (indexes), entered into the song.
  std::shared_ptr<EditNote> AddNote(Tick tick, int pitch = 35, Tick duration = 120, int track = 0,
                                    int stave = 0, int accidental = 1) {
    auto note = std::make_shared<EditNote>(&context, song, &notifier, &undoManager, tracks[track],
                                           staves[stave], tick, pitch, duration, accidental);
    song->AddToList(note);
    return note;
  }
  // A real note with a patch and aftertouch points.
  std::shared_ptr<Note> AddRealNote(Tick tick, std::uint16_t patch, int afterTouches = 0,
                                    int stave = 0, int pitch = 35, int track = 0) {
    NoteFields fields;
    fields.track = tracks[track];
    fields.stave = staves[stave];
    fields.tick = tick;
    fields.pitch = pitch;
    fields.duration = 120;
    fields.patch = patch;
    for (int i = 0; i < afterTouches; ++i) {
      fields.afterTouches.emplace_back(tick + i, 64);
    }
    auto note = MakeNote(&context, song, &notifier, &undoManager, std::move(fields));
    song->AddToList(note);
    return note;
  }
  template <typename... Objects>
  void Select(const Objects&... objects) {
    (song->GetSelectList().Add(objects), ...);
  }
  // The names of the operations opened since the fixture was made.
  std::vector<std::string> Operations() const {
    std::vector<std::string> names;
    for (const auto& [topic, value] : notifier.topics) {
      if (topic == "StartNewOperation") names.push_back(value);
    }
    return names;
  }
  static std::vector<Tick> Ticks(const std::vector<std::shared_ptr<EditNote>>& notes) {
    std::vector<Tick> ticks;
    for (const auto& note : notes) ticks.push_back(note->GetTick());
    return ticks;
  }
  // Identity, not order key: a moved object may take a deleted one's key.
  bool InNoteList(const std::shared_ptr<IPersistable>& object) const {
    return std::ranges::any_of(song->GetNoteList(),
                               [&](const auto& entry) { return entry.second == object; });
  }
  int NoteListCount() const { return static_cast<int>(song->GetNoteList().size()); }

  class NoMessageBox final : public IMessageBox {
   public:
    int Show(IQVBaseWindow*, const std::string& text, const std::string&, std::uint32_t) override {
      questions.push_back(text);
      return answer;
    }
    std::vector<std::string> questions;
    int answer = 7;
  };

  FakeContext context;
  RecordingNotifier notifier;
  FakeDisplayList displayList;
  StateFactory stateFactory;
  NoMessageBox messageBox;
  Config config;
  UndoManager undoManager;
  ResourceStrings strings;
  RecordPatchMap patchMap;
  std::shared_ptr<Song> song;
  std::vector<std::shared_ptr<Track>> tracks;
  std::vector<std::shared_ptr<Stave>> staves;
};

}  // namespace qv::test
