/*
 * Gives a general event the identity of a pitch wheel: its type code, class, names, display kind
 * and marker symbol. The event data stays in the base class, and a double click passes the object
 * to the editors of the context, if there are any.
 */
#include "qvcore/events/pitchwheel.h"

#include "common/log.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/songlock.h"
#include "qvcore/services/iobjecteditors.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

PitchWheel::PitchWheel(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                       IUndoManager* undoManager, std::weak_ptr<Track> track,
                       std::weak_ptr<Stave> stave, Tick tick, std::uint8_t channel,
                       std::uint8_t status, EventData data)
    : EventImpl(context, std::move(song), notifier, undoManager, std::move(track), std::move(stave),
                tick, channel, status, std::move(data), static_cast<int>(ObjectType::PitchWheel)) {}

// Makes an event with no track, stave or tick given. Mind the order: the type code goes before the
// status here, but last in the constructor above.
PitchWheel::PitchWheel(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                       IUndoManager* undoManager, std::uint8_t status)
    : EventImpl(context, std::move(song), notifier, undoManager,
                static_cast<int>(ObjectType::PitchWheel), status) {}

int PitchWheel::GetObjectClass() const { return static_cast<int>(ObjectClass::PitchWheel); }

std::string PitchWheel::GetClassName() const { return "PitchWheel"; }

std::string PitchWheel::GetTypeName() const { return "Pitch Wheel"; }

void PitchWheel::LButtonDblClk() {
  if (IObjectEditors* editors = GetContext()->GetObjectEditors()) {
    (void)editors->EditObject(std::const_pointer_cast<MusicObjectImpl>(shared_from_this()));
  }
}

std::shared_ptr<IUndoable> PitchWheel::Clone() const { return std::make_shared<PitchWheel>(*this); }

// Builds a new event at another place from the channel, status and data alone, unlike the plain
// Clone, which copies the whole object. Returns null when the song is gone, so callers must check
// the result.
std::shared_ptr<PitchWheel> PitchWheel::Clone(const std::shared_ptr<Track>& track,
                                              const std::shared_ptr<Stave>& stave,
                                              Tick tick) const {
  if (!LockSongOrLog(GetSongLink())) return nullptr;
  return std::make_shared<PitchWheel>(GetContext(), GetSongLink(), GetNotifier(), GetUndoManager(),
                                      track, stave, tick, GetChannel(), GetStatus(), GetData());
}

DisplayObjectType PitchWheel::GetDisplayKind() const { return DisplayObjectType::PitchWheel; }

int PitchWheel::GetMarkerSymbol() const { return kMarkerSymbol; }

}  // namespace qv
