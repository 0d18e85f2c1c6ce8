/*
 * Gives a music object one undoable value: a change first records a full copy of the object, and a
 * restore feeds that copy back through CopyFrom.
 */
#include "support/testmusicobject.h"

namespace qv::test {

std::shared_ptr<TestMusicObject> TestMusicObject::Make(IQVContext* context, INotifier* notifier,
                                                       IUndoManager* undoManager,
                                                       const Args& args) {
  return std::make_shared<TestMusicObject>(context, notifier, undoManager, args);
}

TestMusicObject::TestMusicObject(IQVContext* context, INotifier* notifier,
                                 IUndoManager* undoManager, const Args& args)
    : MusicObjectImpl(context, args.song, notifier, undoManager, {}, args.stave, args.tick,
                      args.pitch, static_cast<int>(args.type), ObjectAttributes{}, 0, kNormalNote,
                      0, 0, 0, Links{}, false),
      listType_(args.listType) {}

std::shared_ptr<IUndoable> TestMusicObject::Clone() const {
  return std::make_shared<TestMusicObject>(*this);
}

void TestMusicObject::BuildUndoObject() { RecordUndoSnapshot(Clone()); }

void TestMusicObject::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  // A null snapshot, or one that is not persistable, casts to null and changes nothing.
  if (const auto* source = dynamic_cast<const IPersistable*>(snapshot.get())) {
    CopyFrom(*source);
  }
}

void TestMusicObject::CopyFrom(const IPersistable& source) {
  MusicObjectImpl::CopyFrom(source);
  // Of this class's own fields only the value comes back; listType_ and disconnects keep their
  // current values through a restore.
  if (const auto* other = dynamic_cast<const TestMusicObject*>(&source)) {
    value_ = other->value_;
  }
}

void TestMusicObject::SetValue(int value) {
  // Must precede the store: going from 3 to 5, the copy has to hold the 3.
  BuildUndoObject();
  value_ = value;
}

}  // namespace qv::test
