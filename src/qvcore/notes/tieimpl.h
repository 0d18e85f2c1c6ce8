#pragma once
// The common base of ties, slurs and tuplets: a curve or bracket from a start object to an end
// object, on one side of the notes, with five shape values the user drags. The ends are held
// weakly; the notes hold the connector through their left and right links. It derives the
// connector view its class offers (ITie, ISlur or ITuplet); the three are instantiated in
// tieimpl.cpp.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvcore/foundation/error.h"
#include "qvcore/foundation/geometry.h"
#include "qvcore/model/islur.h"
#include "qvcore/model/itie.h"
#include "qvcore/model/ituplet.h"
#include "qvcore/notes/connectorfactory.h"
#include "qvcore/notes/linkkind.h"
#include "qvcore/services/displayobjecttype.h"

namespace qv {

template <typename Interface>
class TieImpl : public Interface {
 public:
  // Configuration keys of the clamps, with their defaults.
  static constexpr const char* kMaxCurveExtensionKey = "Display.maxCurveExtension";
  static constexpr int kDefaultMaxCurveExtension = 50;
  static constexpr const char* kMinCurvatureKey = "Display.minCurvature";
  static constexpr int kDefaultMinCurvature = 5;
  static constexpr const char* kMaxCurvatureKey = "Display.maxCurvature";
  static constexpr int kDefaultMaxCurvature = 100;
  static constexpr const char* kMaxCurveOffsetKey = "Display.maxCurveOffset";
  static constexpr int kDefaultMaxCurveOffset = 200;

  // The shape values are stored as given; only the setters clamp.
  TieImpl(const ConnectorOwner& owner, std::shared_ptr<ITieable> start,
          std::shared_ptr<ITieable> end, ObjectAttributes attributes, CurveShape shape,
          int objectType);
  TieImpl(const TieImpl& other) = default;

  // IPersistable
  [[nodiscard]] int GetListType() const override;
  // The base keys, then the five shape values and the ids of both ends ("0" when gone).
  [[nodiscard]] std::map<std::string, std::string> GetProperties() const override;

  // Music object
  [[nodiscard]] geom::Rect<int> GetExtents() const override;
  [[nodiscard]] int GetDrawOrder() const override;
  // Selected when its start object, or else its end object, is selected.
  void SelectSpecial(const SelectCriteria& criteria) override;
  [[nodiscard]] bool IsOnSingleStave() const override;
  [[nodiscard]] bool IsOnSingleTrack() const override;
  // The start object; null when gone.
  [[nodiscard]] std::shared_ptr<ITieable> GetFirstAttached() const override;
  [[nodiscard]] int GetOrientation() const override { return orientation_; }

  // IUndoable: the snapshot's state comes back; a connector moved to another track leaves its
  // list and is filed again when the restore ends.
  void RestoreUndoData(std::shared_ptr<IUndoable> snapshot) override;
  void CopyFrom(const IPersistable& source) override;
  // Records a snapshot made by the concrete class's Clone.
  void BuildUndoObject() override;

  // ITieable
  void ReDisplay() override {}

  // ITie
  [[nodiscard]] std::shared_ptr<ITieable> GetTieFrom() const override { return tieFrom_.lock(); }
  [[nodiscard]] std::shared_ptr<ITieable> GetTieTo() const override { return tieTo_.lock(); }
  void SetOrientation(int orientation) override;

  [[nodiscard]] int GetStartGap() const { return startGap_; }
  [[nodiscard]] int GetMidOffset() const { return midOffset_; }
  [[nodiscard]] int GetEndGap() const { return endGap_; }
  [[nodiscard]] int GetStartHorizOffset() const { return startHorizOffset_; }
  [[nodiscard]] int GetEndHorizOffset() const { return endHorizOffset_; }
  // The setter pattern, clamped to the configured limits at every call. The unchanged test
  // compares the value as given, before the clamp.
  void SetStartGap(int value);
  void SetMidOffset(int value);
  void SetEndGap(int value);
  void SetStartHorizOffset(int value);
  void SetEndHorizOffset(int value);
  // Nothing when the link already holds the object; else snapshot, store, announce.
  void SetTieFrom(std::shared_ptr<ITieable> object) override;
  void SetTieTo(std::shared_ptr<ITieable> object) override;

