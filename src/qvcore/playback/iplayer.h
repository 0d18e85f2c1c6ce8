#pragma once
// The player as the transport model and the tick handler see it: one playback or recording
// pass turned into a timed block of MIDI messages, and the pass's timing and record state.
// Implemented by qv::Player.
//
// Threads: Start, StartRecording, Init, Stop, SendPendingNoteOffs, WriteNextPart and the
// setters run on the window thread; the tick handler calls the counters, getters and SetFinished on
// the play timer's thread under the tick lock (see playlocks.h). The values both threads touch are
// atomic; the block is written and released only under the tick lock.

#include <cstdint>
#include <memory>

#include "qvcore/foundation/types.h"

namespace qv {

class IQVContext;
class MetronomeClickSource;
class TrackListEventGrabber;
class Filter;
struct PlayBlock;

namespace play {
class SharedMidiOutHandle;
}  // namespace play

class IPlayer {
 public:
  virtual ~IPlayer() = default;

  // Starts a pass over [startTick, endTick) of the context's song (endTick 0: no end), merged
  // with the clicks of clickSource (may be null; not owned, it must outlive the start). The
  // filter (may be null) filters the track set-up messages. Nothing while the player is bound.
  virtual void Start(IQVContext* context, std::shared_ptr<TrackListEventGrabber> grabber,
                     std::shared_ptr<play::SharedMidiOutHandle> playOutput,
                     std::shared_ptr<play::SharedMidiOutHandle> metronomeOutput,
                     std::uint32_t intervalMs, Tick startTick, Tick endTick, const Filter* filter,
                     bool playing, bool recording, MetronomeClickSource* clickSource) = 0;
  // Binds the player for step recording, without a block.
  virtual void Init(IQVContext* context) = 0;
  // Starts a pass with the grabber, outputs, flags and clicks of the earlier start.
  virtual void StartRecording(IQVContext* context, Tick startTick) = 0;
  // Sends the note-offs not yet sent, releases the pass and unbinds the player. Serialised
  // with the tick handler. Always true.
  virtual bool Stop() = 0;
  // Pause: sends every note-off of the block and releases the factory; the block and its
  // cursor stay for a resume. Always true.
  virtual bool SendPendingNoteOffs() = 0;

  virtual std::int32_t NextTimerCount() = 0;
  [[nodiscard]] virtual std::int32_t GetUpdateDivisor() const = 0;
  // Values below 1 count as 1.
  virtual void SetUpdateDivisor(std::int32_t divisor) = 0;
  [[nodiscard]] virtual std::uint32_t GetElapsed() const = 0;
  virtual std::uint32_t AddElapsedTime(std::uint32_t ms) = 0;
  [[nodiscard]] virtual Tick GetStartTick() const = 0;
  [[nodiscard]] virtual std::int32_t GetStartOffset() const = 0;
  virtual void SetStartOffset(std::int32_t offset) = 0;
  [[nodiscard]] virtual std::int32_t GetEndTime() const = 0;
  virtual void SetEndTime(std::int32_t ms) = 0;
  [[nodiscard]] virtual std::int32_t GetRecordStartTime() const = 0;
  virtual void SetRecordStartTime(std::int32_t ms) = 0;
  [[nodiscard]] virtual std::int32_t GetRecordEndTime() const = 0;
  virtual void SetRecordEndTime(std::int32_t ms) = 0;
  [[nodiscard]] virtual bool IsMidiInStarted() const = 0;
  virtual void SetMidiInStarted(bool started) = 0;
  [[nodiscard]] virtual bool IsStopRecording() const = 0;
  virtual void SetStopRecording(bool stop) = 0;
  [[nodiscard]] virtual bool IsPlaying() const = 0;
  [[nodiscard]] virtual bool IsRecording() const = 0;
  [[nodiscard]] virtual std::uint32_t GetInterval() const = 0;
  virtual void SetInterval(std::uint32_t ms) = 0;
  [[nodiscard]] virtual bool IsFinished() const = 0;
  virtual void SetFinished(bool finished) = 0;
  // The block of the current pass; null when none. Only under the tick lock.
  [[nodiscard]] virtual PlayBlock* GetBlock() = 0;
  [[nodiscard]] virtual std::int32_t MinUpdateTime() const = 0;
  [[nodiscard]] virtual std::int32_t MaxUpdateTime() const = 0;
  [[nodiscard]] virtual std::int32_t MinUpdateBeat() const = 0;
  [[nodiscard]] virtual std::int32_t MaxUpdateBeat() const = 0;
  // Writes the next part of a block that Start left unfinished; true while more is left. On
  // the thread that runs Start and Stop, never beside them; the tick handler meanwhile plays
  // what is written. A player that writes its block whole has nothing more to write.
  virtual bool WriteNextPart() { return false; }
};

}  // namespace qv
