/*
 * Builds a small real song around stub objects, so that the shared behaviour of music objects can
 * be driven without real notes, curves or beams. The constructor wires the notifier and undo
 * manager into the context before it makes the song, then adds the tracks and staves that AddNote
 * picks by index, and installs a factory that hands out the fake connectors. Announcements from
 * the notifier collect in one vector, which StartOperation clears, so tests arrange first, start
 * an operation and count from there. The installed factory is static state shared beyond one test,
 * so the destructor takes it out again.
 */
#pragma once
// A song with two tracks and two staves, a test note class and fake connectors, for the tests
// of the music-object base. The context answers only what the base asks of it.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "notifier/notifier.h"
#include "qvcore/foundation/config.h"
#include "qvcore/model/ibeam.h"
#include "qvcore/model/islur.h"
#include "qvcore/model/ituplet.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/song.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/model/undomanager.h"
#include "qvcore/notes/connectorfactory.h"
#include "qvcore/services/iqvcontext.h"
#include "support/fakecontext.h"

namespace qv::test {

// The base reads a line gap of 20.
class BaseContext : public FakeContext {
 public:
  BaseContext() { lineGap = 20; }
};

// A note as far as the base needs one: a duration, a snapshot and a restore.
class TestNote : public MusicObjectImpl {
 public:
  // The 15 is the object type, which the property list writes as "Note"; the default accidental of
  // 1 is written as "None".
  TestNote(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
           IUndoManager* undoManager, std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
           Tick tick, int pitch, Tick duration, int accidental = 1)
      : MusicObjectImpl(context, std::move(song), notifier, undoManager, std::move(track),
                        std::move(stave), tick, pitch, 15,
                        ObjectAttributes{.accidental = accidental}, 0, kNormalNote, 0, 0, 0,
                        Links{}, false),
        duration(duration) {}

  int GetObjectClass() const override { return 299; }
  std::string GetClassName() const override { return "Note"; }
  std::string GetTypeName() const override { return "Note"; }
  // Copy construction carries duration and orientation along and keeps the id, so a snapshot still
  // counts as the same object.
  std::shared_ptr<IUndoable> Clone() const override { return std::make_shared<TestNote>(*this); }
  void BuildUndoObject() override { RecordUndoSnapshot(Clone()); }
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override {
    // The reference cast throws std::bad_cast on a snapshot of a foreign type. Nothing in this
    // class copies duration or orientation back, so an undo leaves those two fields as they are.
    CopyFrom(dynamic_cast<const IPersistable&>(*snapshot));
  }
  Tick GetDuration() const override { return duration; }
  bool IsAttachable() const override { return true; }
  bool CanBeam() const override { return true; }
  int GetOrientation() const override { return orientation; }

  Tick duration;
  int orientation = 1;
};

// A tie, slur or tuplet that only remembers its ends.
template <typename Base>
class FakeCurve : public Base {
 public:
  // Tick and pitch are fixed at -1, because a connector has no place of its own. The object type
  // comes from the factory, and attributes are passed on for tuplets alone.
  FakeCurve(const ConnectorOwner& owner, std::shared_ptr<ITieable> start,
            std::shared_ptr<ITieable> end, CurveShape shape, int objectType,
            ObjectAttributes attributes = {})
      : Base(owner.context, owner.song, owner.notifier, owner.undoManager, owner.track, owner.stave,
             -1, -1, objectType, attributes, 0, 0, 0, 0, 0, Links{}, false),
        from(start),
        to(end),
        shape(shape) {}

  int GetListType() const override { return 2; }
  // Ties, slurs and tuplets all give the same class number and names here. Tell them apart by C++
  // type or by object type instead.
  int GetObjectClass() const override { return 338; }
  std::string GetClassName() const override { return "Tie"; }
  std::string GetTypeName() const override { return "Tie"; }
  std::shared_ptr<IUndoable> Clone() const override {
    // With ITuplet as base this template stays abstract, and make_shared on an abstract class
    // would not compile. The constexpr test discards that branch, so the template can still be
    // instantiated as a base class.
    if constexpr (std::is_abstract_v<FakeCurve>) {
      return nullptr;  // the derived fake clones itself
    } else {
      return std::make_shared<FakeCurve>(*this);
    }
  }
  void BuildUndoObject() override { this->RecordUndoSnapshot(Clone()); }
  std::shared_ptr<ITieable> GetTieFrom() const override { return from.lock(); }
  std::shared_ptr<ITieable> GetTieTo() const override { return to.lock(); }
  void SetTieFrom(std::shared_ptr<ITieable> object) override { from = object; }
  void SetTieTo(std::shared_ptr<ITieable> object) override { to = object; }
  void SetOrientation(int orientation) override { shape.orientation = orientation; }
  int GetOrientation() const override { return shape.orientation; }

