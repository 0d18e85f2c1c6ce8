/*
 * Builds and edits the stretch between a region's tick and its end tick, with names, codes and
 * display kinds read through a pointer into the shared kind table. The setters hold the end at
 * least the minimum span after the tick and take the undo snapshot before they change anything.
 * For display, the region is cut into one or two parts whose kind and rectangle travel with them;
 * PieceOf later turns such a part back into coordinates for the concrete DrawShape. A mouse
 * gesture runs Start, Drag, Finish: Drag only draws an outline and notes which part is held, and
 * Finish changes the region.
 */
#include "qvcore/events/regionimpl.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "common/log.h"
#include "drawing/primitivegeometry.h"
#include "drawing/windowscanvas.h"
#include "qvcore/display/displayobjectfactory.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/model/ipagemeasure.h"
#include "qvcore/model/ipagesize.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/restoreundoscopeexit.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/records/idisplayable.h"
#include "qvcore/records/idisplaylist.h"
#include "qvcore/records/iqvcontext.h"
#include "qvcore/records/irenderer.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv {
namespace {

// Where regions snap: AnyLast, divisions and pads.
constexpr int kAnyLast = 1;
constexpr int kDivision = 10;
constexpr int kPad = 15;

// An unknown code falls back to the first row, the abstract region, so the result can be
// dereferenced without a test.
const RegionKind& KindOf(int objectType) {
  const RegionKind* kind = FindRegionKind(objectType);
  return kind != nullptr ? *kind : kRegionKinds.front();
}

// The x of a tick at its bar line, else at its rightmost mark or between marks.
Expected<int> XAtBarOrAnyLast(const IRulerMeasure& system, Tick tick, Snap snap) {
  auto x = system.GetXOfTick(tick, RuleMarkType::Bar, snap);
  if (!x) x = system.GetXOfTick(tick, RuleMarkType::AnyLast, snap);
  return x;
}

}  // namespace

// The end tick is stored as given; the minimum span is applied only by the setters. dragKind_ is
// read out of kind_, so kind_ has to stay declared before it in the class.
RegionImpl::RegionImpl(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                       IUndoManager* undoManager, std::weak_ptr<Track> track,
                       std::weak_ptr<Stave> stave, Tick tick, Tick endTick, int pitch,
                       int objectType)
    : MusicObjectImpl(context, std::move(song), notifier, undoManager, std::move(track),
                      std::move(stave), tick, pitch, objectType, ObjectAttributes{}, 0, 0, 0, 0, 0,
                      Links{}, false),
      kind_(&KindOf(objectType)),
      endTick_(endTick),
      dragKind_(kind_->Kind(RegionPart::Whole)) {}

DisplayObjectType RegionImpl::GetRegionDisplayType() const {
  return kind_->Kind(RegionPart::Whole);
}
DisplayObjectType RegionImpl::GetRegionStartDisplayType() const {
  return kind_->Kind(RegionPart::Start);
}
DisplayObjectType RegionImpl::GetRegionEndDisplayType() const {
  return kind_->Kind(RegionPart::End);
}
DisplayObjectType RegionImpl::GetRegionToDisplayType() const { return kind_->Kind(RegionPart::To); }

// Comparing addresses is enough to recognise the abstract base, because kind_ always points into
// the one shared table.
bool RegionImpl::IsRegionDisplayType(DisplayObjectType kind) const {
  return kind_ == &kRegionKinds.front() || kind == GetRegionDisplayType();
}
bool RegionImpl::IsStartPiece(DisplayObjectType kind) const {
  return kind == GetRegionDisplayType() || kind == GetRegionStartDisplayType();
}
bool RegionImpl::IsEndPiece(DisplayObjectType kind) const {
  return kind == GetRegionDisplayType() || kind == GetRegionEndDisplayType();
}
bool RegionImpl::IsStretchKind(DisplayObjectType kind) const {
  return kind == GetRegionEndDisplayType() || kind == GetRegionToDisplayType();
}

int RegionImpl::GetObjectClass() const { return static_cast<int>(kind_->objectClass); }
std::string RegionImpl::GetClassName() const { return std::string(kind_->className); }
std::string RegionImpl::GetTypeName() const { return std::string(kind_->typeName); }

// emplace keeps an existing entry, so an "endTick" already supplied by the base would win over
// this one.
std::map<std::string, std::string> RegionImpl::GetProperties() const {
  auto properties = MusicObjectImpl::GetProperties();
  properties.emplace("endTick", fmt::format("{}", endTick_));
  return properties;
}

int RegionImpl::GetPitchReference() const { return pitchreference::kTrebleClef; }
std::vector<int> RegionImpl::GetSnapRuleMarkTypes() const { return {kAnyLast, kDivision, kPad}; }

