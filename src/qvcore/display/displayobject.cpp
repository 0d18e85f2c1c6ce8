/*
 * Gives display objects their default behaviour, built on one music object that may be absent.
 * Device-context drawing first sets up the track's colour, then goes through a canvas or straight
 * to the music object; renderer drawing instead publishes the display object as the renderer's
 * current one while the music object draws. Drawing, dragging, hit-testing and highlighting work
 * from the anchor point stored at construction, while the extents overlay uses the stored
 * rectangle. The mouse hooks do nothing unless a derived class overrides them.
 */
#include "qvcore/display/displayobject.h"

#include <array>
#include <utility>

#include "common/log.h"
#include "drawing/basedevicecontext.h"
#include "drawing/gdiobjectmakers.h"
#include "drawing/gdiwrappers.h"
#include "drawing/windowscanvas.h"
#include "drawing/xorfeedback.h"
#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/gdihandle.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/layout/ilayoutholder.h"
#include "qvcore/layout/layout.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/services/colour.h"
#include "qvcore/services/ipagewindow.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/services/irenderer.h"
#include "qvcore/symbols/clef.h"

namespace qv {
namespace {

// The bits are separate powers of two so that flags can combine families: 5 shows main and part
// kinds together.
struct FamilyColours {
  int bit;
  gdi::ColorRef outline;
};

// Packs red into the low byte, as GDI expects, so Rgb(207, 96, 6) gives 0x0660CF. Each part must
// lie in 0 to 255, since nothing is masked and a larger value would spill into the next colour.
constexpr gdi::ColorRef Rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }
// The kind's name is written in this one colour whatever the family; only the outline changes.
constexpr gdi::ColorRef kExtentsTextColour = Rgb(207, 96, 6);

// Extra is asked before main, so a kind that both tests accepted would count as extra; whatever
// neither accepts falls into the part family.
FamilyColours ColoursOf(DisplayObjectType kind) {
  if (IsExtraDisplayType(kind)) return {2, Rgb(96, 207, 1)};
  if (IsMainDisplayType(kind)) return {1, Rgb(207, 96, 1)};
  return {4, Rgb(96, 1, 207)};
}

}  // namespace

DisplayObject::DisplayObject(const geom::Point<int>& position, const geom::Rect<int>& rect,
                             const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
                             const std::shared_ptr<Ruler>& ruler, Tick tick)
    : position_(position), rect_(rect), object_(object), kind_(kind), ruler_(ruler), tick_(tick) {}

IQVContext* DisplayObject::Context() const { return object_ ? object_->GetContext() : nullptr; }

bool DisplayObject::HasVisibleObject() const { return object_ && object_->IsVisible(); }

bool DisplayObject::UsesNewGraphics() const {
  const IQVContext* context = Context();
  return context == nullptr || context->GetControlFlags().useNewGraphics;
}

bool DisplayObject::HasNoOrVisibleObject() const { return !object_ || object_->IsVisible(); }

void DisplayObject::WithTrackColour(gdi::DeviceContext& dc, const std::function<void()>& draw) {
  const auto track = object_ ? object_->GetTrack() : nullptr;
  if (!track) {
    draw();
    return;
  }
  // The wrapper has to live across the call to draw, because the earlier text colour, brush and
  // pen come back when it goes out of scope.
  graphics::win::BaseDeviceContext wrapped(&dc);
  const auto colour =
      graphics::Colour(track->GetColour(graphics::win::GetOutputDeviceType(dc))).ToColorRef();
  wrapped.SetTextColor(colour);
  wrapped.SelectBrush(gdi::CreateSolidBrush(colour));
  wrapped.SelectPen(gdi::CreatePen(gdi::PS_SOLID, 1, colour));
  draw();
}

void DisplayObject::AsCurrentObject(graphics::IRenderer& renderer,
                                    const std::function<void()>& draw) const {
  auto& current = renderer.GetCurrentObject();
  // A std::any matches types exactly, so the const is cast away to store a
  // shared_ptr<IDisplayable>; a reader asking for that type would not find a pointer to const.
  current = std::const_pointer_cast<IDisplayable>(Self());
  // Empties the slot on every way out, an exception from draw included. It does not bring back an
  // earlier value, so after a nested call the outer draw would go on with an empty slot.
  struct Clear {
    std::any& current;
    ~Clear() { current.reset(); }
  } clear{current};
  draw();
}

void DisplayObject::DrawObject(gdi::DeviceContext& dc) {
  if (!HasVisibleObject()) return;
  WithTrackColour(dc, [&] {
    if (UsesNewGraphics()) {
      graphics::win::WindowsCanvas canvas(dc, Self());
      object_->Draw(canvas, position_, tick_);
    } else {
      object_->Draw(dc, position_, Self(), tick_);
    }
  });
}

void DisplayObject::DrawObject(graphics::IRenderer& renderer) {
  if (!HasVisibleObject()) return;
  AsCurrentObject(renderer, [&] { object_->Draw(renderer, position_, tick_); });
}

void DisplayObject::Drag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
                         DisplayObjectType kind) {
  if (object_ && position.location.isValid) object_->Drag(dc, flag, position, kind);
}

