/*
 * Places, draws and moves marks that stand at a bar line across the staves of a system.
 * CreateDisplayObjects finds the x for the tick, and AcrossStaves turns it into one display object
 * per stave. Draw later takes the renderer's current display object, and DrawBars paints the shape
 * that its kind selects in kShapes. A drag runs through Start, Drag and Finish, with pendingMove
 * holding back the undo step until the drop. Subclasses supply the display kinds and Clone.
 */
#include "qvcore/events/jumpimpl.h"

#include <algorithm>
#include <any>
#include <array>
#include <optional>
#include <utility>

#include "drawing/rendererprimitives.h"
#include "drawing/windowscanvas.h"
#include "qvcore/display/displayobjectfactory.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/ipagemeasure.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/stavegeometry.h"
#include "qvcore/records/idisplayable.h"
#include "qvcore/records/iqvcontext.h"
#include "qvcore/records/irenderer.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv {
namespace {

using Kind = DisplayObjectType;
constexpr graphics::Colour kJumpBlack = 0xff000000;

// A bar centred offsetTimes × (gap / offsetDivisor) from x, gap / widthDivisor wide.
struct BarStroke {
  // The division comes first and drops its remainder: for -3 and 4 with a gap of 10 the offset is
  // -3 × 2 = -6, not -7.
  int offsetTimes;  // the offset is offsetTimes × (gap / offsetDivisor)
  int offsetDivisor;
  int widthDivisor;
};

struct Shape {
  // The kind for the first stave and the one for later staves share a shape.
  std::array<Kind, 2> kinds;
  std::array<BarStroke, 2> bars;
  int dotsQuarters;  // the dots' centre from x, in quarter gaps; 0 none
};

// A closing shape ends at its bar line, so the stave it closes ends with its thick bar.
constexpr std::array kShapes{
    Shape{{Kind::DoubleBar, Kind::DoubleBarExtra}, {BarStroke{0, 1, 8}, BarStroke{-1, 3, 8}}, 0},
    Shape{{Kind::EndOfSong, Kind::EndOfSongExtra}, {BarStroke{-1, 4, 2}, BarStroke{-3, 4, 8}}, 0},
    Shape{{Kind::RepeatEnd, Kind::RepeatEndExtra}, {BarStroke{-1, 4, 2}, BarStroke{-3, 4, 8}}, -5},
    Shape{{Kind::RepeatStart, Kind::RepeatStartExtra}, {BarStroke{0, 1, 2}, BarStroke{1, 2, 8}}, 4},
};

const Shape* ShapeOf(Kind kind) {
  const auto* shape = std::ranges::find_if(kShapes, [kind](const Shape& s) {
    return std::ranges::find(s.kinds, kind) != s.kinds.end();
  });
  // Null for kinds outside the table, such as the plain Jump and JumpExtra, for which DrawBars
  // then paints nothing.
  return shape == kShapes.end() ? nullptr : shape;
}

}  // namespace

// A jump is created without track or stave and with pitch -1; it belongs to the globals list and
// is repeated over the staves when displayed.
JumpImpl::JumpImpl(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                   IUndoManager* undoManager, Tick tick, int objectType)
    : MusicObjectImpl(context, std::move(song), notifier, undoManager, {}, {}, tick, -1, objectType,
                      ObjectAttributes{}, 0, 0, 0, 0, 0, Links{}, false) {}

DisplayObjectType JumpImpl::GetJumpDisplayType() const { return Kind::Jump; }
DisplayObjectType JumpImpl::GetJumpExtraDisplayType() const { return Kind::JumpExtra; }
int JumpImpl::GetListType() const { return static_cast<int>(ListType::Globals); }

void JumpImpl::BuildUndoObject() {
  if (LockSong(kLockSongFailed)) RecordUndoSnapshot(Clone());
}

void JumpImpl::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  // CopyFrom is virtual, so a subclass with further state restores it by overriding that method.
  if (auto other = std::dynamic_pointer_cast<JumpImpl>(snapshot)) CopyFrom(*other);
}

