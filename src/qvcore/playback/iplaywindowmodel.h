#pragma once
// The transport behind the player bar: play the song, a stave, a track or the selection, pause,
// stop, rewind, play from a tick, and the queries the bar shows its buttons from. Ticks of -1
// as a from or to tick stand for the song's play-range marker.
#include <cstdint>
#include <memory>

#include "qvcore/foundation/types.h"
namespace qv {
class INotifier;
class IQVContext;
class TrackListEventGrabber;
namespace play {
class SharedMidiInHandle;
}  // namespace play
class IPlayWindowModel {
 public:
  virtual ~IPlayWindowModel() = default;
  // Stores both (not owned) and reads the timer settings; nothing works before it.
  virtual void SetContext(IQVContext* context, INotifier* notifier) = 0;
  virtual void StopAll() = 0;
  // Releases player, outputs, metronome and MIDI input; safe to run twice.
  virtual void CloseDevices() = 0;
  virtual void Pause() = 0;
  virtual bool Play(std::shared_ptr<TrackListEventGrabber> grabber, Tick from, Tick to) = 0;
  // While playing: stops everything and answers true.
  virtual bool PlayAll(Tick from, Tick to) = 0;
  virtual bool PlayStave(Tick from, Tick to) = 0;
  virtual bool PlayTrack(Tick from, Tick to) = 0;
  virtual bool PlaySelection(Tick from, Tick to) = 0;
  // Records MIDI input over the song, or into an empty song after a count-in; true when the
  // recording or its count-in started.
  virtual bool Record() = 0;
  // Starts the input after the count-in.
  virtual void StartMidiIn() = 0;
  virtual void StopRecording() = 0;
  // Enters each note played at the editing cursor; true when the input started.
  virtual bool StepRecord() = 0;
  [[nodiscard]] virtual bool IsStopComplete() const = 0;
  virtual void SetStopComplete(bool complete) = 0;
  [[nodiscard]] virtual bool HasMidiIn() const = 0;
  [[nodiscard]] virtual bool HasMidiOut() const = 0;
  [[nodiscard]] virtual bool AreEventPlayersReady() const = 0;
  [[nodiscard]] virtual bool HasMetronomeOut() const = 0;
  [[nodiscard]] virtual bool IsPlaying() const = 0;
  [[nodiscard]] virtual bool IsRecording() const = 0;
  [[nodiscard]] virtual bool IsTimerRunning() const = 0;
  virtual void StopPlayer() = 0;
  virtual void StopMidiIn() = 0;
  virtual void ReleasePlayer() = 0;
  virtual void ReleaseOutputs() = 0;
  virtual void CloseMidiIn() = 0;
  // Answers whether a play or recording runs; if so it is asked to stop.
  virtual bool RequestStop() = 0;
  virtual void Rewind() = 0;
  virtual bool PlayFrom(Tick tick) = 0;
  [[nodiscard]] virtual bool IsPaused() const = 0;
  [[nodiscard]] virtual bool IsStopRequested() const = 0;
  [[nodiscard]] virtual std::int32_t GetTimerStartDelayMS() const = 0;
  [[nodiscard]] virtual std::int32_t GetTimerResolutionMS() const = 0;
  [[nodiscard]] virtual std::int32_t GetTimerIntervalMS() const = 0;
  // Publishes the play position ("Play.Tick"); the arguments are not used.
  virtual void OnPlayPosition(int first, int second) = 0;
  // Resets and releases every open device.
  virtual void ResetDevices() = 0;
  [[nodiscard]] virtual std::shared_ptr<play::SharedMidiInHandle> GetMidiIn() const = 0;
};
}  // namespace qv
