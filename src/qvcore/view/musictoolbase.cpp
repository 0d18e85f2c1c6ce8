/*
 * Supplies what the editing tools share: snapping, hit distances, the dragged object with its
 * display object, the preview under the mouse and the sound of a dragged note. A derived tool sets
 * the drag object, snaps the mouse point to a record and passes that to ShowPreview, which hands
 * the page window a closure to paint with. That closure owns shares of what it draws, so releasing
 * the drag does not take the preview away; HidePreview does. Notes sound through a player that
 * must be made first and is shared with the worker threads.
 */
#include "qvcore/view/musictoolbase.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "common/log.h"
#include "drawing/basedevicecontext.h"
#include "drawing/clientdevicecontext.h"
#include "drawing/gdiwrappers.h"
#include "drawing/xorfeedback.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/iclientwindow.h"
#include "qvcore/display/displaylist.h"
#include "qvcore/display/displayobjectfactory.h"
#include "qvcore/events/eventimpl.h"
#include "qvcore/events/regionimpl.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/imessagebox.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/layout/ilayoutholder.h"
#include "qvcore/layout/layout.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/notepitch.h"
#include "qvcore/model/stavepitch.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/notes/soundingkeys.h"
#include "qvcore/playback/notepreview.h"
#include "qvcore/services/idisplayable.h"
#include "qvcore/services/ipagewindow.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/view/dragger.h"
#include "qvcore/view/itoolwindow.h"

