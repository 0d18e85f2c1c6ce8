#pragma once
// A pad: extra horizontal space the ruler constructor inserts at its tick, in half line gaps.
// It belongs to no track and no stave and lives in the globals list.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvcore/model/ipad.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/services/displayobjecttype.h"

namespace qv {

class Pad : public MusicObjectImpl, public IPad {
 public:
  Pad(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
      IUndoManager* undoManager, Tick tick, int padSpace);
  Pad(const Pad& other) = default;

  [[nodiscard]] int GetListType() const override;
  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  [[nodiscard]] bool AffectsLayout() const override { return true; }
  [[nodiscard]] std::map<std::string, std::string> GetProperties() const override;
  void BuildUndoObject() override;
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;
  void CopyFrom(const IPersistable& source) override;

  [[nodiscard]] int GetPadSpace() const { return padSpace; }
  // The width of the space in page units: gap × padSpace / 2, rounded half away from zero.
  [[nodiscard]] int WidthForGap(int gap) const override;
  // The space after dragging the right edge by `dx` page units, in steps of half a line gap
  // (at least 1 unit a step); never below 1.
  [[nodiscard]] static int StretchedSpace(int padSpace, int dx, int gap);
  // The setter pattern; recorded for undo and announced when it changes.
  void SetPadSpace(int value);

  // On screen with layout marks shown: an arrow at each edge of the space (Pad and PadEnd).
  [[nodiscard]] std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType device) override;
  void Draw(gdi::DeviceContext& dc, geom::Point<int> at,
            const std::shared_ptr<IDisplayable>& display, Tick tick) const override;
  void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at, Tick tick) const override;
  // Dragging the left arrow moves the pad ("Move Pad"); the right one stretches its space
  // ("Stretch Pad") in steps of half a line gap. Nothing while playing.
  void Start() override;
  void Drag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
            DisplayObjectType kind) const override;
  void Finish(const CursorPos& position) override;

 private:
  int padSpace;
  mutable DisplayObjectType dragKind_ = DisplayObjectType::Pad;
  bool dragging_ = false;
};

}  // namespace qv