int RegionImpl::MinimumSpan() const { return GetContext()->GetDisplaySettings().minimumRegionSpan; }

// With tick 100 and a minimum span of 48, a request for 120 is raised to 148, while a request for
// 200 is kept.
void RegionImpl::SetEndTick(Tick requested) {
  SetValue(endTick_, std::max(requested, GetTick() + MinimumSpan()));
}

Expected<void> RegionImpl::SetTick(std::string_view, std::string_view) { return {}; }

// The old tick and end are read before anything changes, because the new end is the old one plus
// the distance moved: 100 to 300 moved to 250 ends at 450. The base tick is set before the end,
// since SetEndTick measures the minimum span from GetTick(). A region shorter than the minimum
// therefore grows when it is moved.
void RegionImpl::SetTick(Tick tick) {
  if (IsLockedByTrack()) return;
  const Tick oldTick = GetTick();
  const Tick oldEnd = endTick_;
  BuildUndoObject();
  MusicObjectImpl::SetTick(tick);
  SetEndTick(oldEnd + tick - oldTick);
}

void RegionImpl::SetTickRaw(Tick tick) {
  // The end must be shifted first, while GetTick() still returns the old tick; after the base call
  // the difference would be lost. No minimum span is applied here.
  endTick_ += tick - GetTick();
  MusicObjectImpl::SetTickRaw(tick);
}

// The snapshot is a full clone of the present state, so this has to run before the change it
// protects. Without a song nothing is recorded.
void RegionImpl::BuildUndoObject() {
  if (LockSong(kLockSongFailed)) RecordUndoSnapshot(Clone());
}

void RegionImpl::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  const auto song = LockSong(kUnableToLockSong);
  if (!song) return;
  const auto other = std::dynamic_pointer_cast<RegionImpl>(snapshot);
  // CopyFrom does not copy the kind, so a snapshot of another class is ignored rather than mixed
  // into this object. The scope is built before the copy and ends with this block, ahead of
  // MarkRestored, which also runs when the snapshot did not fit.
  if (other && other->GetObjectClass() == GetObjectClass()) {
    const RestoreUndoScopeExit scope(song, *this, other->GetTrack());
    CopyFrom(*other);
  }
  MarkRestored();
}

void RegionImpl::CopyFrom(const IPersistable& source) {
  // The cast to a reference throws std::bad_cast for a source that is no region, before any field
  // has changed. The kind and the drag state stay those of this object.
  const auto& other = dynamic_cast<const RegionImpl&>(source);
  MusicObjectImpl::CopyFrom(source);
  endTick_ = other.endTick_;
}

Expected<int> RegionImpl::GetPosition(graphics::OutputDeviceType device) const {
  const auto point = GetContext()->GetPageMeasure().CalcPosition(
      device, GetTick(), GetPitch(), GetStave(), RuleMarkType::AnyLast, false);
  if (!point) return std::unexpected(point.error());
  return point->y;
}

