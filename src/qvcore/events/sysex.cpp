/*
 * Specialises the event base for system-exclusive messages: identity codes, a marker symbol,
 * editing by double click and two ways of copying. The bytes, status and channel stay in the base,
 * from which the copy for a new place reads them back.
 */
#include "qvcore/events/sysex.h"

#include "common/log.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/songlock.h"
#include "qvcore/services/iobjecteditors.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

SysEx::SysEx(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
             IUndoManager* undoManager, std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
             Tick tick, std::uint8_t channel, std::uint8_t status, EventData data)
    : EventImpl(context, std::move(song), notifier, undoManager, std::move(track), std::move(stave),
                tick, channel, status, std::move(data), static_cast<int>(ObjectType::SysEx)) {}

SysEx::SysEx(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
             IUndoManager* undoManager, std::uint8_t status)
    : EventImpl(context, std::move(song), notifier, undoManager,
                static_cast<int>(ObjectType::SysEx), status) {}

int SysEx::GetObjectClass() const { return static_cast<int>(ObjectClass::SysEx); }

std::string SysEx::GetClassName() const { return "SysEx"; }

std::string SysEx::GetTypeName() const { return "System Exclusive"; }

void SysEx::LButtonDblClk() {
  // Without an editor service the double click does nothing. The event must be owned by a
  // shared_ptr, since the editor receives shared ownership of it.
  if (IObjectEditors* editors = GetContext()->GetObjectEditors()) {
    (void)editors->EditObject(std::const_pointer_cast<MusicObjectImpl>(shared_from_this()));
  }
}

std::shared_ptr<IUndoable> SysEx::Clone() const { return std::make_shared<SysEx>(*this); }

std::shared_ptr<SysEx> SysEx::Clone(const std::shared_ptr<Track>& track,
                                    const std::shared_ptr<Stave>& stave, Tick tick) const {
  // Checked first, so that no event is made for a song that is gone; callers must handle the null
  // result.
  if (!LockSongOrLog(GetSongLink())) return nullptr;
  // Built through the constructor, not copied as the undo snapshot is, so fields not passed here
  // start at their defaults.
  return std::make_shared<SysEx>(GetContext(), GetSongLink(), GetNotifier(), GetUndoManager(),
                                 track, stave, tick, GetChannel(), GetStatus(), GetData());
}

DisplayObjectType SysEx::GetDisplayKind() const { return DisplayObjectType::SysEx; }

int SysEx::GetMarkerSymbol() const { return kMarkerSymbol; }

}  // namespace qv
