/*
 * Defines the channel pressure event as a thin layer over the general event: the constructors fix
 * the object type, and the overrides report the names, class, display kind and marker that go with
 * it. Copies come in two forms, a plain one and one placed on another track, stave and tick.
 * Editing is handed to the context's object editors.
 */
#include "qvcore/events/channelpressure.h"

#include "common/log.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/songlock.h"
#include "qvcore/services/iobjecteditors.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

// The base takes the object type last here but before the status in the other constructor. Both
// are integers, so swapped arguments would still compile.
ChannelPressure::ChannelPressure(IQVContext* context, std::weak_ptr<ISong> song,
                                 INotifier* notifier, IUndoManager* undoManager,
                                 std::weak_ptr<Track> track, std::weak_ptr<Stave> stave, Tick tick,
                                 std::uint8_t channel, std::uint8_t status, EventData data)
    : EventImpl(context, std::move(song), notifier, undoManager, std::move(track), std::move(stave),
                tick, channel, status, std::move(data),
                static_cast<int>(ObjectType::ChannelPressure)) {}

ChannelPressure::ChannelPressure(IQVContext* context, std::weak_ptr<ISong> song,
                                 INotifier* notifier, IUndoManager* undoManager,
                                 std::uint8_t status)
    : EventImpl(context, std::move(song), notifier, undoManager,
                static_cast<int>(ObjectType::ChannelPressure), status) {}

int ChannelPressure::GetObjectClass() const {
  return static_cast<int>(ObjectClass::ChannelPressure);
}

std::string ChannelPressure::GetClassName() const { return "ChannelPressure"; }

std::string ChannelPressure::GetTypeName() const { return "Channel Pressure"; }

void ChannelPressure::LButtonDblClk() {
  // With no editors in the context a double click does nothing.
  if (IObjectEditors* editors = GetContext()->GetObjectEditors()) {
    (void)editors->EditObject(std::const_pointer_cast<MusicObjectImpl>(shared_from_this()));
  }
}

// Uses the copy constructor, so the copy is not given a new place; the overload below does that.
std::shared_ptr<IUndoable> ChannelPressure::Clone() const {
  return std::make_shared<ChannelPressure>(*this);
}

std::shared_ptr<ChannelPressure> ChannelPressure::Clone(const std::shared_ptr<Track>& track,
                                                        const std::shared_ptr<Stave>& stave,
                                                        Tick tick) const {
  // The song is held weakly and may be gone; the result is then null, which callers must check.
  if (!LockSongOrLog(GetSongLink())) return nullptr;
  // Built afresh rather than copied: channel, status and data carry over, while place comes from
  // the arguments.
  return std::make_shared<ChannelPressure>(GetContext(), GetSongLink(), GetNotifier(),
                                           GetUndoManager(), track, stave, tick, GetChannel(),
                                           GetStatus(), GetData());
}

DisplayObjectType ChannelPressure::GetDisplayKind() const {
  return DisplayObjectType::ChannelPressure;
}

int ChannelPressure::GetMarkerSymbol() const { return kMarkerSymbol; }

}  // namespace qv
