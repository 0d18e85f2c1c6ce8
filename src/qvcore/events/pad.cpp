/*
 * Keeps the amount of extra space at a tick and lets the user see and drag it.
 * CreateDisplayObjects puts an arrow at either edge of the space, with a kind of its own; by that
 * kind Draw picks the symbol and Finish decides between moving the pad and stretching it. Start,
 * Drag and Finish share dragging_ and dragKind_, and Finish resets both. The space changes through
 * SetPadSpace, or through CopyFrom when a snapshot is restored.
 */
#include "qvcore/events/pad.h"

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <utility>

#include "common/log.h"
#include "drawing/windowscanvas.h"
#include "qvcore/display/displayobjectfactory.h"
#include "qvcore/events/layoutmarkanchor.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/ipagemeasure.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songlock.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/records/idisplayable.h"
#include "qvcore/records/iqvcontext.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv {

Pad::Pad(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
         IUndoManager* undoManager, Tick tick, int padSpace)
    : MusicObjectImpl(context, std::move(song), notifier, undoManager, {}, {}, tick, -1,
                      static_cast<int>(ObjectType::Pad), ObjectAttributes{}, 0, 0, 0, 0, 0, Links{},
                      false),
      padSpace(padSpace) {}

int Pad::GetListType() const { return static_cast<int>(ListType::Globals); }
int Pad::GetObjectClass() const { return static_cast<int>(ObjectClass::Pad); }
std::string Pad::GetClassName() const { return "Pad"; }
std::string Pad::GetTypeName() const { return "Pad"; }

std::map<std::string, std::string> Pad::GetProperties() const {
  auto properties = MusicObjectImpl::GetProperties();
  properties.emplace("padSpace", fmt::format("{}", padSpace));
  return properties;
}

void Pad::BuildUndoObject() { RecordUndoSnapshot(Clone()); }
std::shared_ptr<IUndoable> Pad::Clone() const { return std::make_shared<Pad>(*this); }

// A null snapshot or one of another class is ignored here, whereas CopyFrom would throw on the
// wrong class.
void Pad::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  if (auto other = std::dynamic_pointer_cast<Pad>(snapshot)) CopyFrom(*other);
}

void Pad::CopyFrom(const IPersistable& source) {
  MusicObjectImpl::CopyFrom(source);
  padSpace = dynamic_cast<const Pad&>(source).padSpace;
}

// Integer division cuts toward zero, so one is added to the magnitude first and the sign is put
// back after. Gap 5 and space 3 give 15, then 16 / 2 = 8; space -3 gives -8.
int Pad::WidthForGap(int gap) const {
  const long product = static_cast<long>(gap) * padSpace;
  return static_cast<int>(product >= 0 ? (product + 1) / 2 : -((-product + 1) / 2));
}

// The inner max keeps a gap of 0 or 1 from dividing by zero. The division drops part steps in both
// directions: with space 4 and gap 8 a step is 4 units, so dx = -7 gives 4 - 1 = 3, and dx = 3
// changes nothing.
int Pad::StretchedSpace(int padSpace, int dx, int gap) {
  return std::max(1, padSpace + dx / std::max(1, gap / 2));
}

void Pad::SetPadSpace(int value) {
  if (IsLockedByTrack() || padSpace == value) return;
  // The snapshot is a clone of the current state, so it must be taken before the new value is
  // stored.
  BuildUndoObject();
  padSpace = value;
  AnnounceChanged();
}

namespace {

constexpr SymbolIndex kArrowLeft = 38;
constexpr SymbolIndex kArrowRight = 39;

}  // namespace

std::vector<std::shared_ptr<IDisplayable>> Pad::CreateDisplayObjects(
    graphics::OutputDeviceType device) {
  const auto anchor = FindLayoutMarkAnchor(*GetContext(), device, GetTick());
  if (!anchor) return {};
  const auto& ruler = anchor->ruler;
  const int gap = anchor->gap;
  const int y = anchor->y;
  // The same tick has two x positions, as the pad lies between them: the first one is its left
  // edge, the last one its right edge.
  const IRulerMeasure& system = GetContext()->GetPageMeasure().MeasureOf(*ruler);
  const auto left = system.GetXOfTick(GetTick(), RuleMarkType::AnyFirst, Snap::On);
  const auto right = system.GetXOfTick(GetTick(), RuleMarkType::AnyLast, Snap::On);
  if (!left || !right) {
    QV_LOG_ERROR("{}", !left ? left.error() : right.error());
    return {};
  }
  const auto self = std::static_pointer_cast<MusicObjectImpl>(shared_from_this());
  // The rectangle is centred on the edge, four gaps wide and two high: x = 100, y = 50 and gap = 8
  // give 84, 42, 116, 58.
  const auto arrow = [&](int x, DisplayObjectType kind) {
    return MakeDisplayObject({x, y}, {x - 2 * gap, y - gap, x + 2 * gap, y + gap}, self, kind,
                             ruler, kNoTick);
  };
  return {arrow(*left, DisplayObjectType::Pad), arrow(*right, DisplayObjectType::PadEnd)};
}

