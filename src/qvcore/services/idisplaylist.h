#pragma once
// The display list of the shown page: the display objects drawn there, a flag that asks the
// next paint to rebuild them all, and the operations the model uses to keep it current.
// Owned by the context; window thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "qvcore/foundation/geometry.h"
#include "qvcore/foundation/types.h"

namespace qv::gdi {
class DeviceContext;
}  // namespace qv::gdi

namespace qv {

class IDisplayable;
class MusicObjectImpl;

using DisplayObjects = std::vector<std::shared_ptr<IDisplayable>>;

class IDisplayList {
 public:
  virtual ~IDisplayList() = default;

  // When set, the next paint of the page rebuilds every display object of the page.
  virtual void SetNeedsRebuild(bool needsRebuild) = 0;
  [[nodiscard]] virtual bool NeedsRebuild() const = 0;
  // Empties the list.
  virtual void Flush() = 0;
  // How many display objects the list holds.
  [[nodiscard]] virtual std::size_t GetObjectCount() const = 0;
  virtual void AddObjects(const DisplayObjects& objects) = 0;
  // Removes the display objects of the model object and invalidates their area of the page.
  virtual void ClearObjectFromDisplay(const std::shared_ptr<MusicObjectImpl>& object) = 0;
  // Selects the display objects inside the rectangle; an empty rectangle drops the list's own
  // highlighting.
  virtual void SelectObjectsInRect(const geom::Rect<int>& rect) = 0;
  // The frame's handlers of object notifications, with the object's full id:
  // show a new object, remove one, replace one's display objects.
  virtual void AddObjectToDisplay(ObjectId id) = 0;
  virtual void ClearObjectFromDisplay(ObjectId id) = 0;
  virtual void RefreshObject(ObjectId id) = 0;
  // Invalidates the page-window area of the object's display objects.
  virtual void ShowObjectOnDisplay(const std::shared_ptr<MusicObjectImpl>& object) = 0;
  // The paint of an update rectangle in page units, and the whole list (printing, export).
  virtual void ShowObjects(gdi::DeviceContext& dc, const geom::Rect<int>& updateRect) = 0;
  virtual void ShowObjects(gdi::DeviceContext& dc) = 0;
};

}  // namespace qv
