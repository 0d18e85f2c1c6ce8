#include "qvcore/notes/basenoteimpl.h"

namespace qv {

BaseNoteImpl::BaseNoteImpl(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                           IUndoManager* undoManager, std::weak_ptr<Track> track,
                           std::weak_ptr<Stave> stave, Tick tick, int pitch, int objectType,
                           ObjectAttributes attributes, int tripletFlag, int graceType,
                           Tick playTickOffset, Tick playDurationTickOffset, int xAdjust,
                           Links links, bool isTailHidden, std::uint8_t status,
                           std::uint8_t channel)
    : MusicObjectImpl(context, std::move(song), notifier, undoManager, std::move(track),
                      std::move(stave), tick, pitch, objectType, attributes, tripletFlag, graceType,
                      playTickOffset, playDurationTickOffset, xAdjust, std::move(links),
                      isTailHidden),
      status_(status),
      channel_(channel) {}

void BaseNoteImpl::SetBeatAndFixTiesAndBeams(Tick tick) { SetTick(tick); }

}  // namespace qv
