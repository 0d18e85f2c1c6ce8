/*
 * Shows a playback marker near the top of the ruler that holds its tick, and lets the user drag it
 * or place it anew. Finish and Incorporate do not set the marker's own tick: they pass the new one
 * to the song's PlayMarkerSet, which is addressed by the symbol code. Both first send the tick
 * through TickInRange, which turns a point beyond the ruler's ends into kNoTick, and both stop
 * when the set already holds that tick. The glyph is drawn on display devices only.
 */
#include "qvcore/symbols/playmarker.h"

#include <string_view>

#include "common/log.h"
#include "drawing/gdiwrappers.h"
#include "drawing/xorfeedback.h"
#include "notifier/inotifier.h"
#include "qvcore/display/displayobjectfactory.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/ipagemeasure.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/playmarkerset.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/stavegeometry.h"
#include "qvcore/records/iobjecteditors.h"
#include "qvcore/records/iqvcontext.h"
#include "qvcore/symbols/symboldrawing.h"
#include "qvcore/symbols/symbolnames.h"

namespace qv {

namespace {

constexpr int kExtentGaps = 3;
// Length, in line gaps, of the short horizontal stroke that Drag draws at the top of its line.
constexpr int kFlagGaps = 2;

// The marker's glyph is drawn a line gap left of and below its position.
geom::Point<int> GlyphPoint(geom::Point<int> at, int gap) { return {at.x - gap, at.y + gap}; }

}  // namespace

// A marker has no track or stave and passes -1 as its pitch; its place on the page comes from the
// tick alone.
PlayMarker::PlayMarker(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                       IUndoManager* undoManager, Tick tick, std::int32_t charCode, int objectType)
    : MusicObjectImpl(context, std::move(song), notifier, undoManager, {}, {}, tick, -1, objectType,
                      ObjectAttributes{}, 0, 0, 0, 0, 0, Links{}, false),
      charCode(charCode) {}

int PlayMarker::GetListType() const { return static_cast<int>(ListType::PlayMarkers); }
int PlayMarker::GetObjectClass() const { return static_cast<int>(ObjectClass::PlayMarker); }
std::string PlayMarker::GetClassName() const { return "PlayMarker"; }
std::string PlayMarker::GetTypeName() const { return "Play Marker"; }
void PlayMarker::BuildUndoObject() { RecordUndoSnapshot(Clone()); }
int PlayMarker::GetDrawOrder() const { return 12; }
std::shared_ptr<IUndoable> PlayMarker::Clone() const { return std::make_shared<PlayMarker>(*this); }

std::map<std::string, std::string> PlayMarker::GetProperties() const {
  auto properties = MusicObjectImpl::GetProperties();
  properties.emplace("charCode", SymbolNameFromCharCode(charCode));
  return properties;
}

// The steps after the copy also run when the snapshot is of another type. The notice sent names
// the end mark, at the song's last used tick, and is left out when the context has no song.
void PlayMarker::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  if (auto other = std::dynamic_pointer_cast<PlayMarker>(snapshot)) CopyFrom(*other);
  MarkRestored();
  if (const auto song = GetContext()->GetSong()) {
    GetNotifier()->Notify(ObjectType::EndMark, ActionType::Changed, song->GetLastUsedTick());
  }
}

// The source must be a PlayMarker, or the dynamic_cast to a reference throws std::bad_cast;
// RestoreUndoData checks the type beforehand.
void PlayMarker::CopyFrom(const IPersistable& source) {
  MusicObjectImpl::CopyFrom(source);
  charCode = dynamic_cast<const PlayMarker&>(source).charCode;
}

bool PlayMarker::IsFromKind() const {
  return charCode == playmarkerkind::kRecordFrom || charCode == playmarkerkind::kPlayFrom;
}

// A square centred on the position, whatever the glyph's size: a line gap of 8 gives -24 to 24
// both ways.
geom::Rect<int> PlayMarker::GetExtents() const {
  const int half = kExtentGaps * GetContext()->GetLineGap();
  return {-half, -half, half, half};
}

std::vector<std::shared_ptr<IDisplayable>> PlayMarker::CreateDisplayObjects(
    graphics::OutputDeviceType) {
  const IPageMeasure& layout = GetContext()->GetPageMeasure();
  const auto ruler = layout.GetRulerFromTick(GetTick());
  if (!ruler) return {};
  const IRulerMeasure& system = layout.MeasureOf(*ruler);
  // A bar mark at the tick is preferred, and the wider lookup runs only when there is none. It
  // overwrites x, so the error logged below is that of the second lookup.
  auto x = system.GetXOfTick(GetTick(), RuleMarkType::Bar, Snap::Off);
  if (!x) x = system.GetXOfTick(GetTick(), RuleMarkType::AnyLast, Snap::Off);
  if (!x) {
    QV_LOG_ERROR("CreateDisplayObjects: {}", x.error());
    return {};
  }
  // With a line gap of 8 and a ruler top of 100 the position is at y 108; GlyphPoint then puts the
  // glyph at 116, and 8 to the left.
  const geom::Point<int> at{*x, layout.GetRulerTopFromTick(GetTick()) + GetContext()->GetLineGap()};
  return {MakeDisplayObject(at, symboldrawing::Offset(GetExtents(), at), shared_from_this(),
                            DisplayObjectType::PlayMarker, ruler, kNoTick)};
}

