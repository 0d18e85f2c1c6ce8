/*
 * Holds the state of a curve between two objects and makes its changes undoable. The setters for
 * shape and links share one order: refuse on a locked track or an unchanged value, record a clone,
 * store, announce. Flip and StartEdit open a named operation on the song first, so that later
 * snapshots fall under it. RestoreUndoData runs the other way, copying a clone's fields back
 * through CopyFrom.
 */
#include "qvcore/notes/tieimpl.h"

#include <fmt/format.h>

#include "common/log.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/model/restoreundoscopeexit.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/track.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

constexpr int kTieDrawOrder = 20;

std::string EndId(const std::weak_ptr<ITieable>& link) {
  const auto end = link.lock();
  return fmt::format("{}", end ? end->GetId() : 0);
}

bool IsSelected(const ISelectList& selection, const std::shared_ptr<ITieable>& object) {
  const auto* selectable = dynamic_cast<const ISelectable*>(object.get());
  return selectable && selection.Contains(selectable);
}

}  // namespace

// The ends are kept as weak links, so something else must own them. The base receives kNoTick, as
// the connector is placed by its ends and not by a tick of its own.
template <typename Interface>
TieImpl<Interface>::TieImpl(const ConnectorOwner& owner, std::shared_ptr<ITieable> start,
                            std::shared_ptr<ITieable> end, ObjectAttributes attributes,
                            CurveShape shape, int objectType)
    : Interface(owner.context, owner.song, owner.notifier, owner.undoManager, owner.track,
                owner.stave, kNoTick, -1, objectType, attributes, 0, 0, 0, 0, 0, Links{}, false),
      orientation_(shape.orientation),
      startGap_(shape.startGap),
      midOffset_(shape.midOffset),
      endGap_(shape.endGap),
      tieFrom_(start),
      tieTo_(end) {}

template <typename Interface>
int TieImpl<Interface>::GetListType() const {
  return static_cast<int>(ListType::Extras);
}

template <typename Interface>
std::map<std::string, std::string> TieImpl<Interface>::GetProperties() const {
  auto properties = MusicObjectImpl::GetProperties();
  // try_emplace leaves a key alone that the base has already filled.
  properties.try_emplace("startGap", fmt::format("{}", startGap_));
  properties.try_emplace("midOffset", fmt::format("{}", midOffset_));
  properties.try_emplace("endGap", fmt::format("{}", endGap_));
  properties.try_emplace("startHorizOffset", fmt::format("{}", startHorizOffset_));
  properties.try_emplace("endHorizOffset", fmt::format("{}", endHorizOffset_));
  properties.try_emplace("tieFrom", EndId(tieFrom_));
  properties.try_emplace("tieTo", EndId(tieTo_));
  return properties;
}

template <typename Interface>
geom::Rect<int> TieImpl<Interface>::GetExtents() const {
  return {};
}
template <typename Interface>
int TieImpl<Interface>::GetDrawOrder() const {
  return kTieDrawOrder;
}

template <typename Interface>
void TieImpl<Interface>::SelectSpecial(const SelectCriteria& /*criteria*/) {
  const auto song = this->LockSong(kLockSongFailed);
  if (!song) return;
  auto& selection = song->GetSelectList();
  if (IsSelected(selection, GetTieFrom()) || IsSelected(selection, GetTieTo())) {
    selection.Add(std::static_pointer_cast<ISelectable>(this->shared_from_this()));
  }
}

// False as soon as one end is gone, since there is nothing to compare.
template <typename Interface>
bool TieImpl<Interface>::IsOnSingleStave() const {
  const auto from = GetTieFrom();
  const auto to = GetTieTo();
  return from && to && from->GetStave() == to->GetStave();
}

template <typename Interface>
bool TieImpl<Interface>::IsOnSingleTrack() const {
  const auto from = GetTieFrom();
  const auto to = GetTieTo();
  return from && to && from->GetTrack() == to->GetTrack();
}

template <typename Interface>
std::shared_ptr<ITieable> TieImpl<Interface>::GetFirstAttached() const {
  return GetTieFrom();
}

template <typename Interface>
void TieImpl<Interface>::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  const auto song = this->LockSong(kUnableToLockSong);
  if (!song) return;
  const auto other = std::dynamic_pointer_cast<TieImpl<Interface>>(snapshot);
  if (!other) return;
  // Built before CopyFrom, while the connector still has its present state, and closed on leaving,
  // after MarkRestored.
  const RestoreUndoScopeExit scope(song, *this, other->GetTrack());
  CopyFrom(*other);
  this->MarkRestored();
}

template <typename Interface>
void TieImpl<Interface>::BuildUndoObject() {
  this->RecordUndoSnapshot(this->Clone());
}

template <typename Interface>
void TieImpl<Interface>::CopyFrom(const IPersistable& source) {
  MusicObjectImpl::CopyFrom(source);
  // The reference cast throws std::bad_cast when the source is not of this instantiation.
  CopyTieFields(dynamic_cast<const TieImpl<Interface>&>(source));
}

// dragKind_ is left out, so restoring a snapshot does not change which handle was last grabbed. A
// new shape field must be added here, or undo would not bring it back.
template <typename Interface>
void TieImpl<Interface>::CopyTieFields(const TieImpl<Interface>& other) {
  orientation_ = other.orientation_;
  startGap_ = other.startGap_;
  midOffset_ = other.midOffset_;
  endGap_ = other.endGap_;
  startHorizOffset_ = other.startHorizOffset_;
  endHorizOffset_ = other.endHorizOffset_;
  tieFrom_ = other.tieFrom_;
  tieTo_ = other.tieTo_;
}

