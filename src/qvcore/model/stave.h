#pragma once
// One stave of the score: its vertical spacing, how it is bracketed and joined to the stave
// above, its name (shown as its title) and its flags. Lives in the song's stave vector in
// stave-number order; music objects refer to it through their weak stave link.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/records/outputdevicetype.h"

namespace qv {

namespace bracetype {
inline constexpr std::int32_t kCurly = 0;
inline constexpr std::int32_t kSquare = 1;
}  // namespace bracetype

class Stave : public MusicObjectImpl {
 public:
  // The clef type is not stored: the caller makes the stave's clef. A stave made invisible
  // announces itself changed.
  Stave(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
        IUndoManager* undoManager, std::int32_t clefType, std::int32_t spaceAbove,
        std::int32_t spaceBelow, std::string name, bool joinToLast, bool braceToLast,
        std::int32_t braceType, std::int32_t staveNumber, bool visible, bool printable,
        bool clefHidden, bool linesHidden);
  // Every field but saveFlag (false in every copy).
  Stave(const Stave& other);

  // IPersistable
  [[nodiscard]] int GetListType() const override;
  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  // The stave number.
  [[nodiscard]] OrderKey GetOrderKey() const override;
  [[nodiscard]] std::map<std::string, std::string> GetProperties() const override;

  // Music object
  void BuildUndoObject() override;
  // Opens the operation "Move Stave".
  void Start() override;
  [[nodiscard]] geom::Rect<int> GetExtents() const override;
  [[nodiscard]] bool AffectsLayout() const override;
  // Selects every note-list object on this stave.
  void SelectAttached() override;
  // On the lines the Edit Stave dialog; on a title, in a new step "Edit Stave Title", the
  // stave-title dialog.
  void DoubleClick(DisplayObjectType kind) override;

  // IUndoable
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
  // A snapshot with another number moves the stave to that place in the stave vector.
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;
  // The source must be a stave (std::bad_cast otherwise). saveFlag stays.
  void CopyFrom(const IPersistable& source) override;

  // ITieable: the layout makes a stave's display objects.
  [[nodiscard]] std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType device) override;
  void ReDisplay() override;

  // Setters record undo and announce the change when the value differs.
  void SetStaveNumber(std::int32_t number);
  void SetSpaceAbove(std::int32_t space);
  void SetSpaceBelow(std::int32_t space);
  void SetJoinToLast(bool join);
  void SetBraceToLast(bool brace);
  void SetBraceType(std::int32_t type);
  void SetClefHidden(bool hidden);
  void SetLinesHidden(bool hidden);
  void SetName(const std::string& name);
  // Stores the number alone: no undo, no announcement.
  void SetStaveNumberRaw(std::int32_t number) { staveNumber = number; }
  // Kept by the layout while placing staves: no undo, no announcement.
  void SetScreenOffset(std::int32_t offset);

  [[nodiscard]] std::int32_t GetStaveNumber() const { return staveNumber; }
  // Free space above and below, in line gaps.
  [[nodiscard]] std::int32_t GetSpaceAbove() const { return spaceAbove; }
  [[nodiscard]] std::int32_t GetSpaceBelow() const { return spaceBelow; }
  // Bar lines continue up to the stave above.
  [[nodiscard]] bool IsJoinToLast() const { return joinToLast; }
  // A brace or bracket joins this stave to the stave above.
  [[nodiscard]] bool IsBraceToLast() const { return braceToLast; }
  [[nodiscard]] std::int32_t GetBraceType() const { return braceType; }
  [[nodiscard]] bool IsClefHidden() const { return clefHidden; }
  // Only the outer bar lines of a system are drawn.
  [[nodiscard]] bool AreLinesHidden() const { return linesHidden; }
  // Vertical offset within its system, in page units.
  [[nodiscard]] std::int32_t GetScreenOffset() const { return screenOffset; }
  [[nodiscard]] const std::string& GetName() const { return name; }

  // Display and metafile follow the visible flag, the printer the printable flag; other kinds
  // show every stave.
  [[nodiscard]] bool IsShownOn(graphics::OutputDeviceType device) const;

  // Marks the stave for a partial save; set and cleared by the song.
  bool saveFlag = false;

 private:
  template <typename T>
  void Change(T& field, const T& value);

  std::int32_t staveNumber;
  std::int32_t spaceAbove;
  std::int32_t spaceBelow;
  bool joinToLast;
  bool braceToLast;
  std::int32_t braceType;
  bool visible = true;
  bool clefHidden;
  bool linesHidden;
  std::int32_t screenOffset = 0;
  std::string name;
};

}  // namespace qv
