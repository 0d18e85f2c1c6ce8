/*
 * Paints the page from one flat vector of display objects and keeps that vector in step with edits
 * of single objects. Add, clear and refresh change the vector and invalidate the rectangles of the
 * parts concerned; the two ShowObjects passes then draw the parts in vector order and put the
 * handles of selected objects on top. Edits that change the spacing are not patched in: they raise
 * needsRebuild_ and invalidate the whole window. The methods here only ever raise that flag, and
 * SetNeedsRebuild is what lowers it.
 */
#include "qvcore/display/displaylist.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "common/log.h"
#include "drawing/basedevicecontext.h"
#include "drawing/gdiwrappers.h"
#include "drawing/windowscanvas.h"
#include "notifier/inotifier.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/gdiconstants.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/terminationcheckpoint.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/track.h"
#include "qvcore/services/idisplayable.h"
#include "qvcore/services/ipagewindow.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

constexpr int kStaveEditedSignal = 0;
constexpr int kTrackRestoredSignal = 1;
// The paint of an update region draws extents when any of these three bits is set, the whole-list
// pass only when bit 2 is. Either way the full setting goes on to DrawExtents, so a setting of 1
// shows extents in the first pass and none in the second.
constexpr int kAnyExtentsBits = 1 | 2 | 4;
constexpr int kExtraExtentsBit = 2;

// A null entry or a part without a music object matches no id, not even 0.
bool HasId(const std::shared_ptr<IDisplayable>& display, std::uint64_t id) {
  const auto object = display ? display->GetObject() : nullptr;
  return object && object->GetId() == id;
}

// The comparisons are strict, so rectangles that merely share an edge do not meet: 0..10 and
// 10..20 fail on 10 < 10. Both must be normalised, since a reversed rectangle can fail against an
// area it covers.
bool Meets(const geom::Rect<int>& a, const geom::Rect<int>& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Handles are drawn for main kinds (even of hidden objects) and for parts of visible objects.
bool TakesHandle(const IDisplayable& display) {
  // The order of the tests matters: extras are refused before anything else, and main kinds are
  // accepted before the object is looked at, so only the remaining parts depend on visibility.
  const auto kind = display.GetDisplayType();
  if (IsExtraDisplayType(kind)) return false;
  if (IsMainDisplayType(kind)) return true;
  const auto object = display.GetObject();
  return object && object->IsVisible();
}

}  // namespace

DisplayList::DisplayList(gsl::not_null<IQVContext*> context, gsl::not_null<INotifier*> notifier)
    : context_(context), notifier_(notifier) {
  // The handlers capture this. Their connections are scoped and sit in the last member, so they
  // are cut before the other members are destroyed.
  auto mark = [this] { needsRebuild_ = true; };
  connections_.emplace_back(notifier_->Subscribe(kStaveEditedSignal, INotifier::IdFunction(mark)));
  connections_.emplace_back(
      notifier_->Subscribe(kTrackRestoredSignal, INotifier::IdFunction(mark)));
  for (const char* topic : {"Context.TicksPerDivision", "Context.DivisionFactor"}) {
    connections_.emplace_back(notifier_->Subscribe(
        topic, false,
        INotifier::TopicFunction([this](const std::string&) { needsRebuild_ = true; })));
  }
}

DisplayList::~DisplayList() = default;

IPageWindow* DisplayList::PageWindow() const { return context_->GetPageWindow(); }

// Invalidates nothing, so the window keeps its old picture until something else causes a paint.
void DisplayList::Flush() {
  QV_LOG_DEBUG("flushing display list");
  needsRebuild_ = true;
  objects_.clear();
}

// Duplicates are not looked for here. AddObjectToDisplay checks IsShown first and RefreshObject
// removes the old parts before it adds the new ones.
void DisplayList::AddObjects(const DisplayObjects& objects) {
  if (objects_.empty()) {
    objects_ = objects;
    return;
  }
  objects_.insert(objects_.end(), objects.begin(), objects.end());
}

bool DisplayList::IsShown(std::uint64_t id) const {
  return std::any_of(objects_.begin(), objects_.end(),
                     [id](const auto& display) { return HasId(display, id); });
}