  // Geometry (curvegeometry.cpp). The points of the ends' notes from which the gaps and
  // offsets are measured.
  [[nodiscard]] virtual Expected<geom::Point<int>> GetBaseStartPos(
      graphics::OutputDeviceType device, bool doubleDots) const = 0;
  [[nodiscard]] virtual Expected<geom::Point<int>> GetBaseEndPos(graphics::OutputDeviceType device,
                                                                 bool doubleDots) const = 0;
  // The curve's ends and middle: the base points moved by the gaps and offsets.
  [[nodiscard]] Expected<geom::Point<int>> GetStartPos(graphics::OutputDeviceType device) const;
  [[nodiscard]] Expected<geom::Point<int>> GetEndPos(graphics::OutputDeviceType device) const;
  [[nodiscard]] Expected<geom::Point<int>> GetLineMidpoint(graphics::OutputDeviceType device) const;
  [[nodiscard]] Expected<geom::Point<int>> GetMidPos(graphics::OutputDeviceType device) const;
  // The display kinds of the curve and its two handles (ties and slurs: Tie; tuplets: Triplet).
  [[nodiscard]] DisplayObjectType GetDisplayKind() const;
  [[nodiscard]] DisplayObjectType GetStartHandleKind() const;
  [[nodiscard]] DisplayObjectType GetEndHandleKind() const;
  // The curve and its handles on the current page: one curve on one system, or a half on each
  // system it crosses with the handle of the end on that system. A half whose end point cannot
  // be found is left out (and logged). An end stored before the start is drawn as the start;
  // the links are never reordered here.
  [[nodiscard]] std::vector<std::shared_ptr<IDisplayable>> CreateDisplayObjects(
      graphics::OutputDeviceType device) override;
  // The curve reshaped by dragging a handle (or the curve itself) to `cursor`: end, middle and
  // start. With `preview` nothing is stored; else the shape values are set and the curve is
  // announced changed. Zero points, and nothing stored, when an end or its base point is gone.
  struct CurvePoints {
    geom::Point<int> end;
    geom::Point<int> mid;
    geom::Point<int> start;
    bool operator==(const CurvePoints&) const = default;
  };
  CurvePoints Tweak(graphics::OutputDeviceType device, geom::Point<int> cursor,
                    DisplayObjectType kind, bool preview);
  // Commits the drag of the kind last grabbed (the display records it while dragging).
  void Finish(const CursorPos& position) override;
  void SetDragKind(DisplayObjectType kind) { dragKind_ = kind; }
  // Page distance of the line gap's quarter: the stroke of the curve.
  [[nodiscard]] virtual int GetCurveThickness() const;
  // Offset of the curve's middle from the line between its ends, page units, down positive.
  [[nodiscard]] virtual int GetCurveHeight() const;

 protected:
  void CopyTieFields(const TieImpl& other);
  // The start's right link and the end's left link of the kind are cleared where they still
  // point to this connector; a link that now belongs to another connector is left alone.
  void DisconnectLinks(const LinkKind& kind);
  // A double-click: one undo operation that turns the curve to the other side.
  void Flip(const std::string& operationName);
  // The start of a drag: a new undo operation.
  void StartEdit(const std::string& operationName);

 private:
  void SetClamped(int& field, int value, int low, int high);
  void SetEnd(std::weak_ptr<ITieable>& link, const std::shared_ptr<ITieable>& object);
  [[nodiscard]] int ConfigValue(const char* key, int defaultValue) const;

  int orientation_;
  int startGap_;
  int midOffset_;
  int endGap_;
  int startHorizOffset_ = 0;
  int endHorizOffset_ = 0;
  std::weak_ptr<ITieable> tieFrom_;
  std::weak_ptr<ITieable> tieTo_;
  DisplayObjectType dragKind_ = DisplayObjectType::Tie;
};

extern template class TieImpl<ITie>;
extern template class TieImpl<ISlur>;
extern template class TieImpl<ITuplet>;

}  // namespace qv
