/*
 * Turns mouse moves and clicks into a preview and then into a placed object. A prototype is held
 * as the drag object; MouseMove snaps the point and shows the preview there, and LButtonDown snaps
 * again, clones the prototype and incorporates the clone. The members userCursorShown_, shown_ and
 * current_ tie the two together: whether a preview stands, the record it was drawn from, and the
 * position that gives the next click its stave. Painting and a change of prototype take the
 * preview away and bring it back through the same ShowUserCursor.
 */
#include "qvcore/view/notetool.h"

#include "common/log.h"
#include "notifier/inotifier.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/layout/ilayoutholder.h"
#include "qvcore/layout/layout.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/notepitch.h"
#include "qvcore/model/undooff.h"
#include "qvcore/notes/note.h"
#include "qvcore/services/iobjecteditors.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/timesig.h"
#include "qvcore/view/currenttoolproperties.h"
#include "qvcore/view/itoolholder.h"
#include "qvcore/view/itoolwindow.h"
#include "qvcore/view/viewsignals.h"

namespace qv {

namespace {

// The two requests UpdateUserCursor acts on; any other value falls through it without effect.
constexpr int kHideRequest = 2;
constexpr int kShowRequest = 3;

bool TakesTrack(const MusicObjectImpl& object) {
  const auto list = static_cast<ListType>(object.GetListType());
  return list == ListType::Notes || list == ListType::Extras || list == ListType::Text;
}

bool UsesStave(const MusicObjectImpl& object) {
  return static_cast<const IPersistable&>(object).GetObjectClass() !=
         static_cast<int>(ObjectClass::CustomSpace);
}

// Every placed object opens its editor, except a time signature that has both its numbers.
bool NeedsEditOnCreate(const MusicObjectImpl& object) {
  const auto* timeSig = dynamic_cast<const TimeSig*>(&object);
  // A time signature of 3 over 4 is placed at once, while one with 0 for either number opens the
  // editor.
  return timeSig == nullptr || timeSig->GetNumerator() <= 0 || timeSig->GetDenominator() <= 0;
}

}  // namespace

NoteTool::NoteTool(IQVContext* context, INotifier* notifier, const ShowWarningFunction& showWarning)
    : MusicToolBase(context, notifier, showWarning) {
  // Without a notifier the tool still works, but picks up changed properties only at the next move
  // or click.
  if (notifier == nullptr) return;
  propertiesConnection_ =
      notifier->Subscribe(R"(CurrentToolProperties\..*)", false,
                          [this](const std::string&) { PrepareDefaultObject(); });
}

NoteTool::~NoteTool() {
  if (userCursorShown_) HidePreview();
}

void NoteTool::PrepareNewObject(const std::shared_ptr<MusicObjectImpl>& object) {
  const bool wasShown = userCursorShown_;
  // The old preview is removed while the object it was made from is still the drag object.
  if (wasShown) HidePreview();
  SetDragObject(object);
  // Taken as prepared from outside; PrepareNoteFromProperties sets the flag again after its own
  // call.
  ownPrototype_ = false;
  if (MayMakeNotePreview()) MakeNotePreview();
  if (wasShown && object) {
    // ShowUserCursor ignores a record with the mouse point already shown, and shown_ is that very
    // record, so the flag is cleared first to have the new object drawn.
    userCursorShown_ = false;
    ShowUserCursor(shown_);
  } else {
    userCursorShown_ = false;
  }
}

void NoteTool::PrepareNoteFromProperties() {
  const CurrentToolProperties* properties = ToolPropertiesOf(*Context());
  const auto song = Song();
  if (properties == nullptr || !song) return;
  const NoteChoices choices{properties->noteType,    properties->dot,    properties->accidental,
                            properties->orientation, properties->accent, properties->headType};
  // An object prepared by a palette stays whatever the properties say. The tool's own note is
  // replaced only when one of the six choices differs from those it was made with.
  if (GetDragObject() && (!ownPrototype_ || choices == choices_)) return;
  // No note value chosen yet (Invalid): a crotchet rather than a note without length.
  const Tick duration =
      properties->GetDuration() > 0 ? properties->GetDuration() : Context()->GetCrotchetDuration();
  auto note =
      MakePaletteNote(Context(), song, Notifier(), Context()->GetUndoManager(), duration,
                      static_cast<Orientation>(properties->orientation), false,
                      static_cast<HeadType>(properties->headType),
                      static_cast<Articulation>(properties->accent), properties->accidental);
  note->SetPitchAndAccidental({NotePitch::kMiddleC, properties->accidental});
  PrepareNewObject(note);
  // Set after PrepareNewObject, which clears it. Set earlier, it would be lost, and the note would
  // count as a palette's and stop following the properties.
  ownPrototype_ = true;
  choices_ = choices;
}

bool NoteTool::MouseMove(DC& dc, Point point, Keys) {
  PrepareDefaultObject();
  IToolWindow* window = Window();
  if (!GetDragObject() || window == nullptr) return false;
  if (ZoomChanged()) InitSavedBackground();
  PageWindowState& state = window->GetState();
  const auto snapped =
      SnapPoint(dc, point, state.mousePos.stave.lock(), SnapMarksOf(GetDragObject().get()));
  // Stored before the early return below, so the window's mouse position is renewed even when the
  // mouse has not moved.
  AssignIfChanged(state.mousePos, snapped.location);
  if (point == shown_.mousePt && userCursorShown_) return true;
  HideUserCursor(dc);
  const CursorPos record{anchor_, point, snapped.point, snapped.location};
  if (GetDragObject()->IsNote() && Context()->GetPlayNoteWhenDragging()) {
    const CursorLocation& at = snapped.location;
    // current_ still holds the previous position, since ShowUserCursor replaces it further down.
    // The note therefore sounds when the tick changes, or the pitch on a stave, and not for every
    // pixel moved.
    const bool changed =
        at.tick != current_.tick || (at.stave.lock() && at.pitch != current_.pitch);
    if (changed) PlayNoteAt(at);
  }
  ShowUserCursor(record);
  return true;
}

void NoteTool::ShowUserCursor(const CursorPos& record) {
  if (userCursorShown_) {
    if (record.mousePt == shown_.mousePt) return;
    HidePreview();
    userCursorShown_ = false;
  }
  if (MayMakeNotePreview()) MakeNotePreview();
  current_ = record.location;
  // The preview stands where the click would put the object.
  const int shift = GetDragObject() ? GetDragObject()->GetPlacementShift() : 0;
  // The shift goes into the preview only; current_ and shown_ keep the plain location. With a
  // shift of 2, pitch 60 is previewed at 62, and showing the kept record again gives 62 and not
  // 64.
  ShowPreview(record.WithLocation(record.location.WithPitch(record.location.pitch + shift)));
  userCursorShown_ = true;
  shown_ = record;
}

void NoteTool::HideUserCursor(DC&) {
  if (!GetDragObject() || !userCursorShown_) return;
  HidePreview();
  userCursorShown_ = false;
}

void NoteTool::UpdateUserCursor(const int& request) {
  if (request == kHideRequest && userCursorShown_) {
    HidePreview();
    userCursorShown_ = false;
    // Remembers that painting hid the preview, so the end of painting brings back only what was
    // hidden for it and shows nothing where no preview stood.
    hiddenForPaint_ = true;
  } else if (request == kShowRequest && !GetDragObject()) {
    QV_LOG_WARN("cannot call ShowUserCursor - m_dragObject is  null");
  } else if (request == kShowRequest && hiddenForPaint_) {
    hiddenForPaint_ = false;
    ShowAgainUnderTheMouse();
  }
}

// A paint may have spaced the bars again: the place under the unmoved mouse, and so the
// preview and the position the status line shows, follow the new spacing.
void NoteTool::ShowAgainUnderTheMouse() {
  IToolWindow* window = Window();
  if (window == nullptr) return;
  PageWindowState& state = window->GetState();
  const auto snapped =
      LayoutOf(*Context())
          .GetAdjustedPosition(graphics::OutputDeviceType::Display, Context()->GetLineGap(),
                               static_cast<Snap>(Context()->GetSnap()),
                               SnapMarksOf(GetDragObject().get()), state.mousePos.stave.lock(),
                               shown_.mousePt);
  // Without a valid place the preview stays hidden until a later mouse move shows it.
  if (!snapped.location.isValid) return;
  if (state.mousePos != snapped.location) {
    // Stored before the notification, which sends the stored position; when the place is
    // unchanged, nothing is sent.
    AssignIfChanged(state.mousePos, snapped.location);
    if (INotifier* notifier = Notifier()) notifier->Notify(view::kCursorLocation, state.mousePos);
  }
  ShowUserCursor({anchor_, shown_.mousePt, snapped.point, snapped.location});
}

std::optional<CursorLocation> NoteTool::MarkerAt(Point point) const {
  IToolWindow* window = Window();
  if (window == nullptr) return std::nullopt;
  const PageWindowState& state = window->GetState();
  // The point must equal the marker's exactly, and the marker's stave must still exist, as the
  // position holds only a weak reference to it.
  if (!state.marker.shown || state.marker.point != point || !state.markerPos.stave.lock()) {
    return std::nullopt;
  }
  return state.markerPos;
}

std::shared_ptr<Stave> NoteTool::ReferenceStave(Point point) const {
  if (const auto marker = MarkerAt(point)) return marker->stave.lock();
  // An expired stave locks to null and so falls through to the one under the mouse.
  if (const auto shown = current_.stave.lock()) return shown;
  if (IToolWindow* window = Window()) return window->GetState().mousePos.stave.lock();
  return nullptr;
}

AdjustedPosition NoteTool::SnapClick(DC& dc, Point point,
                                     const std::shared_ptr<Stave>& stave) const {
  AdjustedPosition snapped = SnapPoint(dc, point, stave, SnapMarksOf(GetDragObject().get()));
  const auto marker = MarkerAt(point);
  const auto& ruler = snapped.location.ruler;
  // The marker's tick is used only within the snapped ruler, start included and end excluded: with
  // a ruler from 0 to 768, a marker at 767 is taken, while one at 768 leaves the snapped tick as
  // it is.
  if (marker && marker->isValid && snapped.location.isValid && ruler &&
      marker->tick >= ruler->GetStartTick() && marker->tick < ruler->GetEndTick() &&
      static_cast<Snap>(Context()->GetSnap()) == Snap::Off) {
    snapped.location = snapped.location.WithTick(marker->tick);
  }
  return snapped;
}

// Returns true only when an object was placed. The reference stave is read before current_ is
// overwritten, because ReferenceStave may take it from there.
bool NoteTool::LButtonDown(DC& dc, Point point, Keys) {
  PrepareDefaultObject();
  const auto stave = ReferenceStave(point);
  const auto song = Song();
  if (!stave || !GetDragObject() || !song) return false;
  const auto track = song->GetCurrentTrack().lock();
  const auto snapped = SnapClick(dc, point, stave);
  current_ = snapped.location;
  HideUserCursor(dc);
  // The object goes to the stave of the snapped location, which need not be the reference stave
  // used for snapping.
  const auto placingStave = snapped.location.stave.lock();
  if (!WithinStaveReach(snapped.location, point)) return false;
  // The prototype itself is never placed, so it remains the drag object for the next click.
  auto clone = std::dynamic_pointer_cast<MusicObjectImpl>(GetDragObject()->Clone());
  if (!clone) return false;
  // Tick, track and stave are set before the editor opens, so it gets an object that already knows
  // its place.
  clone->SetTickRaw(snapped.location.tick);
  if (TakesTrack(*clone)) clone->SetTrackLink(track);
  if (UsesStave(*clone)) clone->SetStaveLink(placingStave);
  if (NeedsEditOnCreate(*clone)) {
    IObjectEditors* editors = Context()->GetObjectEditors();
    // The window gives up the mouse capture first, so that the editor can receive the mouse.
    if (IToolWindow* window = Window()) window->ReleaseCapture();
    // The clone is no object of the song yet: what its editor sets is part of placing it, and
    // a cancelled editor leaves no step behind.
    const UndoOff undoOff(Context()->GetUndoManager());
    // Only an explicit false cancels. An empty result, which is also what a context without
    // editors gives, places the clone as it is.
    const auto confirmed = editors != nullptr ? editors->EditObject(clone) : std::nullopt;
    if (confirmed.has_value() && !*confirmed) return false;
  }
  // This stands outside the scope of undoOff, so undo is no longer held off when the object enters
  // the song.
  clone->Incorporate(placingStave, snapped.location.tick, snapped.location.pitch);
  if (IToolWindow* window = Window()) window->UpdateWindow();
  return true;
}

bool NoteTool::RButtonDown(DC& dc, Point, Keys) {
  if (GetDragObject()) HideUserCursor(dc);
  return true;
}

}  // namespace qv
