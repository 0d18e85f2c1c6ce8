/*
 * Implements a stave as a music object whose edits can be undone. Apart from the screen offset, a
 * setter skips a locked stave or an equal value, lets BuildUndoObject record the old state, then
 * assigns and announces the change. Undo returns through RestoreUndoData, which copies the
 * snapshot back with CopyFrom and sorts the song's staves if the number differs. The stave
 * supplies no display objects of its own, and double clicks on its parts are passed to the
 * context's editors.
 */
#include "qvcore/model/stave.h"

#include <fmt/format.h>

#include "common/log.h"
#include "notifier/inotifier.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/stringutils.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/services/displayobjecttype.h"
#include "qvcore/services/iobjecteditors.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

namespace {

// The id signal on which the page window repaints.
constexpr int kRepaintSignal = 0;

// A type that is neither curly nor square gives empty text, which GetProperties then shows as the
// brace type.
std::string BraceTypeName(std::int32_t type) {
  if (type == bracetype::kCurly) return "Curly";
  if (type == bracetype::kSquare) return "Square";
  return {};
}

}  // namespace

Stave::Stave(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
             IUndoManager* undoManager, std::int32_t /*clefType*/, std::int32_t spaceAbove,
             std::int32_t spaceBelow, std::string name, bool joinToLast, bool braceToLast,
             std::int32_t braceType, std::int32_t staveNumber, bool visible, bool printable,
             bool clefHidden, bool linesHidden)
    : MusicObjectImpl(context, std::move(song), notifier, undoManager, {}, {}, kNoTick, -1,
                      static_cast<int>(ObjectType::Stave),
                      ObjectAttributes{accidental::kFromKey, true, printable, true}, 0, 0, 0, 0, 0,
                      Links{}, false),
      staveNumber(staveNumber),
      spaceAbove(spaceAbove),
      spaceBelow(spaceBelow),
      joinToLast(joinToLast),
      braceToLast(braceToLast),
      braceType(braceType),
      clefHidden(clefHidden),
      linesHidden(linesHidden),
      name(std::move(name)) {
  // Visibility is applied once the base is built, through the opposite flag: visible false means
  // hidden true.
  SetHidden(!visible);
}

// Clone and BuildUndoObject depend on this copy. A new field has to be added to this list and to
// CopyFrom, or it would be lost on the way through undo.
Stave::Stave(const Stave& other)
    : MusicObjectImpl(other),
      staveNumber(other.staveNumber),
      spaceAbove(other.spaceAbove),
      spaceBelow(other.spaceBelow),
      joinToLast(other.joinToLast),
      braceToLast(other.braceToLast),
      braceType(other.braceType),
      clefHidden(other.clefHidden),
      linesHidden(other.linesHidden),
      screenOffset(other.screenOffset),
      name(other.name) {
  QV_DLOG_TRACE("adding stave {} number {} to song", name, staveNumber);
}

int Stave::GetListType() const { return static_cast<int>(ListType::Staves); }
int Stave::GetObjectClass() const { return static_cast<int>(ObjectClass::Stave); }
std::string Stave::GetClassName() const { return "Stave"; }
std::string Stave::GetTypeName() const { return "Stave"; }
// Staves are ordered by number rather than by tick. The cast is to unsigned, so a number of -1
// would turn into 4294967295.
OrderKey Stave::GetOrderKey() const { return static_cast<std::uint32_t>(staveNumber); }

std::map<std::string, std::string> Stave::GetProperties() const {
  auto properties = MusicObjectImpl::GetProperties();
  // Inserting into a map keeps entries that already exist, so for a key the base class also
  // supplies, the base's value stays.
  properties.insert({
      {"saveFlag", FlagText(saveFlag)},
      {"staveNumber", fmt::format("{}", staveNumber)},
      {"spaceAbove", fmt::format("{}", spaceAbove)},
      {"spaceBelow", fmt::format("{}", spaceBelow)},
      {"joinToLast", FlagText(joinToLast)},
      {"braceToLast", FlagText(braceToLast)},
      {"braceType", BraceTypeName(braceType)},
      {"visible", FlagText(visible)},
      {"clefHidden", FlagText(clefHidden)},
      {"linesHidden", FlagText(linesHidden)},
      {"screenOffset", fmt::format("{}", screenOffset)},
      {"name", name},
  });
  return properties;
}

// Must run before a field is changed, because the snapshot copies the stave as it stands at the
// call. If the song is gone, nothing is recorded.
void Stave::BuildUndoObject() {
  const auto song = LockSong(kUnableToLockSong);
  if (!song) return;
  IUndoManager* undoManager = GetUndoManager();
  // No snapshot is made while undo is off, for a stave with id 0, or when ChangedInOperation
  // reports true for the current operation. Several edits in one operation can thus share the
  // first snapshot, which holds the state before them.
  if (!undoManager->IsEnabled() || GetId() == 0 ||
      ChangedInOperation(undoManager->GetOperation())) {
    return;
  }
  auto snapshot = std::make_shared<Stave>(*this);
  // The snapshot is a copy kept for undo and not a stave of the score, so it must not stay in the
  // selection.
  song->GetSelectList().Remove(std::static_pointer_cast<ISelectable>(snapshot));
  RecordUndoSnapshot(snapshot);
}

void Stave::Start() {
  if (const auto song = LockSong(kLockSongFailed)) {
    song->StartNewOperation("Move Stave", kUndoableOperation);
  }
}