// Without a song nothing counts as selected.
bool DisplayList::IsSelected(const MusicObjectImpl& object) const {
  const auto song = context_->GetSong();
  return song && song->GetSelectList().Contains(static_cast<const ISelectable*>(&object));
}

void DisplayList::InvalidateWholeWindow() {
  if (IPageWindow* window = PageWindow()) window->Invalidate(false);
}

void DisplayList::RebuildWholePage() {
  needsRebuild_ = true;
  InvalidateWholeWindow();
}

// Has to run while the display object still exists, because its position and rectangle say what to
// clean up. Without a page window it does nothing.
void DisplayList::Unshow(const IDisplayable& display, bool erase) {
  IPageWindow* window = PageWindow();
  if (window == nullptr) return;
  if (erase) window->UnHighlightHandle(display.GetPosition());
  window->InvalidateLogicalRect(display.GetRect());
}

void DisplayList::AddObjectToDisplay(ObjectId id) {
  QV_LOG_DEBUG("with id {}", id);
  if (IsShown(id)) {
    QV_LOG_WARN("object with id {} already in list", id);
    return;
  }
  const auto song = context_->GetSong();
  const auto found = song ? song->GetObjectById(id) : nullptr;
  if (!found) {
    QV_LOG_WARN("unable to find object with id {}", id);
    return;
  }
  const auto object = std::dynamic_pointer_cast<MusicObjectImpl>(found);
  if (!object) {
    QV_LOG_ERROR("unable to cast object {} to MusicObjectImpl", id);
    return;
  }
  QV_LOG_DEBUG("tick {}", object->GetTick());
  // The parts must be in the list before ShowObjectOnDisplay, which searches the list for them and
  // would otherwise rebuild the whole page. The parts of a hidden object are added too, but their
  // area is not invalidated.
  AddObjects(object->CreateDisplayObjects(graphics::OutputDeviceType::Display));
  ShowObjectOnDisplay(object);
}

void DisplayList::ClearObjectFromDisplay(const std::shared_ptr<MusicObjectImpl>& object) {
  QV_LOG_DEBUG("with object id {}", object ? object->GetId() : kNoObjectId);
  if (!object) return;
  const bool selected = IsSelected(*object);
  // The predicate also does the cleaning up on the window, since the rectangles are gone once
  // erase_if has finished.
  const auto removed = std::erase_if(objects_, [&](const std::shared_ptr<IDisplayable>& display) {
    if (!display || display->GetObject() != object) return false;
    Unshow(*display, selected);
    return true;
  });
  // An object that had no parts in the list leaves the page as it is, even when it affects the
  // layout.
  if (removed != 0 && object->AffectsLayout()) RebuildWholePage();
}

void DisplayList::ClearObjectFromDisplay(ObjectId id) {
  QV_LOG_DEBUG("with id {}", id);
  // Gathered during the removal, because afterwards no part is left to lead from the id to its
  // object. One matching object that affects the layout is enough.
  bool affectsLayout = false;
  std::erase_if(objects_, [&](const std::shared_ptr<IDisplayable>& display) {
    if (!HasId(display, id)) return false;
    const auto object = display->GetObject();
    affectsLayout = affectsLayout || object->AffectsLayout();
    Unshow(*display, IsSelected(*object));
    return true;
  });
  if (affectsLayout) RebuildWholePage();
}

void DisplayList::RefreshObject(ObjectId id) {
  QV_LOG_DEBUG("id {}", id);
  // An empty list stays empty; adding just this one object would leave a page with a single object
  // on it.
  if (objects_.empty()) {
    QV_LOG_DEBUG("list is empty");
    return;
  }
  const auto first = std::find_if(objects_.begin(), objects_.end(),
                                  [id](const auto& display) { return HasId(display, id); });
  if (first == objects_.end()) {
    QV_LOG_WARN("object id {} not found in display list", id);
    AddObjectToDisplay(id);
    return;
  }
  // Taken out before erase_if, which invalidates the iterator; the object is still needed
  // afterwards to create the new parts.
  const auto object = (*first)->GetObject();
  if (object->GetObjectType() == static_cast<int>(ObjectType::Stave)) {
    QV_LOG_WARN("object id {} type stave cannot be refreshed", id);
    return;
  }
  // The old parts stay in the list here, as the rebuild replaces the whole list anyway.
  if (object->AffectsLayout()) {
    RebuildWholePage();
    return;
  }
  const bool selected = IsSelected(*object);
  std::erase_if(objects_, [&](const std::shared_ptr<IDisplayable>& display) {
    if (!display) {
      QV_LOG_ERROR("object is empty");
      return false;
    }
    if (!HasId(display, id)) return false;
    Unshow(*display, !selected);
    return true;
  });
  // The new parts go to the end of the list, so a refreshed object is drawn over its neighbours
  // until the next rebuild.
  AddObjects(object->CreateDisplayObjects(graphics::OutputDeviceType::Display));
  object->ReDisplay();
}

