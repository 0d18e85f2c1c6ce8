/*
 * Puts a text on a stave and lets the user edit and drag it, leaving line splitting, measuring and
 * the drawing itself to LyricImpl. The tick gives x and the display pitch gives y, to which
 * LyricDepth adds a shift computed on every call, so the height also depends on the notes and
 * other lyrics of the system. A drag runs from Start, which marks the move in pendingMove, to
 * Finish, which turns the pointer's place back into tick, pitch and stave. Undo works on whole
 * copies made by Clone.
 */
#include "qvcore/symbols/lyric.h"

#include <string_view>

#include "common/log.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/ipagemeasure.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songlock.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/records/iobjecteditors.h"
#include "qvcore/records/iqvcontext.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/lyricdepth.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv {

Lyric::Lyric(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
             IUndoManager* undoManager, std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
             Tick tick, int pitch, int xAdjust, std::string text, const SharedFont& font,
             int alignment)
    : LyricImpl(context, std::move(song), notifier, undoManager, std::move(track), std::move(stave),
                tick, pitch, xAdjust, static_cast<int>(ObjectType::Lyric), std::move(text), font,
                alignment) {}

int Lyric::GetObjectClass() const { return static_cast<int>(ObjectClass::Lyric); }
std::string Lyric::GetClassName() const { return "Lyric"; }
std::string Lyric::GetTypeName() const { return "Lyric"; }
// Finish passes this to the conversion from y to pitch, so a dropped lyric gets its pitch on the
// same scale that GetY reads.
int Lyric::GetPitchReference() const { return pitchreference::kDisplayPosition; }
void Lyric::BuildUndoObject() { RecordUndoSnapshot(Clone()); }
int Lyric::GetDrawOrder() const { return 50; }
bool Lyric::AffectsLayout() const { return true; }
std::vector<int> Lyric::GetSnapRuleMarkTypes() const { return {1, 10, 15}; }
std::shared_ptr<IUndoable> Lyric::Clone() const { return std::make_shared<Lyric>(*this); }

void Lyric::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  if (!LockSong(kUnableToLockSong)) return;
  // A snapshot of another type copies nothing, yet the object is still marked restored. CopyFrom
  // takes the base fields, text, font and alignment; pendingMove keeps its present state.
  if (auto other = std::dynamic_pointer_cast<Lyric>(snapshot)) CopyFrom(*other);
  MarkRestored();
}

Expected<int> Lyric::GetX() const {
  return symboldrawing::XOfTick(*GetContext(), GetTick(), RuleMarkType::AnyLast);
}

Expected<int> Lyric::GetY(graphics::OutputDeviceType device) const {
  const auto y =
      symboldrawing::YOfDisplayPitch(*GetContext(), device, GetTick(), GetStave(), GetPitch());
  if (!y) return y;
  // The shift moves only the drawn position and the stored pitch stays as it is: a line at y 500
  // with a shift of 12 is reported at 512.
  return *y + LyricDepth::ShiftOf(*this, device);
}

std::vector<std::shared_ptr<IDisplayable>> Lyric::CreateDisplayObjects(
    graphics::OutputDeviceType device) {
  return symboldrawing::SingleDisplayObject(
      GetX(), GetY(device), GetExtents(), shared_from_this(), DisplayObjectType::Lyric,
      GetContext()->GetPageMeasure().GetRulerFromTick(GetTick()));
}

void Lyric::Draw(gdi::DeviceContext& dc, geom::Point<int> at,
                 const std::shared_ptr<IDisplayable>& /*display*/, Tick /*tick*/) const {
  if (!LockSong(kLockSongFailed)) return;
  DrawLine(dc, at, GetText());
}

void Lyric::Draw(graphics::IRenderer& renderer, const geom::Point<int>& at, Tick /*tick*/) const {
  if (!LockSong(kLockSongFailed)) return;
  DrawLine(renderer, at, GetText());
}

void Lyric::Drag(gdi::DeviceContext& dc, bool /*flag*/, const CursorPos& position,
                 DisplayObjectType /*kind*/) const {
  if (!position.location.isValid || !LockSong(kLockSongFailed)) return;
  // The outline uses the bare text box without the margin of GetExtents; alignment and xAdjust are
  // already in it.
  symboldrawing::DrawDragOutline(dc, *GetContext(),
                                 symboldrawing::Offset(GetTextExtent(), position.pt));
}

void Lyric::LButtonDblClk() {
  IObjectEditors* editors = GetContext()->GetObjectEditors();
  // Without editors, or when the editor returns false, nothing is announced.
  if (editors && editors->EditLyric(std::static_pointer_cast<Lyric>(shared_from_this()))) {
    AnnounceChanged();
  }
}

void Lyric::EditObject(int /*command*/) { LButtonDblClk(); }

void Lyric::Start() {
  if (!LockSong(kLockSongFailed) || symboldrawing::IsPlaying(*GetContext())) return;
  pendingMove.Begin();
}

void Lyric::Finish(const CursorPos& position) {
  const auto song = LockSong(kLockSongFailed);
  const auto stave =
      pendingMove.Accept(song, symboldrawing::IsPlaying(*GetContext()), position, GetTypeName());
  if (!stave) return;
  const Tick tick = position.location.tick;
  SetTick(tick);
  // The clef is looked up at the new tick on the drop's stave, which may differ from the stave the
  // lyric still holds here.
  const auto clef = bl::KeySigUtils::ClefForTick(song->GetKeySigList(), tick, stave.get());
  if (!clef) {
    QV_LOG_ERROR("unable to get clef at tick {}", tick);
    return;
  }
  const auto [found, pitch] = PitchUtils::GetStaveAndPitchFromYForType(
      GetContext()->GetPageMeasure(), graphics::OutputDeviceType::Display, stave,
      position.mousePt.y, tick, GetPitchReference(), (*clef)->GetClefType());
  SetPitch(pitch);
  SetStave(stave);
  // Announced last, so that whatever reacts finds tick, pitch and stave already in place.
  AnnounceChanged();
}

}  // namespace qv