geom::Rect<int> Stave::GetExtents() const { return {}; }
bool Stave::AffectsLayout() const { return true; }

void Stave::SelectAttached() {
  if (const auto song = LockSong(kLockSongFailed)) {
    // shared_from_this needs the stave to be owned by a shared_ptr already, so this cannot be used
    // on a stave made on the stack.
    song->SelectOnStave(std::static_pointer_cast<Stave>(shared_from_this()));
  }
}

std::shared_ptr<IUndoable> Stave::Clone() const { return std::make_shared<Stave>(*this); }

void Stave::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  const auto song = LockSong(kUnableToLockSong);
  if (!song) return;
  // The cast is to a reference, so a snapshot of another type throws instead of being half
  // restored.
  const auto& other = dynamic_cast<const Stave&>(*snapshot);
  // Compared before CopyFrom, because afterwards both numbers are equal and a move could no longer
  // be seen.
  const bool moved = other.staveNumber != staveNumber;
  CopyFrom(other);
  // Only the order follows the number: renumbering here would close the gap a stave that
  // undo brings back later in the same step must find open.
  if (moved) bl::StaveListUtils::SortByNumber(song->GetStaves(), GetNotifier());
  // Sent whether or not the stave moved, since a restored name or spacing has to be repainted too.
  GetNotifier()->Notify(kRepaintSignal);
}

// The base part is copied first, then the stave's own fields. They are assigned directly and not
// through the setters, which would refuse a locked stave and record new undo snapshots during a
// restore.
void Stave::CopyFrom(const IPersistable& source) {
  MusicObjectImpl::CopyFrom(source);
  const auto& other = dynamic_cast<const Stave&>(source);
  staveNumber = other.staveNumber;
  spaceAbove = other.spaceAbove;
  spaceBelow = other.spaceBelow;
  joinToLast = other.joinToLast;
  braceToLast = other.braceToLast;
  braceType = other.braceType;
  visible = other.visible;
  clefHidden = other.clefHidden;
  linesHidden = other.linesHidden;
  screenOffset = other.screenOffset;
  name = other.name;
}

std::vector<std::shared_ptr<IDisplayable>> Stave::CreateDisplayObjects(graphics::OutputDeviceType) {
  return {};
}

void Stave::ReDisplay() {}

// Shared body of the simple setters; field must be a member of this stave. The snapshot comes
// before the assignment so that it holds the old value: changing spaceAbove from 10 to 12 records
// 10. Setting an equal value returns early and leaves no undo step or announcement.
template <typename T>
void Stave::Change(T& field, const T& value) {
  if (IsLockedByTrack() || field == value) return;
  BuildUndoObject();
  field = value;
  AnnounceChanged();
}

// Takes the same steps as Change, written out so that the trace line can report the new number
// before the change is announced.
void Stave::SetStaveNumber(std::int32_t number) {
  if (IsLockedByTrack() || staveNumber == number) return;
  BuildUndoObject();
  staveNumber = number;
  QV_DLOG_TRACE("setting stave {} number {}", name, number);
  AnnounceChanged();
}

void Stave::SetSpaceAbove(std::int32_t space) { Change(spaceAbove, space); }
void Stave::SetSpaceBelow(std::int32_t space) { Change(spaceBelow, space); }
void Stave::SetJoinToLast(bool join) { Change(joinToLast, join); }
void Stave::SetBraceToLast(bool brace) { Change(braceToLast, brace); }
void Stave::SetBraceType(std::int32_t type) { Change(braceType, type); }
void Stave::SetClefHidden(bool hidden) { Change(clefHidden, hidden); }
void Stave::SetLinesHidden(bool hidden) { Change(linesHidden, hidden); }
void Stave::SetName(const std::string& newName) { Change(name, newName); }

// Stored without a snapshot or an announcement, so moving the offset alone cannot be undone.
// CopyFrom still carries it, so undoing another change also brings back the offset held at the
// time of that snapshot.
void Stave::SetScreenOffset(std::int32_t offset) {
  if (IsLockedByTrack()) return;
  screenOffset = offset;
}

// Screen and metafile output follow the visible state and the printer follows the printable state,
// so a stave can be missing on one and present on the other.
bool Stave::IsShownOn(graphics::OutputDeviceType device) const {
  switch (device) {
    case graphics::OutputDeviceType::Display:
    case graphics::OutputDeviceType::Metafile:
      return IsVisible();
    case graphics::OutputDeviceType::Printer:
      return IsPrintable();
  }
  // Reached only for a device value outside the cases above, which counts as shown.
  return true;
}

// Without editors nothing happens, and kinds other than the stave and its two titles are ignored.
void Stave::DoubleClick(DisplayObjectType kind) {
  IObjectEditors* editors = GetContext()->GetObjectEditors();
  if (!editors) return;
  const auto self = std::static_pointer_cast<Stave>(shared_from_this());
  if (kind == DisplayObjectType::Stave) {
    (void)editors->EditStave(self);
  } else if (kind == DisplayObjectType::StaveTitle || kind == DisplayObjectType::StaveShortTitle) {
    const auto song = LockSong(kLockSongFailed);
    if (!song) return;
    // The operation is opened before the title editor, so that changes made there belong to an
    // undo step of their own. The full and the short title share this path, while EditStave is
    // called without an operation being started here.
    song->StartNewOperation("Edit Stave Title", kUndoableOperation);
    (void)editors->EditStaveTitles(self);
  }
}

}  // namespace qv
