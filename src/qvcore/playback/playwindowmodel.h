#pragma once
// The transport model: owns the devices, event sink, player, metronome clicks and play timer of
// one playback, publishes the play position and closes the devices when the play ends.
//
// Threads: commands and queries run on the window thread. The play position and the end of a
// play arrive through the notifier, on the window thread when the sink posts its reports there
// (a dispatcher given to the constructor), else on the play timer's thread. The flags are
// atomic; the play converter is shared, so a position report keeps its own copy while a release
// on another thread lets go of it.
#include <atomic>
#include <boost/signals2/connection.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <variant>

#include "platform/midi/midiresult.h"
#include "qvcore/playback/iplaywindowmodel.h"
#include "qvcore/playback/mididevicemanager.h"
#include "qvcore/playback/playerbundle.h"
namespace qv {
class IWindowDispatcher;
class MetronomeClickSource;
class Recording;
class TimeBeatConverter;
namespace play {
class SharedMidiOutHandle;
}  // namespace play
class PlayWindowModel final : public IPlayWindowModel {
 public:
  // Shows a box: a string-table number or the text itself, a caption and a box style.
  using MessageBox =
      std::function<void(std::variant<int, const std::string>, const std::string&, int)>;
  static constexpr int kStyleError = 16;
  static constexpr int kStyleInformation = 0;
  static constexpr int kNoOutputText = 432;
  static constexpr int kNoDataText = 448;
  static constexpr int kTimerFailedText = 344;
  static constexpr int kNoInputText = 438;
  // The box function must be callable. With a dispatcher the sink's reports (position, end)
  // and the received MIDI input are posted to the window thread; the dispatcher must outlive
  // the model and the tasks it holds. Without one, both are handled on the thread that
  // delivers them.
  explicit PlayWindowModel(MessageBox messageBox, IWindowDispatcher* dispatcher = nullptr);
  ~PlayWindowModel() override;
  PlayWindowModel(const PlayWindowModel&) = delete;
  PlayWindowModel& operator=(const PlayWindowModel&) = delete;
  void SetContext(IQVContext* context, INotifier* notifier) override;
  void StopAll() override;
  void CloseDevices() override;
  void Pause() override;
  bool Play(std::shared_ptr<TrackListEventGrabber> grabber, Tick from, Tick to) override;
  bool PlayAll(Tick from, Tick to) override;
  bool PlayStave(Tick from, Tick to) override;
  bool PlayTrack(Tick from, Tick to) override;
  bool PlaySelection(Tick from, Tick to) override;
  bool Record() override;
  void StartMidiIn() override;
  void StopRecording() override;
  bool StepRecord() override;
  [[nodiscard]] bool IsStopComplete() const override { return stopComplete_; }
  void SetStopComplete(bool complete) override { stopComplete_ = complete; }
  [[nodiscard]] bool HasMidiIn() const override;
  [[nodiscard]] bool HasMidiOut() const override;
  [[nodiscard]] bool AreEventPlayersReady() const override { return eventPlayersReady_; }
  [[nodiscard]] bool HasMetronomeOut() const override;
  [[nodiscard]] bool IsPlaying() const override { return playing_; }
  [[nodiscard]] bool IsRecording() const override { return recording_; }
  [[nodiscard]] bool IsTimerRunning() const override { return timerRunning_; }
  void StopPlayer() override;
  void StopMidiIn() override;
  void ReleasePlayer() override;
  void ReleaseOutputs() override;
  void CloseMidiIn() override;
  bool RequestStop() override;
  void Rewind() override;
  bool PlayFrom(Tick tick) override;
  [[nodiscard]] bool IsPaused() const override { return paused_; }
  [[nodiscard]] bool IsStopRequested() const override { return stopRequested_; }
  [[nodiscard]] std::int32_t GetTimerStartDelayMS() const override { return timerStartDelayMs_; }
  [[nodiscard]] std::int32_t GetTimerResolutionMS() const override { return timerResolutionMs_; }
  [[nodiscard]] std::int32_t GetTimerIntervalMS() const override { return timerIntervalMs_; }
  void OnPlayPosition(int first, int second) override;
  void ResetDevices() override;
  [[nodiscard]] std::shared_ptr<play::SharedMidiInHandle> GetMidiIn() const override;