// Errors in finding a coordinate are logged and give an empty list. A start tick that lies on no
// shown system gives an empty list without a log entry, as that is normal for a region on another
// page.
std::vector<std::shared_ptr<IDisplayable>> RegionImpl::CreateDisplayObjects(
    graphics::OutputDeviceType device) {
  const auto x = GetX();
  if (!x) {
    QV_LOG_ERROR("{}", x.error());
    return {};
  }
  const auto y = GetPosition(device);
  if (!y) {
    QV_LOG_ERROR("{}", y.error());
    return {};
  }
  IQVContext& context = *GetContext();
  const IPageMeasure& layout = context.GetPageMeasure();
  const auto first = layout.GetRulerFromTick(GetTick());
  if (!first) return {};
  const auto startX = XAtBarOrAnyLast(layout.MeasureOf(*first), GetTick(), Snap::On);
  if (!startX) {
    QV_LOG_ERROR("{}", startX.error());
    return {};
  }
  const int g = context.GetLineGap();
  // The start is set a quarter gap to the right of the mark. The rectangles below reach one gap
  // further out on each side, which the shapes take off again: with a gap of 8 and a mark at 100,
  // left is 102, the rectangle starts at 94 and the drawing at 94 + 8 = 102.
  const int left = *startX + g / 4;
  const int p = *y;
  const IPageSize& page = context.GetPageSize();
  const int margin = page.GetPaperSize().width - page.GetMargins().right;
  const auto self = std::static_pointer_cast<MusicObjectImpl>(shared_from_this());
  const auto firstPart = [&] {
    return MakeDisplayObject({left, p}, {left - g, p - 2 * g, margin + g, p + 2 * g}, self,
                             GetRegionStartDisplayType(), first, kNoTick);
  };
  // A region ending on the closing bar line of its first system ends on that system: rulers
  // show [start, end), so the end tick of a system lies on no system of its own.
  const auto last =
      endTick_ == layout.MeasureOf(*first).GetEndTick() ? first : layout.GetRulerFromTick(endTick_);
  // Running past the page: the first part only, up to the margin.
  if (!last) return {firstPart()};
  const IRulerMeasure& lastSystem = layout.MeasureOf(*last);
  // The margin stands in for the end's x when the region reaches the last tick of its system or
  // the bar line closing it. For a system ending at 1920, an end of 1918 is looked up, while 1919
  // and 1920 take the margin.
  int endX = margin;
  if (endTick_ < lastSystem.GetEndTick() - 1) {
    const auto found = XAtBarOrAnyLast(lastSystem, endTick_, Snap::On);
    if (!found) {
      QV_LOG_ERROR("{}", found.error());
      return {};
    }
    endX = *found;
  }
  // This mirrors the quarter gap at the start, so that the drawing stops just short of the mark or
  // margin.
  endX -= g / 4;
  // On one system the region is a single piece plus an end handle. The handle's rectangle has no
  // width, which is how PieceOf knows not to draw it, and its own kind makes a drag stretch the
  // end instead of moving the region.
  if (last == first) {
    return {MakeDisplayObject({left, p}, {left - g, p - 2 * g, endX + g, p + 2 * g}, self,
                              GetRegionDisplayType(), first, kNoTick),
            MakeDisplayObject({endX, p}, {endX, p, endX, p}, self, GetRegionToDisplayType(), last,
                              kNoTick)};
  }
  const auto lastLeft =
      lastSystem.GetXOfTick(lastSystem.GetStartTick(), RuleMarkType::AnyLast, Snap::On);
  if (!lastLeft) {
    QV_LOG_ERROR("{}", lastLeft.error());
    return {};
  }
  // The first part's y belongs to another system, so it is worked out again for this one. It goes
  // into the part's position, from which PieceOf takes the y to draw at.
  const int endY = lastSystem.GetYOfPitchOnStave(GetStave(), GetPitch());
  return {firstPart(),
          MakeDisplayObject({endX, endY}, {*lastLeft - g, endY - 2 * g, endX + g, endY + 2 * g},
                            self, GetRegionEndDisplayType(), last, kNoTick)};
}

void RegionImpl::ReDisplay() {
  GetContext()->GetDisplayList().ShowObjectOnDisplay(
      std::static_pointer_cast<MusicObjectImpl>(shared_from_this()));
}

void RegionImpl::Draw(gdi::DeviceContext& dc, geom::Point<int>,
                      const std::shared_ptr<IDisplayable>& display, Tick) const {
  if (!display) return;
  // Wrapping the device context in a canvas lets the window share DrawPiece with the other
  // renderers.
  graphics::win::WindowsCanvas canvas(dc, display);
  DrawPiece(canvas, *display);
}

void RegionImpl::DrawPiece(graphics::IRenderer& renderer, const IDisplayable& display) const {
  if (const auto piece = PieceOf(display)) DrawShape(renderer, *piece);
}

std::optional<RegionPiece> RegionImpl::PieceOf(const IDisplayable& display) const {
  const geom::Rect<int> rect = display.GetRect();
  if (rect.right == rect.left || !LockSong(kLockSongFailed)) return std::nullopt;
  const DisplayObjectType kind = display.GetDisplayType();
  return RegionPiece{
      rect.left,          rect.right,      display.GetPosition().y, GetContext()->GetLineGap(),
      IsStartPiece(kind), IsEndPiece(kind)};
}

int RegionImpl::LineWidth() const {
  // A row without a thickness setting gives width 0, so a shape of such a kind has to set its own
  // pen width.
  if (kind_->thickness == nullptr) return 0;
  return graphics::ThicknessToWidth(GetContext()->GetDisplaySettings().*(kind_->thickness));
}

graphics::Pen RegionImpl::LinePen(graphics::OutputDeviceType device) const {
  graphics::Pen pen = symboldrawing::SymbolPen(GetTrack(), device);
  pen.width = static_cast<float>(LineWidth());
  return pen;
}

void RegionImpl::DrawSymbolAt(graphics::IRenderer& renderer, SymbolIndex symbol,
                              geom::Point<int> at) const {
  const int gap = GetContext()->GetLineGap();
  symboldrawing::DrawSymbols(renderer, {{symbol, at}},
                             symboldrawing::MusicFonts(*GetContext(), gap),
                             symboldrawing::SymbolPen(GetTrack(), renderer.GetOutputDeviceType()));
}