void Pad::Draw(gdi::DeviceContext& dc, geom::Point<int> at,
               const std::shared_ptr<IDisplayable>& display, Tick tick) const {
  graphics::win::WindowsCanvas canvas(dc, display);
  Draw(canvas, at, tick);
}

void Pad::Draw(graphics::IRenderer& renderer, const geom::Point<int>& at, Tick) const {
  // The pointer form of any_cast yields null instead of throwing when the renderer holds no object
  // of this type.
  const auto* current = std::any_cast<std::shared_ptr<IDisplayable>>(&renderer.GetCurrentObject());
  if (current == nullptr || !*current || !LockSong(kLockSongFailed) ||
      renderer.GetOutputDeviceType() != graphics::OutputDeviceType::Display) {
    return;
  }
  const int gap = GetContext()->GetLineGap();
  const bool leftEdge = (*current)->GetDisplayType() == DisplayObjectType::Pad;
  // The left arrow starts two gaps before its edge, the right one at its edge.
  const symboldrawing::PlacedSymbol arrow =
      leftEdge ? symboldrawing::PlacedSymbol{kArrowLeft, {at.x - 2 * gap, at.y + gap}}
               : symboldrawing::PlacedSymbol{kArrowRight, {at.x, at.y + gap}};
  symboldrawing::DrawSymbols(renderer, {arrow}, symboldrawing::MusicFonts(*GetContext(), gap),
                             symboldrawing::SymbolPen(nullptr, renderer.GetOutputDeviceType()));
}

void Pad::Start() { dragging_ = LockSong(kLockSongFailed) != nullptr; }

void Pad::Drag(gdi::DeviceContext& dc, bool, const CursorPos& position,
               DisplayObjectType kind) const {
  // Stored before the early returns, so Finish knows the dragged edge even if no outline could be
  // drawn. The field is mutable because this method is const.
  dragKind_ = kind;
  if (!position.location.isValid) return;
  IQVContext& context = *GetContext();
  const IPageMeasure& layout = context.GetPageMeasure();
  const auto ruler = layout.GetRulerFromTick(position.location.tick);
  if (!ruler) return;
  const int gap = context.GetLineGap();
  const int d = layout.GetRulerTopFromTick(position.location.tick) + gap;
  // While stretching, the outline runs from the pad's own tick to the cursor; while moving, it
  // starts at the tick under the cursor and keeps the pad's width.
  const bool stretching = kind == DisplayObjectType::PadEnd;
  const auto x0 = layout.MeasureOf(*ruler).GetXOfTick(
      stretching ? GetTick() : position.location.tick, RuleMarkType::AnyFirst, Snap::On);
  if (!x0) {
    if (stretching) QV_LOG_ERROR("{}", x0.error());
    return;
  }
  const int x1 = stretching ? position.pt.x : *x0 + (gap / 2) * padSpace;
  symboldrawing::DrawDragOutline(dc, context, {*x0, d - gap, x1, d + gap});
}

void Pad::Finish(const CursorPos& position) {
  // Both fields are cleared before the first return, so a cancelled drop leaves nothing behind for
  // the next one.
  const bool started = std::exchange(dragging_, false);
  // The kind of this drag only: a later move of the pad with other objects moves it.
  const DisplayObjectType kind = std::exchange(dragKind_, DisplayObjectType::Pad);
  const auto song = LockSong(kLockSongFailed);
  if (!song || symboldrawing::IsPlaying(*GetContext())) return;
  if (kind != DisplayObjectType::PadEnd) {
    if (!position.location.isValid || position.location.tick == GetTick()) return;
    // Without a Start before it, no undo step is opened here and the change is left to the
    // caller's step.
    if (started) song->StartNewOperation("Move Pad", kUndoableOperation);
    SetTick(position.location.tick);
    return;
  }
  // The lock and the unchanged space are tested before the undo step is opened, though SetPadSpace
  // tests them again; otherwise an empty step would be left.
  if (IsLockedByTrack()) return;
  const int space = StretchedSpace(padSpace, position.mousePt.x - position.mouseDownPt.x,
                                   GetContext()->GetLineGap());
  if (space == padSpace) return;
  if (started) song->StartNewOperation("Stretch Pad", kUndoableOperation);
  SetPadSpace(space);
}

}  // namespace qv