// Read afresh for each set, so a changed limit applies from the next set on and does not touch a
// stored value by itself.
template <typename Interface>
int TieImpl<Interface>::ConfigValue(const char* key, int defaultValue) const {
  const auto config = this->GetContext()->GetConfig();
  return config ? config->GetInt32(key, defaultValue) : defaultValue;
}

template <typename Interface>
void TieImpl<Interface>::SetClamped(int& field, int value, int low, int high) {
  // The value is compared before it is clamped: with 50 stored and a limit of 50, setting 60 still
  // records a snapshot, stores 50 and announces.
  if (this->IsLockedByTrack() || field == value) return;
  // The clone takes the whole object, so it must be made before the write to hold the old value.
  // With the default limits SetMidOffset(3) then stores 5 and SetMidOffset(120) stores 100.
  this->BuildUndoObject();
  field = value > high ? high : (value < low ? low : value);
  this->AnnounceChanged();
}

template <typename Interface>
void TieImpl<Interface>::SetOrientation(int orientation) {
  if (this->IsLockedByTrack() || orientation_ == orientation) return;
  this->BuildUndoObject();
  orientation_ = orientation;
  this->AnnounceChanged();
}

template <typename Interface>
void TieImpl<Interface>::SetStartGap(int value) {
  SetClamped(startGap_, value, 0, ConfigValue(kMaxCurveExtensionKey, kDefaultMaxCurveExtension));
}

template <typename Interface>
void TieImpl<Interface>::SetEndGap(int value) {
  SetClamped(endGap_, value, 0, ConfigValue(kMaxCurveExtensionKey, kDefaultMaxCurveExtension));
}

template <typename Interface>
void TieImpl<Interface>::SetMidOffset(int value) {
  SetClamped(midOffset_, value, ConfigValue(kMinCurvatureKey, kDefaultMinCurvature),
             ConfigValue(kMaxCurvatureKey, kDefaultMaxCurvature));
}

template <typename Interface>
void TieImpl<Interface>::SetStartHorizOffset(int value) {
  // One limit serves both directions: by default -250 is stored as -200.
  const int limit = ConfigValue(kMaxCurveOffsetKey, kDefaultMaxCurveOffset);
  SetClamped(startHorizOffset_, value, -limit, limit);
}

template <typename Interface>
void TieImpl<Interface>::SetEndHorizOffset(int value) {
  const int limit = ConfigValue(kMaxCurveOffsetKey, kDefaultMaxCurveOffset);
  SetClamped(endHorizOffset_, value, -limit, limit);
}

template <typename Interface>
void TieImpl<Interface>::SetEnd(std::weak_ptr<ITieable>& link,
                                const std::shared_ptr<ITieable>& object) {
  // On an unlocked track a null object passes this test, because an expired link also locks to
  // null and would look unchanged. Clearing therefore records a snapshot and resets the link even
  // when its object is gone.
  if (this->IsLockedByTrack() || (object && link.lock() == object)) return;
  this->BuildUndoObject();
  link = object;
  this->AnnounceChanged();
}

template <typename Interface>
void TieImpl<Interface>::SetTieFrom(std::shared_ptr<ITieable> object) {
  SetEnd(tieFrom_, object);
}
template <typename Interface>
void TieImpl<Interface>::SetTieTo(std::shared_ptr<ITieable> object) {
  SetEnd(tieTo_, object);
}

// The notes' links can be what keeps this connector alive, so the caller should hold a reference
// until the call returns. An end that is already gone is skipped.
template <typename Interface>
void TieImpl<Interface>::DisconnectLinks(const LinkKind& kind) {
  const ITie* self = this;
  if (const auto from = GetTieFrom(); from && ((*from).*kind.right)().get() == self) {
    ((*from).*kind.setRight)(nullptr);
  }
  if (const auto to = GetTieTo(); to && ((*to).*kind.left)().get() == self) {
    ((*to).*kind.setLeft)(nullptr);
  }
}

template <typename Interface>
void TieImpl<Interface>::Flip(const std::string& operationName) {
  const auto song = this->LockSong(kLockSongFailed);
  if (!song) return;
  // The operation opens before SetOrientation records its snapshot, so that the flip is undone as
  // a step of its own.
  song->StartNewOperation(operationName, kUndoableOperation);
  SetOrientation(orientation_ == kOrientationUp ? 0 : kOrientationUp);
  this->AnnounceChanged();
}

template <typename Interface>
void TieImpl<Interface>::StartEdit(const std::string& operationName) {
  const auto song = this->LockSong(kLockSongFailed);
  if (song) song->StartNewOperation(operationName, kUndoableOperation);
}

template <typename Interface>
int TieImpl<Interface>::GetCurveThickness() const {
  // Integer division: a gap of 10 gives 2, and one below 4 gives 0.
  return this->GetContext()->GetLineGap() / 4;
}

template <typename Interface>
int TieImpl<Interface>::GetCurveHeight() const {
  // midOffset_ counts tenths of a line gap. Multiplying first keeps the fraction: gap 8 and offset
  // 15 give 120 / 10 = 12, where dividing first would give 8; an upward curve returns -12.
  const int height = this->GetContext()->GetLineGap() * midOffset_ / 10;
  return orientation_ == kOrientationUp ? -height : height;
}

// The members above are defined in this source file, so other files link against these
// instantiations. A further interface needs a line here and an extern one in the header.
template class TieImpl<ITie>;
template class TieImpl<ISlur>;
template class TieImpl<ITuplet>;

}  // namespace qv
