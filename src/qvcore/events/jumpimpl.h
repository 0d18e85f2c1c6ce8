#pragma once
// A bar line of special form at a tick: a double bar, the start or end of a repeat, or the
// end of the song. It has no track and no stave; it lives in the globals list and is drawn
// across every shown stave of the system that holds its tick, at the x of the bar line there.

#include <memory>
#include <vector>

#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/services/displayobjecttype.h"
#include "qvcore/symbols/pendingmove.h"

namespace qv {

class Ruler;

class JumpImpl : public MusicObjectImpl {
 public:
  JumpImpl(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
           IUndoManager* undoManager, Tick tick, int objectType);
  JumpImpl(const JumpImpl& other) = default;

  // The kind on the first shown stave of the system and on the further ones.
  [[nodiscard]] virtual DisplayObjectType GetJumpDisplayType() const;
  [[nodiscard]] virtual DisplayObjectType GetJumpExtraDisplayType() const;

  [[nodiscard]] int GetListType() const override;
  [[nodiscard]] geom::Rect<int> GetExtents() const override { return {}; }
  void BuildUndoObject() override;
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;
  [[nodiscard]] std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType device) override;
  // Both draw the bar lines of the display object being drawn, the same way.
  void Draw(gdi::DeviceContext& dc, geom::Point<int> at,
            const std::shared_ptr<IDisplayable>& display, Tick tick) const override;
  void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at, Tick tick) const override;
  // A move opens its undo step, named "Move" and the type name, when it is dropped.
  void Start() override;
  void Drag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
            DisplayObjectType kind) const override;
  void Finish(const CursorPos& position) override;

  // The bar lines (and repeat dots) of a jump display object, from the top to the bottom of
  // its rectangle, by its kind: always black.
  static void DrawBars(graphics::IRenderer& renderer, const IDisplayable& display, int gap,
                       bool verticalLineFix);

 protected:
  // One display object a shown stave of the ruler, from the top: the first of the given kind,
  // the others of the extra kind reaching up to a joined stave above.
  [[nodiscard]] std::vector<std::shared_ptr<IDisplayable>> AcrossStaves(
      graphics::OutputDeviceType device, const std::shared_ptr<Ruler>& ruler, int x, int halfWidth,
      DisplayObjectType first, DisplayObjectType extra);

 private:
  PendingMove pendingMove;
};

}  // namespace qv
