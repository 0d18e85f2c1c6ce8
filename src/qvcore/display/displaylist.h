#pragma once
// The display objects of the shown page, in creation order (later ones draw over earlier
// ones), and the one place the page is drawn from: the paint of an update region, the whole
// list for printing and export, and the single-object add, clear and refresh that keep it
// current between rebuilds. Owned by the context; window thread only.
//
// Drawing never changes the song, never runs other window messages and works on any device
// context of the drawing layer, with or without a page window.

#include <boost/signals2/connection.hpp>
#include <cstdint>
#include <functional>
#include <gsl/pointers>
#include <memory>
#include <optional>
#include <vector>

#include "qvcore/edits/selectionmove.h"
#include "qvcore/foundation/geometry.h"
#include "qvcore/foundation/types.h"
#include "qvcore/services/idisplaylist.h"

namespace qv::gdi {
class DeviceContext;
}  // namespace qv::gdi

namespace qv::graphics {
class IRenderer;
}  // namespace qv::graphics

namespace qv {

class IDisplayable;
class INotifier;
struct CursorPos;
class IPageWindow;
class IQVContext;
class ISong;

// Which objects a pass of a move takes: clefs are moved before everything else.
enum class ClefFilter { Any = 0, ClefsOnly = 1, NoClefs = 2 };

class DisplayList final : public IDisplayList {
 public:
  using Action = std::function<void(const std::shared_ptr<IDisplayable>&)>;
  using Filter = std::function<bool(const std::shared_ptr<IDisplayable>&)>;

  // Empty and marked for rebuilding. A stave edit (signal 0), a restored track (signal 1) and a
  // change of "Context.TicksPerDivision" or "Context.DivisionFactor" mark it again.
  DisplayList(gsl::not_null<IQVContext*> context, gsl::not_null<INotifier*> notifier);
  DisplayList(const DisplayList&) = delete;
  DisplayList& operator=(const DisplayList&) = delete;
  ~DisplayList() override;

  void SetNeedsRebuild(bool needsRebuild) override { needsRebuild_ = needsRebuild; }
  [[nodiscard]] bool NeedsRebuild() const override { return needsRebuild_; }
  // Empties the list and marks it for rebuilding.
  void Flush() override;
  [[nodiscard]] std::size_t GetObjectCount() const override { return objects_.size(); }
  [[nodiscard]] const DisplayObjects& GetObjects() const { return objects_; }
  // Appends in the given order.
  void AddObjects(const DisplayObjects& objects) override;

  // Adds the screen display objects of the song's object with the id and invalidates their
  // area; an id already shown or not in the song is logged and changes nothing.
  void AddObjectToDisplay(ObjectId id) override;
  // Removes the display objects of that very object (by pointer) or of every object with the
  // id, erasing their handles when selected and invalidating their area.
  void ClearObjectFromDisplay(const std::shared_ptr<MusicObjectImpl>& object) override;
  void ClearObjectFromDisplay(ObjectId id) override;
  // Replaces the display objects of the object with the id by fresh ones at the end of the
  // list. An id not shown is added; a stave is refused; an object that affects the layout
  // only marks the list for rebuilding and invalidates the whole window.
  void RefreshObject(ObjectId id) override;
  // Invalidates the area of the object's display objects; the whole window, marked for
  // rebuilding, when it has none or affects the layout.
  void ShowObjectOnDisplay(const std::shared_ptr<MusicObjectImpl>& object) override;

  // The paint: the objects whose rectangles meet the update rectangle (page units), the page
  // window's handles when shown, and the handles of the selected objects in the rectangle.
  // A printer context stops at the first object after an abort of the print.
  void ShowObjects(gdi::DeviceContext& dc, const geom::Rect<int>& updateRect) override;
  // Every object, then the handles of the selected ones: printing, export and the clipboard.
  // A printer context stops at the next object after an abort of the print.
  void ShowObjects(gdi::DeviceContext& dc) override;

  // Selects the music objects whose main display objects lie strictly inside the rectangle
  // (normalised), leaving out staves and objects of locked tracks.
  void SelectObjectsInRect(const geom::Rect<int>& rect) override;