namespace qv {

namespace {

constexpr int kMiddleLine = 35;  // stave position of the middle line

struct DragKindRow {
  ObjectClass objectClass;
  DisplayObjectType kind;
};

// Searched by DragKindOf for objects that are neither events nor regions, as those report their
// display kind themselves.
constexpr DragKindRow kDragKinds[] = {
    {ObjectClass::Note, DisplayObjectType::Note},
    {ObjectClass::Ornament, DisplayObjectType::Ornament},
    {ObjectClass::Lyric, DisplayObjectType::Lyric},
    {ObjectClass::Text, DisplayObjectType::Text},
    {ObjectClass::TimeSig, DisplayObjectType::TimeSig},
    {ObjectClass::KeySig, DisplayObjectType::KeySig},
    {ObjectClass::Clef, DisplayObjectType::Clef},
    {ObjectClass::Symbol, DisplayObjectType::Symbol},
    {ObjectClass::GuitarTab, DisplayObjectType::GuitarTab},
    {ObjectClass::PlayMarker, DisplayObjectType::PlayMarker},
    {ObjectClass::Tempo, DisplayObjectType::Tempo},
    {ObjectClass::Pad, DisplayObjectType::Pad},
    {ObjectClass::CustomSpace, DisplayObjectType::Space},
    {ObjectClass::EndOfSong, DisplayObjectType::EndOfSong},
    {ObjectClass::RepeatStart, DisplayObjectType::RepeatStart},
    {ObjectClass::RepeatEnd, DisplayObjectType::RepeatEnd},
    {ObjectClass::DoubleBar, DisplayObjectType::DoubleBar},
};

}  // namespace

// The caller must keep the result in a named variable until drawing is done; a discarded one would
// restore the old modes before anything is drawn.
graphics::win::BaseDeviceContext PreviewModes(gdi::DeviceContext& dc) {
  graphics::win::BaseDeviceContext saver(&dc);
  saver.SetBkMode(gdi::TRANSPARENT);
  saver.SetTextAlign(gdi::TA_BASELINE, graphics::win::GetOutputDeviceType(dc));
  return saver;
}

int LedgerLineCount(int y, int topLine, int bottomLine, int gap) {
  if (gap <= 0) return 0;
  // The quarter gap lets a note slightly short of a line still count. With the top line at 100 and
  // a gap of 10, y 95 gives (2 + 5) / 10 = 0, y 92 gives 1 and y 80 gives 2.
  if (y < topLine) return (gap / 4 + topLine - y) / gap;
  // Integer division truncates towards zero, so this side mirrors the one above: with the bottom
  // line at 140, y 145 gives -7 / 10 = 0 and y 150 gives -12 / 10 = -1.
  if (y > bottomLine) return (-gap / 4 + bottomLine - y) / gap;
  return 0;
}

DisplayObjectType DragKindOf(const MusicObjectImpl& object) {
  if (const auto* event = dynamic_cast<const EventImpl*>(&object)) return event->GetDisplayKind();
  if (const auto* region = dynamic_cast<const RegionImpl*>(&object))
    return region->GetRegionDisplayType();
  const auto objectClass =
      static_cast<ObjectClass>(static_cast<const IPersistable&>(object).GetObjectClass());
  for (const auto& row : kDragKinds) {
    if (row.objectClass == objectClass) return row.kind;
  }
  // A class without a row falls back to the hidden kind instead of failing.
  return DisplayObjectType::HiddenObject;
}

bool WithinStaveReach(const CursorLocation& place, geom::Point<int> point) {
  constexpr int kReachBeyondOuterLines = 7;  // stave positions (half line gaps)
  constexpr int kTopLine = 39;               // stave positions; the middle line is 35
  constexpr int kBottomLine = 31;
  if (!place.isValid || !place.stave.lock() || !place.ruler) return false;
  const Ruler& ruler = *place.ruler;
  // The system reaches to its closing bar line, past the room its last bar leaves before it.
  const auto right = ruler.GetXOfTick(ruler.GetEndTick(), RuleMarkType::AnyLast, Snap::On);
  // If the end tick has no x, the ruler's own right edge is the limit. The pitch bounds work out
  // as 31 - 7 = 24 and 39 + 7 = 46, both included.
  return ruler.GetLeftXPos() <= point.x && point.x <= right.value_or(ruler.GetRightXPos()) &&
         kBottomLine - kReachBeyondOuterLines <= place.pitch &&
         place.pitch <= kTopLine + kReachBeyondOuterLines;
}

MusicToolBase::MusicToolBase(IQVContext* context, INotifier* notifier,
                             const ShowWarningFunction& showWarning)
    : context_(context), notifier_(notifier), showWarning_(showWarning) {}

MusicToolBase::~MusicToolBase() {
  // This drops only the tool's own share of the device; a note still sounding on a worker thread
  // keeps the device until it ends.
  notePreview_.reset();
  if (context_ != nullptr && context_->GetPlayNoteWhenDragging())
    context_->SetPlayNoteWhenDragging(false);
}

std::shared_ptr<ISong> MusicToolBase::Song() const { return context_->GetSong(); }

IToolWindow* MusicToolBase::Window() const {
  // The cast also gives null when there is no page window at all, so callers test the result
  // before use.
  return dynamic_cast<IToolWindow*>(context_->GetPageWindow());
}

DisplayList* MusicToolBase::List() const {
  return dynamic_cast<DisplayList*>(&context_->GetDisplayList());
}

void MusicToolBase::InitSavedBackground() {
  // Without a drag object the earlier zoom is kept, so ZoomChanged goes on comparing with the zoom
  // of the last object set.
  if (dragObject_) zoomScale_ = context_->GetZoomScale();
}

bool MusicToolBase::ZoomChanged() const { return context_->GetZoomScale() != zoomScale_; }

void MusicToolBase::SetNotePreview(std::shared_ptr<play::SharedMidiOutHandle> player) {
  notePreview_ = std::move(player);
}

void MusicToolBase::OnPageScroll(const std::string& value) {
  if (value != "start") return;
  auto* client = dynamic_cast<gdi::IClientWindow*>(context_->GetPageWindow());
  const graphics::win::ClientDeviceContext dc(client);
  // HideUserCursor is the concrete tool's own and needs a device context, which a scroll
  // notification does not bring, so one is opened for this call.
  if (dc.GetDC() != nullptr) HideUserCursor(*dc.GetDC());
}

AdjustedPosition MusicToolBase::SnapPoint(DC& dc, Point point, const std::shared_ptr<Stave>& stave,
                                          const std::vector<RuleMarkType>& marks) const {
  return LayoutOf(*context_).GetAdjustedPosition(
      graphics::win::GetOutputDeviceType(dc), context_->GetLineGap(),
      static_cast<Snap>(context_->GetSnap()), marks, stave, point);
}

std::vector<RuleMarkType> MusicToolBase::SnapMarksOf(const MusicObjectImpl* object) {
  // Division marks stand in only for a missing object; an object that names no marks yields an
  // empty list.
  if (object == nullptr) return {RuleMarkType::Division};
  std::vector<RuleMarkType> marks;
  for (int mark : object->GetSnapRuleMarkTypes()) marks.push_back(static_cast<RuleMarkType>(mark));
  return marks;
}

int MusicToolBase::PickDistance(DC& dc) const {
  // The pick area is set in device units, so converting it keeps the reach the same on screen at
  // every zoom.
  return graphics::win::DPtoLPLength(dc, context_->GetControlFlags().pickArea);
}

bool MusicToolBase::WithinMoveTolerance(DC& dc, Point press, Point point) const {
  // Not moving at all is always within.
  const int tolerance = std::max(1, context_->GetControlFlags().mouseMoveTolerance);
  // Comparing in device units makes the tolerance independent of the zoom. With a tolerance of 3,
  // a move of 2 pixels is still within it and one of 3 is not.
  const Point from = dc.LPtoDP(press);
  const Point to = dc.LPtoDP(point);
  return std::abs(from.x - to.x) < tolerance && std::abs(from.y - to.y) < tolerance;
}

geom::Rect<int> MusicToolBase::HitRect(Point point, int distance) {
  return {point.x - distance, point.y - distance, point.x + distance, point.y + distance};
}

void MusicToolBase::SetDragObject(const std::shared_ptr<MusicObjectImpl>& object) {
  dragObject_ = object;
  if (!object) {
    dragDisplay_.reset();
    return;
  }
  QV_LOG_INFO("id {}", object->GetId());
  dragDisplay_ = MakeDragDisplayObject(object, DragKindOf(*object));
  // Must follow the assignment of dragObject_, because the zoom is recorded only while there is an
  // object.
  InitSavedBackground();
}

void MusicToolBase::ReleaseDrag() {
  dragObject_.reset();
  dragDisplay_.reset();
}

LedgerLines MusicToolBase::LedgerLinesAt(const CursorPos& record) const {
  const CursorLocation& location = record.location;
  const auto stave = location.stave.lock();
  if (!location.isValid || !location.ruler || !stave) return {};
  Layout& layout = LayoutOf(*context_);
  // Although this method is const, it changes the layout's current ruler, which later calls on the
  // layout will see.
  layout.SelectRuler(location.ruler);
  const int gap = context_->GetLineGap();
  const int mid = layout.GetYFromStavePosition(*location.ruler, StavePitch(stave, kMiddleLine));
  // The outer lines lie two gaps from the middle one: with the middle at 120 and a gap of 10 they
  // are at 100 and 140.
  const int topLine = mid - 2 * gap;
  const int bottomLine = mid + 2 * gap;
  const int count = LedgerLineCount(record.pt.y, topLine, bottomLine, gap);
  return {count, count > 0 ? topLine : count < 0 ? bottomLine : 0};
}

void MusicToolBase::ShowPreview(const CursorPos& record) {
  IToolWindow* window = Window();
  if (window == nullptr || !dragDisplay_) return;
  const LedgerLines ledger =
      dragObject_ && dragObject_->IsNote() ? LedgerLinesAt(record) : LedgerLines{};
  const int gap = context_->GetLineGap();
  const gdi::ColorRef colour = context_->GetHighlightColour();
  // Ornaments (rests and dynamics among them) show themselves at the pitch under the mouse.
  const bool withPitch = dragObject_ && DragKindOf(*dragObject_) == DisplayObjectType::Ornament;
  // Ledger lines, gap and colour are worked out now and copied, while the song is fetched at each
  // paint. The context is captured as a plain pointer, so it must outlive the user cursor.
  window->SetUserCursor([display = dragDisplay_, object = dragObject_, context = context_, record,
                         kind = dragPartKind_, ledger, gap, colour,
                         withPitch](gdi::DeviceContext& dc) {
    const graphics::win::BaseDeviceContext modes = PreviewModes(dc);
    // object is not null here, since withPitch is set only when there is a drag object.
    if (withPitch) {
      Dragger::DragWithPitch(dc, *context, context->GetSong(), record, object->GetPitchReference(),
                             *object);
    } else {
      display->Drag(dc, false, record, kind);
    }
    // Counting from 1 skips the stave line itself. A count of 2 from base 100 with gap 10 draws at
    // 90 and 80; -2 from base 140 draws at 150 and 160.
    for (int i = 1; i <= std::abs(ledger.count); ++i) {
      const int y = ledger.count > 0 ? ledger.base - i * gap : ledger.base + i * gap;
      graphics::win::DrawXorMarkerLine(dc, {record.pt.x - gap, y, record.pt.x + gap, y}, colour);
    }
  });
}

void MusicToolBase::HidePreview() {
  if (IToolWindow* window = Window()) window->SetUserCursor({});
}

void MusicToolBase::ShowRefusal(int textNumber) const {
  context_->GetResourceStrings().MessageBoxIds(context_->GetFrameWindow(), textNumber,
                                               ResourceStrings::kMessageBoxCaption,
                                               kOkWithWarningIcon);
}

bool MusicToolBase::MayMakeNotePreview() const {
  // The test for an existing player keeps the device from being opened twice; MakeNotePreview does
  // not check, so ask here first.
  return context_->GetPlayNoteWhenDragging() && dragObject_ && dragObject_->IsNote() &&
         !notePreview_;
}

void MusicToolBase::MakeNotePreview() {
  notePreview_ = NotePreview::OpenDevice(static_cast<std::uint32_t>(context_->GetNotePlayDevice()));
}

// Turns the stave position into a key in two steps, first through the clef in force at the tick,
// then through the accidentals that apply there. The dragging setting is not read here; it takes
// effect through MayMakeNotePreview, and without a player this does nothing.
void MusicToolBase::PlayNoteAt(const CursorLocation& location) const {
  const auto stave = location.stave.lock();
  const auto song = Song();
  if (!notePreview_ || !stave || !song) return;
  const auto clef = bl::KeySigUtils::ClefForTick(song->GetKeySigList(), location.tick, stave.get());
  // Without a clef the stave position cannot be turned into a pitch, so the error is logged and
  // nothing sounds.
  if (!clef) {
    QV_LOG_ERROR("{}", clef.error());
    return;
  }
  const int notePitch = PitchUtils::DisplayPitchToNotePitch(
      (*clef)->GetClefType(), pitchreference::kDisplayPosition, location.pitch);
  // What a plain note there sounds: an accidental earlier in the bar counts.
  const int midiPitch = SoundingKeys::Of(*song).WrittenKey(
      stave.get(), NotePitch{notePitch, NotePitch::kAccidentalNone}, location.tick);
  // With no current track the note still sounds, on channel 0 with patch 0 and velocity 100.
  const auto track = song->GetCurrentTrack().lock();
  const auto channel = static_cast<std::uint16_t>(track ? track->GetChannel() : 0);
  const auto patch = static_cast<std::uint16_t>(track ? track->GetPatch() : 0);
  const auto velocity = static_cast<std::uint16_t>(track ? track->GetVelocity() : 100);
  const auto duration = static_cast<std::int32_t>(context_->GetDragNotePlayDuration());
  // The note-off is sent from a worker that owns a share of the device, so the window thread
  // never waits for the note to end.
  std::thread([player = notePreview_, channel, patch, midiPitch, velocity, duration] {
    // The worker uses only copied values and its share of the player, never the tool, so the tool
    // may be destroyed while the note lasts.
    NotePreview::PlayNote(&player->Device(), channel, patch, static_cast<std::uint16_t>(midiPitch),
                          velocity, duration);
  }).detach();
}

}  // namespace qv
