#pragma once
// The end-of-song marker in the globals list. Its flags say whether it is passed over, ends a
// part or ends the song, and whether the system it closes is justified.

#include <memory>

#include "qvcore/model/musicobjectimpl.h"

namespace qv {

class EndOfSong : public MusicObjectImpl {
 public:
  // Ends the song and justifies its system.
  EndOfSong(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
            IUndoManager* undoManager, Tick tick);
  EndOfSong(const EndOfSong& other) = default;

  [[nodiscard]] int GetListType() const override;
  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  void BuildUndoObject() override;
  [[nodiscard]] bool AffectsLayout() const override;
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;
  void CopyFrom(const IPersistable& source) override;

  // Each follows the setter pattern: unchanged values do nothing; a change is recorded for
  // undo and announced.
  void SetIgnore(bool value);
  void SetTreatAsPart(bool value);
  void SetTreatAsEnd(bool value);
  void SetJustify(bool value);

  [[nodiscard]] bool IsIgnore() const { return ignore; }
  [[nodiscard]] bool IsTreatAsPart() const { return treatAsPart; }
  // Only markers with this set give the song its end tick.
  [[nodiscard]] bool IsTreatAsEnd() const { return treatAsEnd; }
  [[nodiscard]] bool IsJustify() const { return justify; }

 private:
  void SetFlag(bool& flag, bool value);

  bool ignore = false;
  bool treatAsPart = false;
  bool treatAsEnd = true;
  bool justify = true;
};

}  // namespace qv
