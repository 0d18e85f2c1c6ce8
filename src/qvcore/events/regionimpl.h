#pragma once
// The common base of the nine regions: a stretch of one stave from the object's tick to an
// end tick, kept at least "Display.MinimumRegionSpan" long by the setters. It lays the region
// out on the shown page as the whole region and its end handle (on one system) or as a first
// part to the right margin and a last part on the later system, and lets the mouse move the
// region or stretch its end. Codes, names and display kinds come from the kind table.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qvcore/events/regionkind.h"
#include "qvcore/foundation/fontutils.h"
#include "qvcore/model/musicobjectimpl.h"

namespace qv {

class Ruler;

namespace graphics {
struct Pen;
}  // namespace graphics

// One display part as the concrete drawings see it: its rectangle's left and right edges (the
// drawing runs from L + g to R - g), the y of its position and the line gap.
struct RegionPiece {
  int left = 0;
  int right = 0;
  int y = 0;
  int gap = 0;
  bool isStart = false;  // the whole region or its first part: it carries the sign or number
  bool isEnd = false;    // the whole region or its last part: it ends here
};

class RegionImpl : public MusicObjectImpl {
 public:
  RegionImpl(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
             IUndoManager* undoManager, std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
             Tick tick, Tick endTick, int pitch, int objectType);
  RegionImpl(const RegionImpl& other) = default;

  [[nodiscard]] const RegionKind& GetRegionKind() const { return *kind_; }
  [[nodiscard]] DisplayObjectType GetRegionDisplayType() const;
  [[nodiscard]] DisplayObjectType GetRegionStartDisplayType() const;
  [[nodiscard]] DisplayObjectType GetRegionEndDisplayType() const;
  [[nodiscard]] DisplayObjectType GetRegionToDisplayType() const;
  // Whether the kind is this class's whole-region kind; the abstract base answers true for all.
  [[nodiscard]] bool IsRegionDisplayType(DisplayObjectType kind) const;
  // A whole or first part: it carries the sign or number. A whole or last part: it ends there.
  [[nodiscard]] bool IsStartPiece(DisplayObjectType kind) const;
  [[nodiscard]] bool IsEndPiece(DisplayObjectType kind) const;

  [[nodiscard]] Tick GetRegionEndTick() const { return endTick_; }
  // Raised to tick + minimum span; the setter pattern otherwise.
  void SetEndTick(Tick requested);

  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  [[nodiscard]] std::map<std::string, std::string> GetProperties() const override;
  // Placed by stave and pitch: the pitch reads through the treble clef.
  [[nodiscard]] int GetPitchReference() const override;
  [[nodiscard]] std::vector<int> GetSnapRuleMarkTypes() const override;
  [[nodiscard]] geom::Rect<int> GetExtents() const override { return {}; }
  void BuildUndoObject() override;
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;
  void CopyFrom(const IPersistable& source) override;

  // A typed position does nothing for a region.
  [[nodiscard]] Expected<void> SetTick(std::string_view barText,
                                       std::string_view beatText) override;
  // Moves the region; the end follows, keeping the length (or the minimum span).
  void SetTick(Tick tick) override;
  // Moves tick and end together, without undo or announcement.
  void SetTickRaw(Tick tick) override;

  // The y of the region's pitch on its stave in the system of its tick (default clef).
  [[nodiscard]] Expected<int> GetPosition(graphics::OutputDeviceType device) const;
  [[nodiscard]] std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType device) override;
  void ReDisplay() override;

  // The window's device context draws the piece as the renderer does (DrawPiece).
  void Draw(gdi::DeviceContext& dc, geom::Point<int> at,
            const std::shared_ptr<IDisplayable>& display, Tick tick) const override;
  // The shape of one display part (DrawShape); nothing for the end handle (an empty
  // rectangle), a lost song or a hidden piece.
  void DrawPiece(graphics::IRenderer& renderer, const IDisplayable& display) const;

  // A drag of the whole region or its first part moves it ("Move <type>"); of the last part
  // or the end handle stretches its end ("Stretch <type>"). The undo step opens on the drop.
  void Start() override;
  void Drag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
            DisplayObjectType kind) const override;
  void Finish(const CursorPos& position) override;

  // Drawing helpers of the region shapes.
  // The piece to draw; empty for the end handle, a lost song or a hidden piece.
  [[nodiscard]] std::optional<RegionPiece> PieceOf(const IDisplayable& display) const;
  // The class's line pen: the track colour for the device, the thickness setting × 5.
  [[nodiscard]] graphics::Pen LinePen(graphics::OutputDeviceType device) const;
  [[nodiscard]] int LineWidth() const;
  // The glyph drawn with the music fonts in the track colour.
  void DrawSymbolAt(graphics::IRenderer& renderer, SymbolIndex symbol, geom::Point<int> at) const;

 protected:
  // The class's shape of a piece that is drawn.
  virtual void DrawShape(graphics::IRenderer& renderer, const RegionPiece& piece) const = 0;

 private:
  [[nodiscard]] int MinimumSpan() const;
  [[nodiscard]] bool IsStretchKind(DisplayObjectType kind) const;
  [[nodiscard]] std::optional<geom::Rect<int>> DragOutline(const Ruler& ruler,
                                                           const CursorPos& position,
                                                           DisplayObjectType kind) const;

  const RegionKind* kind_;
  Tick endTick_;
  mutable DisplayObjectType dragKind_;
  bool dragging_ = false;
};

}  // namespace qv