  // Both ends are weak, so a curve does not keep its notes alive, and the getters return null once
  // a note is gone.
  std::weak_ptr<ITieable> from;
  std::weak_ptr<ITieable> to;
  CurveShape shape;
};

// Supplies the number and span methods that FakeCurve leaves open, which makes the class concrete.
// It needs its own Clone as well, since the inherited one returns null for this base and a
// snapshot would be empty.
class FakeTuplet : public FakeCurve<ITuplet> {
 public:
  using FakeCurve<ITuplet>::FakeCurve;
  int GetNumberToShow() const override { return numberToShow; }
  void SetNumberToShow(int number) override { numberToShow = number; }
  std::optional<int> GetSpan() const override { return std::nullopt; }
  std::shared_ptr<IUndoable> Clone() const override { return std::make_shared<FakeTuplet>(*this); }
  int numberToShow = 3;
};

// Remembers its notes weakly in the order they were added, without checking for duplicates, and
// counts the requests for automatic beaming instead of carrying them out.
class FakeBeam : public IBeam {
 public:
  explicit FakeBeam(const ConnectorOwner& owner)
      : IBeam(owner.context, owner.song, owner.notifier, owner.undoManager, owner.track,
              owner.stave, -1, -1, 9, ObjectAttributes{}, 0, 0, 0, 0, 0, Links{}, false) {}

  int GetListType() const override { return 2; }
  int GetObjectClass() const override { return 262; }
  std::string GetClassName() const override { return "Beam"; }
  std::string GetTypeName() const override { return "Beam"; }
  std::shared_ptr<IUndoable> Clone() const override { return std::make_shared<FakeBeam>(*this); }
  void BuildUndoObject() override { RecordUndoSnapshot(Clone()); }
  void AddNote(std::shared_ptr<ITieable> note) override { notes.push_back(note); }
  // Hands the living notes over to another beam and ends up empty. The target must not be this
  // beam: its AddNote would grow the very list the loop is walking, and the final clear would drop
  // the notes again.
  void AttachToNotes(std::shared_ptr<IBeam> target) override {
    for (const auto& weak : notes) {
      // The comma joins both calls under the one condition, so a note that no longer exists is
      // neither given the new beam nor added to it.
      if (auto note = weak.lock()) note->SetBeam(target), target->AddNote(note);
    }
    notes.clear();
  }
  void AutoBeam() override { ++autoBeamCount; }
  // Looks at the front entry alone: the result is null for an empty beam, and also when the first
  // note has expired while later ones still live.
  std::shared_ptr<ITieable> GetFirstNote() const override {
    return notes.empty() ? nullptr : notes.front().lock();
  }
  void SetOrientation(int) override {}

