/*
 * Gives MIDI events their data bytes, their marker on the page, dragging and undo.
 * CreateDisplayObjects first asks IsShownUnderFilter, then combines GetX, GetY and GetExtents into
 * one display object whose kind the subclass chooses. A drag opens its operation in Start and
 * changes tick and stave in Finish. Undo rests on the subclass's Clone for the snapshot and on
 * CopyFrom to put it back.
 */
#include "qvcore/events/eventimpl.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "common/log.h"
#include "notifier/notifiertypes.h"
#include "qvcore/display/displayobjectfactory.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/ipagemeasure.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/restoreundoscopeexit.h"
#include "qvcore/model/songlock.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/records/iqvcontext.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv {
namespace {

constexpr int kEventDrawOrder = 70;
constexpr int kHighestController = 127;

ObjectAttributes EventAttributes() { return ObjectAttributes{1, true, true, true}; }

}  // namespace

EventImpl::EventImpl(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                     IUndoManager* undoManager, std::weak_ptr<Track> track,
                     std::weak_ptr<Stave> stave, Tick tick, std::uint8_t channel,
                     std::uint8_t status, EventData data, int objectType)
    : BaseNoteImpl(context, std::move(song), notifier, undoManager, std::move(track),
                   std::move(stave), tick, -1, objectType, EventAttributes(), 0, 0, 0, 0, 0,
                   Links{}, false, status, channel),
      data_(std::move(data)) {}

EventImpl::EventImpl(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                     IUndoManager* undoManager, int objectType, std::uint8_t status)
    : EventImpl(context, std::move(song), notifier, undoManager, {}, {}, kNoTick, kChannelFromTrack,
                status, {}, objectType) {}

std::string EventImpl::ByteToString(bool hex, std::uint8_t byte) {
  return hex ? fmt::format("0x{:02X}", byte) : fmt::format("{}", byte);
}

bool EventImpl::IsShownUnderFilter(int objectType, const EventData& data, int filter,
                                   graphics::OutputDeviceType device) {
  // This test must stay first, as data.front() below needs at least one byte.
  if (data.empty()) return true;
  if (device != graphics::OutputDeviceType::Display) return false;
  if (objectType == static_cast<int>(ObjectType::Event)) {
    if (filter < 0) return false;
    // The first data byte is taken as the controller number: with filter 7, an event with bytes 7
    // 100 shows and one with 10 64 does not; filter 128 shows both.
    return filter > kHighestController || filter == data.front();
  }
  // Other kinds have no controller number to match, so a filter of 0 to 127 hides them.
  return filter > kHighestController;
}

std::map<std::string, std::string> EventImpl::GetProperties() const {
  auto properties = MusicObjectImpl::GetProperties();
  // The bytes 7 and 100 become "7 100".
  if (!data_.empty()) properties["data"] = fmt::format("{}", fmt::join(data_, " "));
  return properties;
}

int EventImpl::GetPitchReference() const { return pitchreference::kEvent; }

void EventImpl::BuildUndoObject() {
  if (!LockSong(kLockSongFailed)) return;
  // Clone is virtual, so the snapshot has the class of the actual event, with its data bytes.
  RecordUndoSnapshot(Clone());
}

void EventImpl::EditObject(int /*command*/) { LButtonDblClk(); }

void EventImpl::Start() {
  const auto song = LockSong(kLockSongFailed);
  if (!song) return;
  // Opened before the move, so that changes made in Finish fall under this operation.
  song->StartNewOperation(fmt::format("Move {}", GetTypeName()), kUndoableOperation);
}

void EventImpl::Finish(const CursorPos& position) {
  if (GetContext()->GetPlayerStatus() == static_cast<int>(PlayerStatus::Playing)) return;
  if (!LockSong(kLockSongFailed)) return;
  SetTick(position.location.tick);
  SetStave(position.location.stave.lock());
  AnnounceChanged();
}

geom::Rect<int> EventImpl::GetExtents() const {
  const int gap = GetContext()->GetLineGap();
  return {-2 * gap, -2 * gap, 2 * gap, 2 * gap};
}

int EventImpl::GetDrawOrder() const { return kEventDrawOrder; }

bool EventImpl::AffectsLayout() const { return false; }

Expected<int> EventImpl::GetX() const {
  return GetContext()->GetPageMeasure().GetXOfTick(
      GetTick(), static_cast<RuleMarkType>(GetRuleMarkType()), Snap::On);
}

Expected<int> EventImpl::GetY(graphics::OutputDeviceType) const {
  IQVContext& context = *GetContext();
  return context.GetPageMeasure().GetRulerTopFromTick(GetTick()) + context.GetLineGap();
}

std::vector<std::shared_ptr<IDisplayable>> EventImpl::CreateDisplayObjects(
    graphics::OutputDeviceType device) {
  IQVContext& context = *GetContext();
  // The filter is tested before the layout is asked, so a hidden event costs no lookup and logs no
  // position error.
  if (!IsShownUnderFilter(GetObjectType(), data_, context.GetDisplaySettings().midiEvents,
                          device)) {
    return {};
  }
  const auto x = GetX();
  if (!x) {
    QV_LOG_ERROR("{}", x.error());
    return {};
  }
  const auto y = GetY(device);
  if (!y) {
    QV_LOG_ERROR("{}", y.error());
    return {};
  }
  const geom::Point<int> at{*x, *y};
  // The extents are relative to the event and are shifted to its point: with a line gap of 8 and a
  // marker at (300, 120), the rectangle runs from (284, 104) to (316, 136).
  return {MakeDisplayObject(at, symboldrawing::Offset(GetExtents(), at), shared_from_this(),
                            GetDisplayKind(), context.GetPageMeasure().GetRulerFromTick(GetTick()),
                            kNoTick)};
}
void EventImpl::SetPitch(int /*pitch*/) {}
bool EventImpl::IsPlayable() const { return true; }

void EventImpl::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  const auto song = LockSong(kUnableToLockSong);
  if (!song) return;
  const auto other = std::dynamic_pointer_cast<EventImpl>(snapshot);
  if (!other) return;
  {
    // The scope is built from the snapshot's track while this event still has its present state,
    // and it closes right after the copy; MarkRestored must follow it, when the event is filed in
    // its restored place.
    const RestoreUndoScopeExit scope(song, *this, other->GetTrack());
    CopyFrom(*other);
  }
  MarkRestored();
}

void EventImpl::CopyFrom(const IPersistable& source) {
  // The base part is copied before the cast is checked, so a source of another class throws with
  // the event already partly changed. RestoreUndoData checks the class beforehand.
  MusicObjectImpl::CopyFrom(source);
  const auto& other = dynamic_cast<const EventImpl&>(source);
  CopyChannelFrom(other);
  data_ = other.data_;
}

void EventImpl::SetData(const EventData& data) {
  // Equal bytes return early, which spares listeners an announcement without a change.
  if (IsLockedByTrack() || data == data_) return;
  data_ = data;
  AnnounceChanged();
}

}  // namespace qv
