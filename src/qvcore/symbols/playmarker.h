#pragma once
// One end of the song's play range or record range. The song owns exactly four, one of each
// kind, in its play-marker set; they are never in an object list. The player palette's
// prototype marker never joins the song either: placing it moves the song's marker of its
// kind. Markers show on the screen only.

#include <cstdint>
#include <memory>

#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/symbols/pendingmove.h"

namespace qv {

class IRulerMeasure;

// Marker kinds: the symbol ids of their glyphs.
namespace playmarkerkind {
inline constexpr std::int32_t kRecordFrom = 34;
inline constexpr std::int32_t kRecordTo = 35;
inline constexpr std::int32_t kPlayFrom = 36;
inline constexpr std::int32_t kPlayTo = 37;
}  // namespace playmarkerkind

class PlayMarker : public MusicObjectImpl {
 public:
  PlayMarker(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
             IUndoManager* undoManager, Tick tick, std::int32_t charCode, int objectType);
  PlayMarker(const PlayMarker& other) = default;

  [[nodiscard]] int GetListType() const override;
  [[nodiscard]] int GetObjectClass() const override;
  [[nodiscard]] std::string GetClassName() const override;
  [[nodiscard]] std::string GetTypeName() const override;
  // The base entries and "charCode", the marker's symbol name.
  [[nodiscard]] std::map<std::string, std::string> GetProperties() const override;
  void BuildUndoObject() override;
  [[nodiscard]] int GetDrawOrder() const override;
  [[nodiscard]] std::shared_ptr<IUndoable> Clone() const override;
  // Copies the snapshot in and announces the song's new end (music and markers) on the
  // end-of-song signal, since the ruler and play window follow the markers.
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;
  void CopyFrom(const IPersistable& source) override;

  // A square six line gaps wide centred on the position.
  [[nodiscard]] geom::Rect<int> GetExtents() const override;
  // One display object of kind PlayMarker, a line gap below the top of the system holding
  // the tick, on the bar line when one stands at the tick; none outside the shown systems.
  [[nodiscard]] std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType device) override;
  // The glyph a line gap left of and below the position, on the screen only.
  void Draw(gdi::DeviceContext& dc, geom::Point<int> at,
            const std::shared_ptr<IDisplayable>& display, Tick tick) const override;
  void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at, Tick tick) const override;
  // A dotted line down the system at the pointer's x and a flag along its top, pointing into
  // the range: right for the "from" kinds, left for the "to" kinds.
  void Drag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
            DisplayObjectType kind) const override;

  // Opens the "Marker Position" dialog.
  void LButtonDblClk() override;
  void EditObject(int command) override;
  // Marks the move; the operation "Move Marker" opens when the drop moves the marker.
  void Start() override;
  // Moves the song's marker of this kind to the drop's tick; a drop beside the system
  // removes it (tick -1).
  void Finish(const CursorPos& position) override;
  // The placing tools' call: the song's marker of this kind goes to the tick, as though
  // clicked at the tick's x.
  void Incorporate(std::shared_ptr<Stave> placingStave, Tick tick, int displayPosition) override;
  // Moves the song's marker of this kind to the clicked tick as the one undo step
  // "Add Marker"; a click beside the system removes it. Nothing when no system holds the tick
  // or the marker already stands there.
  void Incorporate(geom::Point<int> point, Tick tick);

  // One of the playmarkerkind codes; any other code moves no marker.
  [[nodiscard]] std::int32_t GetCharCode() const { return charCode; }
  // Whether the kind marks the start of its range (its drag flag points right).
  [[nodiscard]] bool IsFromKind() const;

 private:
  // The tick the song's marker takes for a click or drop at x: -1 beside the ruler's system.
  [[nodiscard]] static Tick TickInRange(const IRulerMeasure& ruler, int x, Tick tick);

  std::int32_t charCode;
  PendingMove pendingMove;
};

}  // namespace qv