  // Editing on the page (displaylistediting.cpp). Clicks find the topmost display object whose
  // anchor point the pick box holds, searching from the end of the list (drawn last, on top);
  // extras and objects of locked tracks are never hit. The hit object reacts and is returned.
  std::shared_ptr<IDisplayable> LButtonDown(const geom::Rect<int>& pickBox, geom::Point<int> at);
  // A double click that hits no anchor finds a stave anywhere on its lines or its title: the
  // pick box meeting their rectangle opens Edit Stave or the stave's titles.
  std::shared_ptr<IDisplayable> LButtonDblClk(const geom::Rect<int>& pickBox, geom::Point<int> at);
  std::shared_ptr<IDisplayable> RButtonDblClk(const geom::Rect<int>& pickBox, geom::Point<int> at);
  // On one of several selected objects it asks the frame for "Edit Selected"; otherwise the
  // object's editor opens, or the object reacts itself when its type has none.
  std::shared_ptr<IDisplayable> RButtonDown(const geom::Rect<int>& pickBox, geom::Point<int> at);
  [[nodiscard]] std::shared_ptr<IDisplayable> FindTopmostAt(const geom::Rect<int>& pickBox) const;
  // The topmost stave lines or title whose rectangle the pick box meets.
  [[nodiscard]] std::shared_ptr<IDisplayable> FindStaveAreaAt(const geom::Rect<int>& pickBox) const;
  // The inverting outlines of the selected objects where the drag would put them; drawing
  // them again at the same position erases them.
  void DragSelectedObjects(gdi::DeviceContext& dc, const CursorPos& position, int deltaPitch,
                           const std::shared_ptr<IDisplayable>& grabbed);
  // The shown parts a move of the selection grabbed by this part takes (SelectionMove).
  [[nodiscard]] SelectionMove::ShownParts PartsToMove(
      const std::shared_ptr<IDisplayable>& grabbed) const;
  // The display objects a move takes: selected main kinds, by tick, by pitch or as page texts
  // with a text reference; never connectors.
  [[nodiscard]] Filter MakeFilter(bool byTick, bool byPitch, bool textReference,
                                  const std::shared_ptr<IDisplayable>& reference,
                                  ClefFilter clefs) const;

  void ForEach(const Action& action, const Filter& filter) const;
  // Only the display objects of objects in the song's selection.
  void ForEachSelected(const Action& action, const Filter& filter) const;
  // The first display object of a main kind shown for the object's id.
  void ApplyToObject(const std::shared_ptr<MusicObjectImpl>& object, const Action& action) const;

 private:
  // The topmost display object that matches.
  [[nodiscard]] std::shared_ptr<IDisplayable> FindTopmost(
      const std::function<bool(const IDisplayable&)>& matches) const;
  [[nodiscard]] IPageWindow* PageWindow() const;
  [[nodiscard]] bool IsShown(std::uint64_t id) const;
  [[nodiscard]] bool IsSelected(const MusicObjectImpl& object) const;
  void InvalidateWholeWindow();
  // The spacing of the page changes: the next paint builds it again and paints it whole.
  void RebuildWholePage();
  // Erases the handle (when `erase`) and invalidates the rectangle of one display object.
  void Unshow(const IDisplayable& display, bool erase);
  // The canvas every object of one drawing shares; none when objects draw on the context.
  [[nodiscard]] std::unique_ptr<graphics::IRenderer> MakeCanvas(gdi::DeviceContext& dc) const;
  void DrawOne(gdi::DeviceContext& dc, graphics::IRenderer* canvas, IDisplayable& display,
               int extentsFlags) const;
  void DrawSelectedHandles(gdi::DeviceContext& dc, const Filter& inArea) const;
  [[nodiscard]] int ExtentsFlags() const;
  [[nodiscard]] bool UsesNewGraphics() const;

  IQVContext* context_;
  INotifier* notifier_;
  bool needsRebuild_ = true;
  DisplayObjects objects_;
  std::vector<boost::signals2::scoped_connection> connections_;
};

}  // namespace qv