std::vector<std::shared_ptr<IDisplayable>> JumpImpl::CreateDisplayObjects(
    graphics::OutputDeviceType device) {
  if (!LockSong(kLockSongFailed)) return {};
  const IPageMeasure& page = GetContext()->GetPageMeasure();
  const auto ruler = page.GetRulerFromTick(GetTick());
  if (!ruler) return {};
  const IRulerMeasure& system = page.MeasureOf(*ruler);
  const int gap = GetContext()->GetLineGap();
  const Tick tick = GetTick();
  std::optional<int> x;
  // At the start of a system there is no earlier bar in it to stand on, so x is derived from the
  // last mark at that tick.
  if (tick == system.GetStartTick()) {
    const auto last = system.GetXOfTick(tick, RuleMarkType::AnyLast, Snap::On);
    // Clear of the first note: the ruler constructor leaves room for it there.
    if (last) x = *last - 3 * gap;
  } else {
    // The first hit wins. A jump on tick 1919, the last of a bar, first tries the bar line at
    // 1920; one on 1920 tries 1921, then finds its own bar line; elsewhere the first mark at the
    // tick is used.
    for (const auto& [at, type] : {std::pair{tick + 1, RuleMarkType::Bar},
                                   {tick, RuleMarkType::Bar},
                                   {tick, RuleMarkType::AnyFirst}}) {
      const auto found = system.GetXOfTick(at, type, Snap::On);
      if (found) {
        x = *found;
        break;
      }
    }
  }
  if (!x) return {};
  // The half width has to hold the widest shape: with a gap of 8 it is 12, and the dots of a
  // closing repeat, centred at -10 and reaching 2 to either side, end exactly at -12.
  return AcrossStaves(device, ruler, *x, (3 * gap) / 2, GetJumpDisplayType(),
                      GetJumpExtraDisplayType());
}

std::vector<std::shared_ptr<IDisplayable>> JumpImpl::AcrossStaves(
    graphics::OutputDeviceType device, const std::shared_ptr<Ruler>& ruler, int x, int halfWidth,
    DisplayObjectType first, DisplayObjectType extra) {
  std::vector<std::shared_ptr<IDisplayable>> objects;
  const IPageMeasure& layout = GetContext()->GetPageMeasure();
  const int gap = GetContext()->GetLineGap();
  const auto self = std::static_pointer_cast<MusicObjectImpl>(shared_from_this());
  for (auto stave = layout.GetNextStaveInRuler(device, nullptr); stave;
       stave = layout.GetNextStaveInRuler(device, stave)) {
    // This y is the middle line of a five-line stave, two gaps below its top line; the rectangles
    // and the dots are measured from it.
    const int y = layout.MeasureOf(*ruler).GetTop() + stave->GetScreenOffset() +
                  gap * (stave->GetSpaceAbove() + 2);
    const bool isFirst = objects.empty();
    const int join = stave->IsJoinToLast() && layout.HasPreviousStaveInRuler(device, stave)
                         ? layout.GetDistanceFromPreviousStave(device, stave)
                         : 0;
    // A joined stave starts its bar at the bottom line of the stave above, closing the space
    // between them. With a gap of 8, y at 200 and a distance of 80, the top is 200 - 80 + 16 = 136
    // instead of 184. The first stave shown has nothing to join.
    const int top = !isFirst && join != 0 ? y - join + 2 * gap : y - 2 * gap;
    objects.push_back(MakeDisplayObject({x, y}, {x - halfWidth, top, x + halfWidth, y + 2 * gap},
                                        self, isFirst ? first : extra, ruler, kNoTick));
  }
  return objects;
}

