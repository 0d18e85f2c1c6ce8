#pragma once
// The player: converts one playback or recording pass into a block of timed MIDI messages
// when it starts, and keeps the pass's timing and record state for the tick handler
// (PlayTimer::OnTimer), which sends the block through the event sink.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "qvcore/playback/eventproxy.h"
#include "qvcore/playback/iplayer.h"

namespace qv {

class EventProxyFactory;
class IMidiEventPlayer;
class PlayBlockWriter;
class ISong;
class TimeBeatConverter;

namespace midi {
class IMidiOutput;
}  // namespace midi

class Player final : public IPlayer {
 public:
  static constexpr std::int32_t kDefaultUpdateDivisor = 10;

  // The sink is kept for the player's life.
  explicit Player(std::shared_ptr<IMidiEventPlayer> sink);
  // Releases what the player owns and sends nothing; Stop is the orderly end.
  ~Player() override;
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  void Start(IQVContext* context, std::shared_ptr<TrackListEventGrabber> grabber,
             std::shared_ptr<play::SharedMidiOutHandle> playOutput,
             std::shared_ptr<play::SharedMidiOutHandle> metronomeOutput, std::uint32_t intervalMs,
             Tick startTick, Tick endTick, const Filter* filter, bool playing, bool recording,
             MetronomeClickSource* clickSource) override;
  void Init(IQVContext* context) override;
  void StartRecording(IQVContext* context, Tick startTick) override;
  bool Stop() override;
  bool SendPendingNoteOffs() override;

  std::int32_t NextTimerCount() override { return ++timerCount_; }
  [[nodiscard]] std::int32_t GetUpdateDivisor() const override { return updateDivisor_; }
  void SetUpdateDivisor(std::int32_t divisor) override;
  [[nodiscard]] std::uint32_t GetElapsed() const override { return elapsedMs_; }
  std::uint32_t AddElapsedTime(std::uint32_t ms) override { return elapsedMs_ += ms; }
  [[nodiscard]] Tick GetStartTick() const override { return startTick_; }
  [[nodiscard]] std::int32_t GetStartOffset() const override { return startOffset_; }
  void SetStartOffset(std::int32_t offset) override { startOffset_ = offset; }
  [[nodiscard]] std::int32_t GetEndTime() const override { return endTimeMs_; }
  void SetEndTime(std::int32_t ms) override { endTimeMs_ = ms; }
  [[nodiscard]] std::int32_t GetRecordStartTime() const override { return recordStartTimeMs_; }
  void SetRecordStartTime(std::int32_t ms) override { recordStartTimeMs_ = ms; }
  [[nodiscard]] std::int32_t GetRecordEndTime() const override { return recordEndTimeMs_; }
  void SetRecordEndTime(std::int32_t ms) override { recordEndTimeMs_ = ms; }
  [[nodiscard]] bool IsMidiInStarted() const override { return midiInStarted_; }
  void SetMidiInStarted(bool started) override { midiInStarted_ = started; }
  [[nodiscard]] bool IsStopRecording() const override { return stopRecording_; }
  void SetStopRecording(bool stop) override { stopRecording_ = stop; }
  [[nodiscard]] bool IsPlaying() const override { return playing_; }
  [[nodiscard]] bool IsRecording() const override { return recording_; }
  [[nodiscard]] std::uint32_t GetInterval() const override { return intervalMs_; }
  void SetInterval(std::uint32_t ms) override { intervalMs_ = ms; }
  [[nodiscard]] bool IsFinished() const override { return finished_; }
  void SetFinished(bool finished) override { finished_ = finished; }
  [[nodiscard]] PlayBlock* GetBlock() override { return block_.get(); }
  [[nodiscard]] std::int32_t MinUpdateTime() const override { return minUpdateTimeMs_; }
  [[nodiscard]] std::int32_t MaxUpdateTime() const override { return maxUpdateTimeMs_; }
  [[nodiscard]] std::int32_t MinUpdateBeat() const override { return minUpdateBeat_; }
  [[nodiscard]] std::int32_t MaxUpdateBeat() const override { return maxUpdateBeat_; }
  bool WriteNextPart() override;

  // Song time the block covers when a play returns from Start; the rest follows part by part.
  static constexpr std::int32_t kFirstPartMs = 1000;
  // Objects converted by one part.
  static constexpr std::size_t kObjectsPerPart = 1000;

  // Fills the block: the track set-up messages first (time 0, filtered by filter), then the
  // song objects of the grabber (while playing) merged with the clicks, sorted by time. A play
  // over a grabber in tick order writes its first kFirstPartMs now and the rest through
  // WriteNextPart; a recording pass writes all of it now.
  void WriteBlock(const Filter* filter);

 private:
  // A new block, converter and factory for the current start and end ticks.
  void PreparePass(IQVContext* context, Tick startTick);
  void ReadUpdateWindow();
  // Appends messages the writer gave, under the tick lock; the block is complete once the
  // writer is done, and the writer goes. The writer itself is the window thread's alone.
  void AppendWritten(std::vector<EventProxy> proxies);
  // Writes whatever of the block is left.
  void CompleteBlock();
  [[nodiscard]] midi::IMidiOutput* PlayDevice() const;
  [[nodiscard]] midi::IMidiOutput* MetronomeDevice() const;

  std::atomic<IQVContext*> context_ = nullptr;
  MetronomeClickSource* clickSource_ = nullptr;
  std::shared_ptr<TrackListEventGrabber> grabber_;
  std::atomic<bool> playing_ = false;
  std::atomic<bool> recording_ = false;
  std::unique_ptr<PlayBlock> block_;
  std::atomic<std::uint32_t> intervalMs_ = 0;
  std::atomic<std::uint32_t> elapsedMs_ = 0;
  std::shared_ptr<play::SharedMidiOutHandle> playOutput_;
  std::shared_ptr<play::SharedMidiOutHandle> metronomeOutput_;
  std::atomic<Tick> startTick_ = 0;
  Tick endTick_ = 0;
  std::atomic<std::int32_t> startOffset_ = 0;
  std::atomic<std::int32_t> endTimeMs_ = 0;
  std::atomic<std::int32_t> recordStartTimeMs_ = 0;
  std::atomic<std::int32_t> recordEndTimeMs_ = 0;
  std::atomic<bool> midiInStarted_ = false;
  std::atomic<bool> stopRecording_ = false;
  std::atomic<std::int32_t> timerCount_ = 0;
  std::atomic<std::int32_t> updateDivisor_ = kDefaultUpdateDivisor;
  std::atomic<std::int32_t> minUpdateTimeMs_ = 0;
  std::atomic<std::int32_t> maxUpdateTimeMs_ = 0;
  std::atomic<std::int32_t> minUpdateBeat_ = 0;
  std::atomic<std::int32_t> maxUpdateBeat_ = 0;
  bool started_ = false;
  std::atomic<bool> finished_ = false;
  std::shared_ptr<ISong> song_;  // keeps the converter's tempo list while the pass lives
  std::unique_ptr<TimeBeatConverter> converter_;
  std::int32_t startTimeMs_ = 0;
  std::shared_ptr<IMidiEventPlayer> sink_;
  std::unique_ptr<EventProxyFactory> factory_;
  // Writes the rest of the block of a play; uses the converter and the factory, so it goes
  // before either.
  std::unique_ptr<PlayBlockWriter> writer_;
};

}  // namespace qv