void DisplayObject::FastDrag(gdi::DeviceContext& dc, bool, const CursorPos& position,
                             DisplayObjectType) {
  if (!object_) return;
  const auto song = LockSongOrLog(object_->GetSongLink());
  if (!song) return;
  IQVContext& context = *object_->GetContext();
  const bool snapping = context.GetSnap() == 1;
  const bool mouseMoved = position.mousePt.x != position.mouseDownPt.x;
  const auto stave = object_->GetStave();
  if (!stave) {
    // Without a stave there is no pitch to compare, so only sideways movement counts: the mouse
    // must have left its starting x and, when snapping, the location's tick must differ from the
    // object's.
    if (!((!snapping || object_->GetTick() != position.location.tick) && mouseMoved)) return;
  } else {
    // The location's pitch is a display pitch and needs a clef to become a note pitch. The clef is
    // looked up at the object's own tick, not at the tick under the mouse.
    const auto clef =
        bl::KeySigUtils::ClefForTick(song->GetKeySigList(), object_->GetTick(), stave.get());
    if (!clef) {
      QV_LOG_ERROR("{}", clef.error().description);
      return;
    }
    const int pitch = PitchUtils::DisplayPitchToNotePitch(
        (*clef)->GetClefType(), object_->GetPitchReference(), position.location.pitch);
    // The same pitch on another stave is a different place. An expired stave link locks to null
    // and so never equals the object's stave.
    const bool samePlace = pitch == object_->GetPitch() && position.location.stave.lock() == stave;
    if (snapping && samePlace && position.location.tick == object_->GetTick()) return;
    if (!mouseMoved && samePlace) return;
  }
  // With the button pressed at x 100, a snapped point at 120 and the mouse at 117, the box moves
  // 20 when snapping and 17 otherwise. The vertical move uses the snapped point in both cases.
  const int dx = snapping ? position.pt.x - position.mouseDownPt.x
                          : position.mousePt.x - position.mouseDownPt.x;
  const geom::Point<int> at{position_.x + dx, position_.y + position.pt.y - position.mouseDownPt.y};
  if (!LayoutOf(context).GetRulerFromTick(object_->GetTick())) {
    QV_DLOG_TRACE("bailing");
    return;
  }
  // Half sizes, rounded down, so a head width of 9 gives 4 on each side of the centre and a box 8
  // wide.
  const int w = context.GetHeadWidth() / 2;
  const int h = context.GetLineGap() / 2;
  graphics::win::DrawXorRect(dc, {at.x - w, at.y - h, at.x + w, at.y + h},
                             context.GetHighlightColour());
}

void DisplayObject::DrawExtents(gdi::DeviceContext& dc, int flags) {
  const auto [bit, outline] = ColoursOf(kind_);
  if ((flags & bit) == 0) return;
  graphics::win::BaseDeviceContext wrapped(&dc);
  wrapped.SelectPen(gdi::CreatePen(gdi::PS_SOLID, 1, outline));
  // The null brush leaves the inside of the rectangle unpainted, so the music under the overlay
  // stays visible.
  wrapped.SelectBrush(gdi::GetStockObject(gdi::NULL_BRUSH));
  dc.Rectangle(rect_);
  const auto font =
      graphics::win::MakeFontFromParams(50, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  wrapped.SelectFont(font.handle);
  wrapped.SetBkMode(gdi::TRANSPARENT);
  wrapped.SetTextAlign(gdi::TA_LEFT | gdi::TA_TOP, graphics::win::GetOutputDeviceType(dc));
  wrapped.SetTextColor(kExtentsTextColour);
  graphics::win::TextOut(dc, {rect_.left, rect_.top}, DisplayObjectTypeName(kind_));
}

// Edges count as inside: a box from 10 to 20 takes an anchor at 20 but not at 21. The box must
// have left <= right and top <= bottom, or nothing is hit. The object's own rectangle plays no
// part.
bool DisplayObject::HitTest(const geom::Rect<int>& box) const {
  if (IsExtraDisplayType(kind_)) return false;
  const bool inside = box.left <= position_.x && position_.x <= box.right &&
                      box.top <= position_.y && position_.y <= box.bottom;
  if (!inside) return false;
  const auto track = object_ ? object_->GetTrack() : nullptr;
  return !track || track->IsEditable();
}

void DisplayObject::Draw(gdi::DeviceContext&, geom::Point<int>, Tick) {}

void DisplayObject::Draw(graphics::IRenderer&, const geom::Point<int>&, const Tick&) const {}

void DisplayObject::LButtonDblClk(geom::Point<int>, DisplayObjectType) {}

void DisplayObject::LButtonDown(geom::Point<int>, DisplayObjectType) {}

// Tests the kind passed in, not the stored one, and does nothing without a context or a page
// window.
void DisplayObject::Redisplay(DisplayObjectType kind) {
  if (!IsMainDisplayType(kind)) return;
  IQVContext* context = Context();
  IPageWindow* window = context == nullptr ? nullptr : context->GetPageWindow();
  if (window != nullptr) window->HighlightHandle(position_);
}

void DisplayObject::RButtonDblClk(geom::Point<int>, DisplayObjectType) {}

}  // namespace qv