void JumpImpl::DrawBars(graphics::IRenderer& renderer, const IDisplayable& display, int gap,
                        bool verticalLineFix) {
  const Shape* shape = ShapeOf(display.GetDisplayType());
  if (shape == nullptr) return;
  const geom::Point<int> at = display.GetPosition();
  const geom::Rect<int> rect = display.GetRect();
  for (const BarStroke& bar : shape->bars) {
    const int centre = at.x + bar.offsetTimes * (gap / bar.offsetDivisor);
    // The height comes from the display object's rectangle, so a bar joined to the stave above is
    // drawn through the space between them.
    graphics::DrawBarLine(renderer, {centre, rect.top}, rect.bottom - rect.top,
                          gap / bar.widthDivisor, kJumpBlack, verticalLineFix);
  }
  if (shape->dotsQuarters == 0) return;
  const int cx = at.x + shape->dotsQuarters * (gap / 4);
  const int q = gap / 4;
  // The dots sit half a gap above and below the middle line, in the two spaces beside it, as
  // squares of half a gap; with a gap of 8 they are 4 by 4.
  for (const int cy : {at.y - gap / 2, at.y + gap / 2}) {
    renderer.FillRectangle({cx - q, cy - q, cx + q, cy + q}, kJumpBlack);
  }
}

void JumpImpl::Draw(gdi::DeviceContext& dc, geom::Point<int> at,
                    const std::shared_ptr<IDisplayable>& display, Tick tick) const {
  graphics::win::WindowsCanvas canvas(dc, display);
  Draw(canvas, at, tick);
}

void JumpImpl::Draw(graphics::IRenderer& renderer, const geom::Point<int>&, Tick) const {
  // The pointer form of any_cast yields null when the renderer holds nothing or another type, so
  // such a call draws nothing. The point passed in is unused; the position comes from the display
  // object, which also tells the stave.
  const auto* current = std::any_cast<std::shared_ptr<IDisplayable>>(&renderer.GetCurrentObject());
  if (current == nullptr || !*current || !LockSong(kLockSongFailed)) return;
  const ControlFlags& flags = GetContext()->GetControlFlags();
  DrawBars(renderer, **current, GetContext()->GetLineGap(), flags.verticalLineFix);
}

void JumpImpl::Start() {
  // This just marks a move as begun; no operation is opened yet, so a drag that Finish rejects
  // leaves no undo step.
  if (LockSong(kLockSongFailed)) pendingMove.Begin();
}

void JumpImpl::Drag(gdi::DeviceContext& dc, bool, const CursorPos& position,
                    DisplayObjectType) const {
  if (!position.location.isValid) return;
  IQVContext& context = *GetContext();
  const IPageMeasure& layout = context.GetPageMeasure();
  const Tick tick = position.location.tick;
  const auto ruler = layout.GetRulerFromTick(tick);
  if (!ruler) return;
  const int gap = context.GetLineGap();
  const int r = layout.GetRulerTopFromTick(tick);
  const auto first = layout.MeasureOf(*ruler).GetFirstStave();
  const auto last = layout.MeasureOf(*ruler).GetLastStave();
  // The outline spans the system under the pointer, from the top line of its first stave to the
  // bottom line of its last; a missing stave falls back to the system's top.
  const int top = r + (first ? stavegeometry::TopLine(*first, gap) : 0);
  const int bottom = r + (last ? stavegeometry::BottomLine(*last, gap) : 0);
  // The outline follows the raw pointer x, while Finish stores the location's tick, so the dropped
  // mark may settle beside it.
  const int px = position.pt.x;
  symboldrawing::DrawDragOutline(dc, context, {px - gap / 4, top, px + gap / 4, bottom});
}

void JumpImpl::Finish(const CursorPos& position) {
  const auto song = LockSong(kLockSongFailed);
  // The song is tested first, because Open below dereferences it. A rejected drop must cancel the
  // pending move, or it would stay begun after the drag is over.
  if (!song || symboldrawing::IsPlaying(*GetContext()) || !position.location.isValid) {
    pendingMove.Cancel();
    return;
  }
  // Open comes before SetTick so that the change of tick falls into the step named after this
  // type.
  pendingMove.Open(*song, GetTypeName());
  SetTick(position.location.tick);
}

}  // namespace qv