void PlayMarker::Draw(gdi::DeviceContext& dc, geom::Point<int> at,
                      const std::shared_ptr<IDisplayable>&, Tick) const {
  if (graphics::win::GetOutputDeviceType(dc) != graphics::OutputDeviceType::Display) return;
  IQVContext& context = *GetContext();
  symboldrawing::DrawSymbols(dc, context, {{charCode, GlyphPoint(at, context.GetLineGap())}});
}

void PlayMarker::Draw(graphics::IRenderer& renderer, const geom::Point<int>& at, Tick) const {
  if (renderer.GetOutputDeviceType() != graphics::OutputDeviceType::Display) return;
  IQVContext& context = *GetContext();
  const int gap = context.GetLineGap();
  symboldrawing::DrawSymbols(renderer, {{charCode, GlyphPoint(at, gap)}},
                             symboldrawing::MusicFonts(context, gap),
                             graphics::Pen(symboldrawing::kOpaqueBlack, 1.0F));
}

// Draws a vertical line from the first stave to the bottom line of the last, with a flag at its
// top. The line follows the pointer's x, while the tick only selects the ruler. In XOR mode a
// second call with the same position takes the lines off again.
void PlayMarker::Drag(gdi::DeviceContext& dc, bool, const CursorPos& position,
                      DisplayObjectType) const {
  IQVContext& context = *GetContext();
  const IPageMeasure& layout = context.GetPageMeasure();
  const Tick tick = position.location.tick;
  const auto ruler = layout.GetRulerFromTick(tick);
  if (!ruler) return;
  const int gap = context.GetLineGap();
  const int rulerTop = layout.GetRulerTopFromTick(tick);
  const auto first = layout.MeasureOf(*ruler).GetFirstStave();
  const auto last = layout.MeasureOf(*ruler).GetLastStave();
  // Without staves both ends fall back to the ruler's top, so the line has no length.
  const int top = rulerTop + (first ? first->GetScreenOffset() : 0);
  const int bottom = rulerTop + (last ? stavegeometry::BottomLine(*last, gap) : 0);
  const int x = position.pt.x;
  // The sign gives the side: with a line gap of 8 the two "from" kinds get a flag 16 to the right,
  // the other kinds 16 to the left.
  const int flag = (IsFromKind() ? kFlagGaps : -kFlagGaps) * gap;
  graphics::win::DrawXorLine(dc, {x, top, x, bottom}, context.GetHighlightColour());
  graphics::win::DrawXorLine(dc, {x, top, x + flag, top}, context.GetHighlightColour());
}

void PlayMarker::LButtonDblClk() {
  if (IObjectEditors* editors = GetContext()->GetObjectEditors()) {
    editors->EditPlayMarker(std::static_pointer_cast<PlayMarker>(shared_from_this()));
  }
}

void PlayMarker::EditObject(int /*command*/) { LButtonDblClk(); }

// Begins without asking for the song or whether the player is playing, unlike Ornament's Start;
// Finish checks the song.
void PlayMarker::Start() { pendingMove.Begin(); }

// Both ends count as inside: on a ruler from 100 to 900, an x of 100 keeps the tick and 99 gives
// kNoTick.
Tick PlayMarker::TickInRange(const IRulerMeasure& ruler, int x, Tick tick) {
  return x < ruler.GetLeftXPos() || x > ruler.GetRightXPos() ? kNoTick : tick;
}

void PlayMarker::Finish(const CursorPos& position) {
  const auto song = LockSong(kLockSongFailed);
  const IPageMeasure& page = GetContext()->GetPageMeasure();
  const auto ruler = page.GetRulerFromTick(position.location.tick);
  if (!song || !ruler) {
    // The mark must be cleared on each early return, or a later drop without a start would open an
    // operation for this drag.
    pendingMove.Cancel();
    return;
  }
  const Tick tick = TickInRange(page.MeasureOf(*ruler), position.pt.x, position.location.tick);
  PlayMarkerSet& markers = song->GetPlayMarkers();
  if (markers.GetMarkerTick(charCode) == tick) {
    pendingMove.Cancel();
    return;
  }
  // Opened only once the tick is known to differ, so an unchanged drop leaves no undo entry, and
  // before the set is altered, so the change belongs to "Move Marker".
  pendingMove.Open(*song, "Marker");
  markers.SetMarkerTick(charCode, tick);
}

void PlayMarker::Incorporate(std::shared_ptr<Stave>, Tick tick, int) {
  const IPageMeasure& page = GetContext()->GetPageMeasure();
  const auto ruler = page.GetRulerFromTick(tick);
  if (!ruler) return;
  const IRulerMeasure& system = page.MeasureOf(*ruler);
  const auto x = system.GetXOfTick(tick, RuleMarkType::AnyLast, Snap::Off);
  // When no x is found the ruler's left edge stands in, which TickInRange accepts, so the tick is
  // kept. The y of 0 is never read.
  Incorporate(geom::Point<int>{x.value_or(system.GetLeftXPos()), 0}, tick);
}

void PlayMarker::Incorporate(geom::Point<int> point, Tick tick) {
  const auto song = LockSong(kLockSongFailed);
  if (!song) return;
  const IPageMeasure& page = GetContext()->GetPageMeasure();
  const auto ruler = page.GetRulerFromTick(tick);
  if (!ruler) return;
  tick = TickInRange(page.MeasureOf(*ruler), point.x, tick);
  PlayMarkerSet& markers = song->GetPlayMarkers();
  if (markers.GetMarkerTick(charCode) == tick) return;
  // Placing a marker involves no drag, so the operation is started directly and not through
  // pendingMove.
  song->StartNewOperation("Add Marker", kUndoableOperation);
  markers.SetMarkerTick(charCode, tick);
}

}  // namespace qv
