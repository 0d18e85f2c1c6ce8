#pragma once
// The common base of notes and raw MIDI events: a music object with a MIDI status byte and a
// channel (255: play on the track's channel).

#include <cstdint>
#include <memory>

#include "qvcore/model/musicobjectimpl.h"

namespace qv {

class BaseNoteImpl : public MusicObjectImpl {
 public:
  static constexpr std::uint8_t kNoteOnStatus = 0x90;
  static constexpr std::uint8_t kChannelFromTrack = 255;

  BaseNoteImpl(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
               IUndoManager* undoManager, std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
               Tick tick, int pitch, int objectType, ObjectAttributes attributes, int tripletFlag,
               int graceType, Tick playTickOffset, Tick playDurationTickOffset, int xAdjust,
               Links links, bool isTailHidden, std::uint8_t status, std::uint8_t channel);
  BaseNoteImpl(const BaseNoteImpl& other) = default;

  [[nodiscard]] std::uint8_t GetStatus() const { return status_; }
  [[nodiscard]] std::uint8_t GetChannel() const { return channel_; }

  // Moves the object to a tick; notes also mend their ties and beams.
  virtual void SetBeatAndFixTiesAndBeams(Tick tick);

 private:
  std::uint8_t status_;
  std::uint8_t channel_;
};

}  // namespace qv
