/*
 * Keeps a space mark at a tick, whose width is either a fixed number or a percentage of a base
 * width, and shows it as a symbol on screen. Changes to its values go through one setter path that
 * records undo first and announces afterwards. A drag runs from Start through Drag, which only
 * draws an outline, to Finish, which either moves the mark inside an undo operation or cancels.
 * Moves and accepted edits rebuild the page.
 */
#include "qvcore/events/customspace.h"

#include <fmt/format.h>

#include <any>
#include <cstdlib>

#include "common/log.h"
#include "drawing/windowscanvas.h"
#include "qvcore/display/displayobjectfactory.h"
#include "qvcore/events/layoutmarkanchor.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/stringutils.h"
#include "qvcore/model/ipagemeasure.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/stavegeometry.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/records/idisplayable.h"
#include "qvcore/records/iobjecteditors.h"
#include "qvcore/records/iqvcontext.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv {

// The empty argument after the undo manager leaves the mark without a track; it has a stave and a
// tick only. The factor is stored as given, without the lower limit SetFactor applies.
CustomSpace::CustomSpace(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                         IUndoManager* undoManager, std::weak_ptr<Stave> stave, Tick tick,
                         int factor, bool isRelative, int appliesTo)
    : MusicObjectImpl(context, std::move(song), notifier, undoManager, {}, std::move(stave), tick,
                      -1, static_cast<int>(ObjectType::Space), ObjectAttributes{}, 0, 0, 0, 0, 0,
                      Links{}, false),
      factor(factor),
      isRelative(isRelative),
      appliesTo(appliesTo) {}

int CustomSpace::GetListType() const { return static_cast<int>(ListType::Globals); }
int CustomSpace::GetObjectClass() const { return static_cast<int>(ObjectClass::CustomSpace); }
std::string CustomSpace::GetClassName() const { return "CustomSpace"; }
std::string CustomSpace::GetTypeName() const { return "Custom Space"; }

// Any value other than the first two reads as the end of the song, unknown ones included.
std::string CustomSpace::AppliesToText(int appliesTo) {
  if (appliesTo == static_cast<int>(AppliesTo::EndOfBar)) return "EndOfBar";
  if (appliesTo == static_cast<int>(AppliesTo::EndOfLine)) return "EndOfLine";
  return "EndOfSong";
}

std::map<std::string, std::string> CustomSpace::GetProperties() const {
  auto properties = MusicObjectImpl::GetProperties();
  // emplace keeps an entry that is already there, so a base property of the same name would win
  // over these.
  properties.emplace("factor", fmt::format("{}", factor));
  properties.emplace("isRelative", FlagText(isRelative));
  properties.emplace("appliesTo", AppliesToText(appliesTo));
  return properties;
}

void CustomSpace::BuildUndoObject() { RecordUndoSnapshot(Clone()); }
std::shared_ptr<IUndoable> CustomSpace::Clone() const {
  return std::make_shared<CustomSpace>(*this);
}

// A snapshot of another type is ignored here, before CopyFrom could throw on it.
void CustomSpace::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  if (auto other = std::dynamic_pointer_cast<CustomSpace>(snapshot)) CopyFrom(*other);
}

void CustomSpace::CopyFrom(const IPersistable& source) {
  MusicObjectImpl::CopyFrom(source);
  // The reference cast throws std::bad_cast when the source is not a custom space.
  const auto& other = dynamic_cast<const CustomSpace&>(source);
  factor = other.factor;
  isRelative = other.isRelative;
  appliesTo = other.appliesTo;
}

// A relative factor is a percentage, rounded to nearest with halves away from zero: base 30 at
// factor 75 gives 2250, then 2300 / 100 = 23. The rounding works on the absolute value because
// integer division cuts toward zero; adding 50 to -2250 directly would give -22 instead of -23.
int CustomSpace::WidthFor(int baseWidth) const {
  if (!isRelative) return factor;
  const long product = static_cast<long>(baseWidth) * factor;
  const long rounded = (std::labs(product) + 50) / 100;
  return static_cast<int>(product < 0 ? -rounded : rounded);
}

template <typename T>
void CustomSpace::Store(T& field, T value) {
  // An unchanged value leaves no undo record and no announcement.
  if (IsLockedByTrack() || field == value) return;
  // The snapshot must be taken before the write, or undo would bring back the new value.
  BuildUndoObject();
  field = value;
  AnnounceChanged();
}

// Limited before the comparison in Store, so setting -5 on a factor of 0 counts as no change.
void CustomSpace::SetFactor(int value) { Store(factor, value < 1 ? 0 : value); }
void CustomSpace::SetIsRelative(bool value) { Store(isRelative, value); }
void CustomSpace::SetAppliesTo(int value) { Store(appliesTo, value); }

