#pragma once
// The end-of-song marker in the globals list: a jump drawn as a final bar line. Its flags say
// whether it is passed over, ends a part or ends the song, and whether the system it closes
// is justified.

#include <memory>

#include "qvcore/events/jumpimpl.h"
#include "qvcore/model/iendofsong.h"
#include "qvcore/records/endofsongargs.h"

namespace qv {

class EndOfSong : public JumpImpl, public IEndOfSong {
 public:
  // Ends the song and justifies its system.
  EndOfSong(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
            IUndoManager* undoManager, Tick tick);
  EndOfSong(const EndOfSong& other) = default;

  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  [[nodiscard]] bool AffectsLayout() const override;
  [[nodiscard]] DisplayObjectType GetJumpDisplayType() const override;
  [[nodiscard]] DisplayObjectType GetJumpExtraDisplayType() const override;
  [[nodiscard]] std::map<std::string, std::string> GetProperties() const override;
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;
  void CopyFrom(const IPersistable& source) override;

  // On the closing bar line of the system that holds the tick before the marker; a marker on
  // the last tick of a system stands on its closing bar line. Never changes the marker.
  [[nodiscard]] std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType device) override;
  // Edits the flags in the end-of-song dialog, as one undo step.
  void LButtonDblClk() override;
  void EditObject(int command) override;

  // Each follows the setter pattern: unchanged values do nothing; a change is recorded for
  // undo and announced.
  void SetIgnore(bool value);
  void SetTreatAsPart(bool value);
  void SetTreatAsEnd(bool value);
  void SetJustify(bool value);

  [[nodiscard]] bool IsIgnore() const { return ignore; }
  [[nodiscard]] bool IsTreatAsPart() const override { return treatAsPart; }
  // Only markers with this set give the song its end tick.
  [[nodiscard]] bool IsTreatAsEnd() const override { return treatAsEnd; }
  [[nodiscard]] bool IsJustify() const override { return justify; }

  // The dialog's arguments from the flags: "Ignore" also when no flag is set.
  [[nodiscard]] records::EndOfSongArgs DialogArgs() const;
  // Sets exactly the chosen flag and the justify flag, in one undo step named
  // "Edit End of Song".
  void ApplyDialogArgs(const records::EndOfSongArgs& args);

 private:
  void SetFlag(bool& flag, bool value);

  bool ignore = false;
  bool treatAsPart = false;
  bool treatAsEnd = true;
  bool justify = true;
};

}  // namespace qv
