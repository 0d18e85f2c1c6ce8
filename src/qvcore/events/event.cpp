/*
 * Completes EventImpl for the plain event kind: object codes, names, the marker's display kind and
 * symbol, the double-click editor and two ways of cloning. One clone is an exact copy for undo;
 * the other builds a new event for a given track, stave and tick.
 */
#include "qvcore/events/event.h"

#include "common/log.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/songlock.h"
#include "qvcore/services/iobjecteditors.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

Event::Event(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
             IUndoManager* undoManager, std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
             Tick tick, std::uint8_t channel, std::uint8_t status, EventData data)
    : EventImpl(context, std::move(song), notifier, undoManager, std::move(track), std::move(stave),
                tick, channel, status, std::move(data), static_cast<int>(ObjectType::Event)) {}

Event::Event(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
             IUndoManager* undoManager, std::uint8_t status)
    : EventImpl(context, std::move(song), notifier, undoManager,
                static_cast<int>(ObjectType::Event), status) {}

int Event::GetObjectClass() const { return static_cast<int>(ObjectClass::Event); }

std::string Event::GetClassName() const { return "Event"; }

std::string Event::GetTypeName() const { return "Event"; }

void Event::LButtonDblClk() {
  // A context without editors makes the double click do nothing. The event must already be owned
  // by a shared_ptr, or shared_from_this throws.
  if (IObjectEditors* editors = GetContext()->GetObjectEditors()) {
    (void)editors->EditObject(std::const_pointer_cast<MusicObjectImpl>(shared_from_this()));
  }
}

std::shared_ptr<IUndoable> Event::Clone() const { return std::make_shared<Event>(*this); }

std::shared_ptr<Event> Event::Clone(const std::shared_ptr<Track>& track,
                                    const std::shared_ptr<Stave>& stave, Tick tick) const {
  if (!LockSongOrLog(GetSongLink())) return nullptr;
  // Built with the constructor and not copied, so just the channel, status and data bytes carry
  // over; other state, such as changed display attributes, starts from the constructor's defaults.
  return std::make_shared<Event>(GetContext(), GetSongLink(), GetNotifier(), GetUndoManager(),
                                 track, stave, tick, GetChannel(), GetStatus(), GetData());
}

DisplayObjectType Event::GetDisplayKind() const { return DisplayObjectType::MidiEvent; }

int Event::GetMarkerSymbol() const { return kMarkerSymbol; }

}  // namespace qv