// The object must not be null: it is dereferenced at once, unlike in ClearObjectFromDisplay.
void DisplayList::ShowObjectOnDisplay(const std::shared_ptr<MusicObjectImpl>& object) {
  QV_LOG_DEBUG("id {}", object->GetId());
  if (!object->IsVisible()) {
    QV_LOG_DEBUG("object is hidden");
    return;
  }
  bool any = false;
  for (const auto& display : objects_) {
    if (!display || display->GetObject() != object) continue;
    any = true;
    QV_LOG_DEBUG("invalidating id {} at tick {} loc {}", object->GetId(), object->GetTick(),
                 display->GetRect());
    // With several parts this runs once for each of them, which only sets the same flag and
    // invalidates the same window again.
    if (object->AffectsLayout()) {
      RebuildWholePage();
    } else if (IPageWindow* window = PageWindow()) {
      window->InvalidateLogicalRect(display->GetRect());
    }
  }
  // A visible object without parts has no rectangle to invalidate, so only a rebuild can bring it
  // onto the page.
  if (!any) RebuildWholePage();
}

int DisplayList::ExtentsFlags() const { return context_->GetControlFlags().showObjectExtents; }

bool DisplayList::UsesNewGraphics() const { return context_->GetControlFlags().useNewGraphics; }

// A null canvas means that the object draws on the device context. Extents go to the context in
// both cases, after the object, so they lie on top of it.
void DisplayList::DrawOne(gdi::DeviceContext& dc, graphics::IRenderer* canvas,
                          IDisplayable& display, int extentsFlags) const {
  if (canvas != nullptr) {
    display.DrawObject(*canvas);
  } else {
    display.DrawObject(dc);
  }
  if (extentsFlags != 0) display.DrawExtents(dc, extentsFlags);
}

std::unique_ptr<graphics::IRenderer> DisplayList::MakeCanvas(gdi::DeviceContext& dc) const {
  if (!UsesNewGraphics()) return nullptr;
  return std::make_unique<graphics::win::WindowsCanvas>(dc);
}

// Handles belong to the screen: a printer or any other output device gets none, and neither does a
// drawing without a page window.
void DisplayList::DrawSelectedHandles(gdi::DeviceContext& dc, const Filter& inArea) const {
  IPageWindow* window = PageWindow();
  if (window == nullptr ||
      graphics::win::GetOutputDeviceType(dc) != graphics::OutputDeviceType::Display) {
    return;
  }
  ForEachSelected(
      [&](const std::shared_ptr<IDisplayable>& display) {
        window->DrawHandle(dc, display->GetPosition());
      },
      [&](const std::shared_ptr<IDisplayable>& display) {
        return TakesHandle(*display) && inArea(display);
      });
}

void DisplayList::ShowObjects(gdi::DeviceContext& dc, const geom::Rect<int>& updateRect) {
  const auto device = graphics::win::GetOutputDeviceType(dc);
  graphics::win::BaseDeviceContext saver(&dc);
  saver.SetBkMode(gdi::TRANSPARENT);
  saver.SetTextAlign(gdi::TA_BASELINE, device);
  const int extents = ExtentsFlags();
  const int extentsFlags = (extents & kAnyExtentsBits) != 0 ? extents : 0;
  // One canvas serves the whole loop. It is declared after the saver and therefore destroyed
  // before it, while the context is still set up.
  const auto canvas = MakeCanvas(dc);
  for (const auto& display : objects_) {
    TerminationCheckpoint::Pass();
    // Leaves only the loop, so the redrawing flag at the end is still cleared after an aborted
    // print.
    if (device == graphics::OutputDeviceType::Printer && context_->GetAbortPrint()) break;
    if (!display || !Meets(display->GetRect(), updateRect)) continue;
    DrawOne(dc, canvas.get(), *display, extentsFlags);
  }
  IPageWindow* window = PageWindow();
  if (window != nullptr && context_->GetShowHandles()) window->ShowHandles(dc);
  DrawSelectedHandles(dc, [&](const std::shared_ptr<IDisplayable>& display) {
    return Meets(display->GetRect(), updateRect);
  });
  context_->SetRedrawing(false);
}