void RegionImpl::Start() {
  dragKind_ = GetRegionDisplayType();
  // Only a Start that found the song counts as a begun drag; Finish opens a new undo step on the
  // strength of this flag.
  dragging_ = LockSong(kLockSongFailed) != nullptr;
}

std::optional<geom::Rect<int>> RegionImpl::DragOutline(const Ruler& ruler,
                                                       const CursorPos& position,
                                                       DisplayObjectType kind) const {
  IQVContext& context = *GetContext();
  const IPageMeasure& page = context.GetPageMeasure();
  const IRulerMeasure& system = page.MeasureOf(ruler);
  const auto& location = position.location;
  const int g = context.GetLineGap();
  const int y = PitchUtils::GetYFromStaveAndPitchForType(
      page, ruler, pitchreference::kTrebleClef, StavePitch(location.stave.lock(), location.pitch),
      0);
  const auto snap = static_cast<Snap>(context.GetSnap());
  Expected<int> left = 0;
  Expected<int> right = 0;
  // When stretching, the start stays put and the end follows the mouse. The outline covers only
  // the system under the mouse, so a region starting at 480 and stretched on a system that begins
  // at 1920 is outlined from that system's left end.
  if (IsStretchKind(kind)) {
    left = GetTick() > system.GetStartTick()
               ? XAtBarOrAnyLast(system, GetTick(), snap)
               : system.GetXOfTick(system.GetStartTick(), RuleMarkType::AnyLast, snap);
    right = XAtBarOrAnyLast(system, location.tick, snap);
  } else {
    left = XAtBarOrAnyLast(system, location.tick, snap);
    // When moving, the outline keeps the region's length, or the minimum span if that is longer,
    // and is cut at the end of the system. A region of length 960 held at 3000 would end at 3960,
    // so on a system ending at 3840 it stops there.
    const Tick end = location.tick + std::max(endTick_ - GetTick(), MinimumSpan());
    right = end < system.GetEndTick()
                ? XAtBarOrAnyLast(system, end, snap)
                : system.GetXOfTick(system.GetEndTick(), RuleMarkType::AnyLast, snap);
  }
  if (!left || !right) {
    QV_LOG_ERROR("{}", !left ? left.error() : right.error());
    return std::nullopt;
  }
  return geom::Rect<int>{*left, y - g, *right, y + g};
}

void RegionImpl::Drag(gdi::DeviceContext& dc, bool, const CursorPos& position,
                      DisplayObjectType kind) const {
  // The kind is noted before the position is checked, because Finish is not told which part was
  // held and relies on this value.
  dragKind_ = kind;
  if (!position.location.isValid || !LockSong(kLockSongFailed)) return;
  const auto system = GetContext()->GetPageMeasure().GetRulerFromTick(position.location.tick);
  if (!system) return;
  if (const auto outline = DragOutline(*system, position, kind)) {
    symboldrawing::DrawDragOutline(dc, *GetContext(), *outline);
  }
}

void RegionImpl::Finish(const CursorPos& position) {
  // Both drag fields are reset before the first early return, so an abandoned drop cannot affect
  // the next gesture.
  const bool started = std::exchange(dragging_, false);
  const DisplayObjectType kind = std::exchange(dragKind_, GetRegionDisplayType());
  const auto song = LockSong(kLockSongFailed);
  if (!song || symboldrawing::IsPlaying(*GetContext()) || !position.location.isValid) return;
  const auto& location = position.location;
  const bool stretching = IsStretchKind(kind);
  const auto stave = location.stave.lock();
  const int pitch =
      PitchUtils::DisplayPitchToNotePitch(0, pitchreference::kTrebleClef, location.pitch);
  // The stretch is compared after the same raising that SetEndTick does. With tick 100, minimum
  // span 48 and end 148, a drop at 120 would give 148 again, so no undo step is opened for it. A
  // drop without a stave counts as staying on the present one.
  const bool unchanged = stretching ? std::max(location.tick, GetTick() + MinimumSpan()) == endTick_
                                    : location.tick == GetTick() && pitch == GetPitch() &&
                                          (!stave || stave == GetStave());
  if (unchanged || IsLockedByTrack()) return;
  if (started) {
    song->StartNewOperation(fmt::format("{} {}", stretching ? "Stretch" : "Move", GetTypeName()),
                            kUndoableOperation);
  }
  // The snapshot comes after the new operation has been opened and before the setters, so it
  // belongs to this step and holds the old values.
  BuildUndoObject();
  if (stretching) {
    SetEndTick(location.tick);
  } else {
    SetTick(location.tick);
    SetPitch(pitch);
    if (stave) SetStave(stave);
  }
  // The change is announced once, after tick, pitch and stave have all reached their new values.
  AnnounceChanged();
}

}  // namespace qv