  std::vector<std::weak_ptr<ITieable>> notes;
  int autoBeamCount = 0;
};

// Makes the fakes in place of real connectors, with object type 7 for ties, 8 for slurs and 22 for
// tuplets. The unnamed integer arguments are ignored, so tests cannot observe them through these
// objects.
class FakeConnectorFactory : public IConnectorFactory {
 public:
  std::shared_ptr<IBeam> MakeBeam(const ConnectorOwner& owner, int, int, int) override {
    return std::make_shared<FakeBeam>(owner);
  }
  std::shared_ptr<ITie> MakeTie(const ConnectorOwner& owner, std::shared_ptr<ITieable> start,
                                std::shared_ptr<ITieable> end, CurveShape shape) override {
    return std::make_shared<FakeCurve<ITie>>(owner, start, end, shape, 7);
  }
  std::shared_ptr<ISlur> MakeSlur(const ConnectorOwner& owner, std::shared_ptr<ITieable> start,
                                  std::shared_ptr<ITieable> end, CurveShape shape) override {
    return std::make_shared<FakeCurve<ISlur>>(owner, start, end, shape, 8);
  }
  std::shared_ptr<ITuplet> MakeTuplet(const ConnectorOwner& owner, std::shared_ptr<ITieable> start,
                                      std::shared_ptr<ITieable> end, ObjectAttributes attributes,
                                      CurveShape shape, int) override {
    return std::make_shared<FakeTuplet>(owner, start, end, shape, 22, attributes);
  }
};

class MusicObjectTest : public ::testing::Test {
 protected:
  MusicObjectTest() : config(&notifier), undoManager(&context) {
    // The song and the objects below receive this context, so its pointers are filled in before
    // the first of them is made.
    context.notifier = &notifier;
    context.undoManager = &undoManager;
    song = MakeSong(&context, &notifier, &undoManager, config, 240);
    context.song = song;
    // Elements of a braced list are evaluated left to right, so index 0 is "Piano" both here and
    // in the song's own track list.
    tracks = {MakeTrack("Piano"), MakeTrack("Bass")};
    staves = {MakeStave("Upper", 0), MakeStave("Lower", 1)};
    ConnectorFactory::Install(std::make_shared<FakeConnectorFactory>());
    // Subscribing comes last, so nothing announced while the song, tracks and staves are built is
    // recorded.
    subscription = notifier.Subscribe([this](ActionType action, const IPersistable* object) {
      announcements.push_back({action, object});
    });
  }
  ~MusicObjectTest() override {
    // A plain signals2 connection does not disconnect when it is destroyed. Cutting it first keeps
    // the callback from writing to the vector during tear-down.
    subscription.disconnect();
    // The context is destroyed after the undo manager, whose address the song holds. Dropping this
    // reference early keeps the context from prolonging the song's life past it.
    context.song.reset();
    ConnectorFactory::Install(nullptr);
  }

  std::shared_ptr<Track> MakeTrack(const std::string& name) {
    auto track = std::make_shared<Track>(&context, song, &notifier, &undoManager, name, 0, 0, "",
                                         0xff000000, 0x90, 100, ObjectAttributes{}, 0);
    // Goes straight into the song's track list rather than through AddToList, which the fixture
    // uses for notes.
    song->GetTracks().push_back(track);
    return track;
  }
  std::shared_ptr<Stave> MakeStave(const std::string& name, int number) {
    auto stave = std::make_shared<Stave>(&context, song, &notifier, &undoManager, 0, 2, 2, name,
                                         false, false, 0, number, true, true, false, false);
    song->GetStaves().push_back(stave);
    return stave;
  }
  // A note on the first track and stave, entered into the song.
  std::shared_ptr<TestNote> AddNote(Tick tick, int pitch, Tick duration = 240, int track = 0,
                                    int stave = 0, int accidental = 1) {
    // The indexes are not checked: the fixture fills both vectors with two entries, so 0 and 1 are
    // the valid values.
    auto note = std::make_shared<TestNote>(&context, song, &notifier, &undoManager, tracks[track],
                                           staves[stave], tick, pitch, duration, accidental);
    song->AddToList(note);
    return note;
  }
  void StartOperation() {
    song->StartNewOperation("test", kUndoableOperation);
    // Cleared after the operation has started, so whatever its start announces is not counted
    // either. The undo count is not reset, which is why tests read it afterwards and compare with
    // that number.
    announcements.clear();
  }
  // Identity, not order key: connectors all share the key of tick -1.
  static bool InList(const OrderedObjectList& list, const std::shared_ptr<IPersistable>& object) {
    for (const auto& [key, entry] : list) {
      if (entry == object) return true;
    }
    return false;
  }
  std::uint64_t UndoCount() const { return undoManager.GetUndo().UndoCount(); }
  int ChangedCount(const IPersistable* object) const {
    int count = 0;
    for (const auto& [action, target] : announcements) {
      // The comparison adds 0 or 1. Objects are matched by address, so an announcement about a
      // copy with the same id would not count.
      count += action == ActionType::Changed && target == object;
    }
    return count;
  }

  // Members are destroyed in reverse order, so the notifier and context must stay above the
  // config, undo manager and song that were given their addresses.
  Notifier notifier;
  BaseContext context;
  Config config;
  UndoManager undoManager;
  std::shared_ptr<Song> song;
  std::vector<std::shared_ptr<Track>> tracks;
  std::vector<std::shared_ptr<Stave>> staves;
  std::vector<std::pair<ActionType, const IPersistable*>> announcements;
  boost::signals2::connection subscription;
};

}  // namespace qv::test