 private:
  struct Input;
  bool RecordFromSong();
  bool RecordFromEmpty();
  [[nodiscard]] bool OpenMidiIn();
  bool BeginTake();
  bool StartMidiInput();
  void OnInputMessage(std::uint32_t message, Tick tick);
  void FinishRecording(Tick stopTick);
  // The driver's text for a failed start or stop of the input, shown on the window thread.
  void ShowMidiError(midi::MidiResult result) const;
  // Why the chosen input or output did not open and where another is chosen, on the window
  // thread.
  void ShowOpenFailure(bool input, std::uint32_t number, const midi::MidiFailure& failure) const;
  // Runs the task on the window thread: posted with a dispatcher, else at once.
  void OnWindowThread(std::function<void()> task) const;
  [[nodiscard]] std::shared_ptr<IPlayer> StartRecordingPlayer(Tick start, Tick end, bool playing);
  void SetupEventPlayers();
  bool StartTimer();
  // The player writes the rest of its block part by part: one part per posted task, so the
  // window thread stays free between parts and the timer plays what is written; without a
  // dispatcher all of it at once.
  void WriteRestOfBlock();
  static void PostBlockPart(IWindowDispatcher* dispatcher, const std::weak_ptr<IPlayer>& player);
  play::MidiDeviceManager::OpenedOutput OpenPlayOutput();
  void SetupMetronome(bool countIn);
  void ReleaseMetronome();
  void StopTimer();
  [[nodiscard]] bool SongHasNotes() const;
  [[nodiscard]] std::int32_t TimeOfTick(Tick tick) const;
  void Announce();
  void ShowError(int text, int style);
  [[nodiscard]] std::shared_ptr<TimeBeatConverter> PlayConverter() const;
  void SetPlayConverter(std::shared_ptr<TimeBeatConverter> converter);

  IQVContext* context_ = nullptr;
  INotifier* notifier_ = nullptr;
  IWindowDispatcher* dispatcher_;
  std::atomic<bool> stopComplete_ = true;
  std::atomic<bool> playing_ = false;
  std::atomic<bool> recording_ = false;
  std::atomic<bool> timerRunning_ = false;
  std::atomic<bool> eventPlayersReady_ = false;
  std::atomic<bool> paused_ = false;
  std::int32_t timerKind_ = 0;
  std::int32_t timerStartDelayMs_ = 0;
  std::int32_t timerIntervalMs_ = 0;
  std::int32_t timerResolutionMs_ = 0;
  bool timerCallBeginPeriod_ = true;
  std::atomic<bool> stopRequested_ = false;
  // The device pointers, the converter and the click source are guarded by mutex_.
  mutable std::mutex mutex_;
  std::shared_ptr<play::SharedMidiOutHandle> playOutput_;
  std::shared_ptr<play::SharedMidiOutHandle> metronomeOutput_;
  std::shared_ptr<play::SharedMidiOutHandle> passThroughOutput_;
  std::shared_ptr<play::SharedMidiInHandle> midiInput_;
  PlayerBundle bundle_;
  std::unique_ptr<MetronomeClickSource> clickSource_;
  std::shared_ptr<TimeBeatConverter> playConverter_;
  std::atomic<std::int32_t> countInTicks_ = 0;
  std::atomic<Tick> startTick_ = 0;
  std::atomic<std::int32_t> startTimeMs_ = 0;
  std::shared_ptr<Input> input_;
  std::unique_ptr<Recording> take_;
  MessageBox messageBox_;
  boost::signals2::scoped_connection finishedConnection_;
};
}  // namespace qv