// Unlike the paint, this pass skips no object by its rectangle, leaves out the page window's own
// handles and does not touch the redrawing flag.
void DisplayList::ShowObjects(gdi::DeviceContext& dc) {
  const auto device = graphics::win::GetOutputDeviceType(dc);
  graphics::win::BaseDeviceContext saver(&dc);
  saver.SetBkMode(gdi::TRANSPARENT);
  saver.SetTextAlign(gdi::TA_BASELINE, device);
  const int extents = ExtentsFlags();
  const int extentsFlags = (extents & kExtraExtentsBit) != 0 ? extents : 0;
  const auto canvas = MakeCanvas(dc);
  for (const auto& display : objects_) {
    TerminationCheckpoint::Pass();
    if (device == graphics::OutputDeviceType::Printer && context_->GetAbortPrint()) return;
    if (display) DrawOne(dc, canvas.get(), *display, extentsFlags);
  }
  DrawSelectedHandles(dc, [](const std::shared_ptr<IDisplayable>&) { return true; });
}

void DisplayList::SelectObjectsInRect(const geom::Rect<int>& rect) {
  // A rectangle may arrive with its corners swapped: left 50 and right 10 become 10 and 50.
  const geom::Rect<int> box{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                            std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
  const auto song = context_->GetSong();
  if (!song) return;
  for (const auto& display : objects_) {
    const auto object = display ? display->GetObject() : nullptr;
    if (!object || !IsMainDisplayType(display->GetDisplayType())) continue;
    if (static_cast<const IPersistable&>(*object).GetObjectClass() ==
        static_cast<int>(ObjectClass::Stave)) {
      continue;
    }
    const auto at = display->GetPosition();
    // Only the anchor point counts, not the extent of the object, and it must lie at least one
    // unit inside. A box from 10 to 50 takes x from 11 to 49; one less than two units wide takes
    // nothing.
    const bool inside = box.left + 1 <= at.x && at.x <= box.right - 1 && box.top + 1 <= at.y &&
                        at.y <= box.bottom - 1;
    const auto track = object->GetTrack();
    // Objects without a track count as editable. What is already selected stays selected, as the
    // selection is only added to.
    if (inside && (!track || track->IsEditable())) song->GetSelectList().Add(object);
  }
}

// The filter sees null entries too and has to reject them itself. The action must not add or
// remove display objects, which would invalidate the running iteration.
void DisplayList::ForEach(const Action& action, const Filter& filter) const {
  for (const auto& display : objects_) {
    if (filter(display)) action(display);
  }
}

void DisplayList::ForEachSelected(const Action& action, const Filter& filter) const {
  const auto song = context_->GetSong();
  if (!song) return;
  // Collecting the ids first costs one walk over the selection and makes each test a hash lookup,
  // instead of searching the selection again for every part on the page.
  std::unordered_set<std::uint64_t> selected;
  for (const auto& object : song->GetSelectList().GetObjects()) {
    if (object) selected.insert(object->GetId());
  }
  for (const auto& display : objects_) {
    const auto object = display ? display->GetObject() : nullptr;
    // Null entries and parts without an object are dropped before the filter, so filter and action
    // may dereference the display object. As in ForEach, the list must not change meanwhile.
    if (object && selected.contains(object->GetId()) && filter(display)) action(display);
  }
}

// The object must not be null. When no main part is shown for its id, the action is not called.
void DisplayList::ApplyToObject(const std::shared_ptr<MusicObjectImpl>& object,
                                const Action& action) const {
  const auto found = std::find_if(objects_.begin(), objects_.end(), [&](const auto& display) {
    return HasId(display, object->GetId()) && IsMainDisplayType(display->GetDisplayType());
  });
  if (found != objects_.end()) action(*found);
}

}  // namespace qv
