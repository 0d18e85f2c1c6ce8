#pragma once
// The smallest concrete music object, for tests of lists, selection and undo: a tick, a pitch,
// an object type, an optional stave and one value of its own that snapshots and restores.

#include <memory>
#include <string>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/musicobjectimpl.h"

namespace qv::test {

class TestMusicObject final : public MusicObjectImpl {
 public:
  struct Args {
    Tick tick = 0;
    int pitch = 0;
    ObjectType type = ObjectType::Note;
    std::shared_ptr<Stave> stave;
    int listType = 1;
    std::weak_ptr<ISong> song;  // snapshots are taken only while the song lives
  };

  // Unbound to any song; pass the context's notifier and undo manager.
  static std::shared_ptr<TestMusicObject> Make(IQVContext* context, INotifier* notifier,
                                               IUndoManager* undoManager, const Args& args);

  TestMusicObject(IQVContext* context, INotifier* notifier, IUndoManager* undoManager,
                  const Args& args);
  TestMusicObject(const TestMusicObject& other) = default;

  [[nodiscard]] int GetListType() const override { return listType_; }
  [[nodiscard]] int GetObjectClass() const override { return 299; }
  [[nodiscard]] std::string GetClassName() const override { return "test"; }
  [[nodiscard]] std::string GetTypeName() const override { return "Test"; }
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
  void BuildUndoObject() override;
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;
  void CopyFrom(const IPersistable& source) override;

  [[nodiscard]] int GetValue() const { return value_; }
  // Snapshots once per operation, then stores the value.
  void SetValue(int value);

  int disconnects = 0;
  void Disconnect() override { ++disconnects; }

 private:
  int listType_;
  int value_ = 0;
};

}  // namespace qv::test