namespace {

constexpr SymbolIndex kCustomSpaceSymbol = 40;

}  // namespace

std::vector<std::shared_ptr<IDisplayable>> CustomSpace::CreateDisplayObjects(
    graphics::OutputDeviceType device) {
  const auto anchor = FindLayoutMarkAnchor(*GetContext(), device, GetTick());
  if (!anchor) return {};
  const auto& ruler = anchor->ruler;
  const int gap = anchor->gap;
  const int y = anchor->y;
  const IRulerMeasure& system = GetContext()->GetPageMeasure().MeasureOf(*ruler);
  // A bar mark at the tick is preferred; other marks are tried only when there is none. If both
  // lookups fail, the error is logged and nothing is shown.
  auto x = system.GetXOfTick(GetTick(), RuleMarkType::Bar, Snap::On);
  if (!x) x = system.GetXOfTick(GetTick(), RuleMarkType::AnyLast, Snap::On);
  if (!x) {
    QV_LOG_ERROR("{}", x.error());
    return {};
  }
  // The box starts half a gap left of the mark and is four gaps wide and two high: with a gap of
  // 10 and the mark at 100, 50 it spans 95 to 135 across and 40 to 60 down.
  const int left = *x - gap / 2;
  return {MakeDisplayObject({*x, y}, {left, y - gap, left + 4 * gap, y + gap},
                            std::static_pointer_cast<MusicObjectImpl>(shared_from_this()),
                            DisplayObjectType::Space, ruler, kNoTick)};
}

void CustomSpace::Draw(gdi::DeviceContext& dc, geom::Point<int> at,
                       const std::shared_ptr<IDisplayable>& display, Tick tick) const {
  graphics::win::WindowsCanvas canvas(dc, display);
  Draw(canvas, at, tick);
}

// Draws on a display only, so the symbol stays off other output such as print.
void CustomSpace::Draw(graphics::IRenderer& renderer, const geom::Point<int>& at, Tick) const {
  if (!LockSong(kLockSongFailed) ||
      renderer.GetOutputDeviceType() != graphics::OutputDeviceType::Display) {
    return;
  }
  const int gap = GetContext()->GetLineGap();
  symboldrawing::DrawSymbols(renderer, {{kCustomSpaceSymbol, {at.x, at.y + gap}}},
                             symboldrawing::MusicFonts(*GetContext(), gap),
                             symboldrawing::SymbolPen(nullptr, renderer.GetOutputDeviceType()));
}

void CustomSpace::LButtonDblClk() {
  IObjectEditors* editors = GetContext()->GetObjectEditors();
  if (editors == nullptr) return;
  // An error or empty result counts as not edited, and the page is then left as it is.
  if (editors->EditObject(shared_from_this()).value_or(false)) {
    symboldrawing::RebuildPage(*GetContext());
  }
}

void CustomSpace::EditObject(int /*command*/) { LButtonDblClk(); }

void CustomSpace::Start() {
  if (LockSong(kLockSongFailed)) pendingMove.Begin();
}

// Changes nothing in the song: it draws a vertical line at the pointer from the top line of the
// first stave to the bottom line of the last. A missing stave falls back to the top of the ruler.
void CustomSpace::Drag(gdi::DeviceContext& dc, bool, const CursorPos& position,
                       DisplayObjectType) const {
  if (!position.location.isValid) return;
  IQVContext& context = *GetContext();
  const IPageMeasure& layout = context.GetPageMeasure();
  const auto ruler = layout.GetRulerFromTick(position.location.tick);
  if (!ruler) return;
  const int gap = context.GetLineGap();
  const int r = layout.GetRulerTopFromTick(position.location.tick);
  const auto first = layout.MeasureOf(*ruler).GetFirstStave();
  const auto last = layout.MeasureOf(*ruler).GetLastStave();
  const int top = r + (first ? stavegeometry::TopLine(*first, gap) : 0);
  const int bottom = r + (last ? stavegeometry::BottomLine(*last, gap) : 0);
  symboldrawing::DrawDragOutline(dc, context, {position.pt.x, top, position.pt.x, bottom});
}

void CustomSpace::Finish(const CursorPos& position) {
  const auto song = LockSong(kLockSongFailed);
  // A drop during playback or outside a valid location ends the move begun in Start without
  // changing the tick.
  if (!song || symboldrawing::IsPlaying(*GetContext()) || !position.location.isValid) {
    pendingMove.Cancel();
    return;
  }
  // Opened before the tick changes, so that the change belongs to the operation named after this
  // type.
  pendingMove.Open(*song, GetTypeName());
  SetTick(position.location.tick);
  symboldrawing::RebuildPage(*GetContext());
}

}  // namespace qv
