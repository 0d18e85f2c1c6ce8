/*
 * Stands in for the player with three state flags that a test sets by hand: no command changes
 * them, so IsPlaying stays false after PlayAll and IsPaused stays false after Pause. The play
 * commands that take a range, other than Play and PlayFrom, pass through Called, which writes them
 * to one shared list. Stops and MIDI input starts go to separate counters instead. Device queries
 * report that nothing is there, and the play methods answer false.
 */
#pragma once
// A transport that answers its state and records the transport commands it was given by name,
// the plays, the play positions and the MIDI input starts.

#include <string>
#include <utility>
#include <vector>

#include "qvcore/playback/iplaywindowmodel.h"

namespace qv::test {

class FakePlayWindowModel final : public IPlayWindowModel {
 public:
  bool playing = false;
  bool recording = false;
  bool paused = false;
  int stopRequests = 0;
  // One list for several commands, so a test can check their order as well as their arguments.
  // Stop requests and StopAll are not in it.
  std::vector<std::string> calls;  // "PlayAll -1 -1", "Pause", ...
  int stops = 0;
  int midiInStarts = 0;
  int midiInStops = 0;
  std::vector<std::pair<Tick, Tick>> plays;
  std::vector<std::pair<int, int>> positions;

  void SetContext(IQVContext*, INotifier*) override {}
  void StopAll() override { ++stops; }
  void CloseDevices() override {}
  void Pause() override { calls.push_back("Pause"); }
  // Leaves no record, unlike PlayAll and the other range commands below.
  bool Play(std::shared_ptr<TrackListEventGrabber>, Tick, Tick) override { return false; }
  // Recorded twice: as a pair of ticks in plays, and as text in calls through Called.
  bool PlayAll(Tick from, Tick to) override {
    plays.emplace_back(from, to);
    return Called("PlayAll", from, to);
  }
  bool PlayStave(Tick from, Tick to) override { return Called("PlayStave", from, to); }
  bool PlayTrack(Tick from, Tick to) override { return Called("PlayTrack", from, to); }
  bool PlaySelection(Tick from, Tick to) override { return Called("PlaySelection", from, to); }
  bool Record() override {
    calls.push_back("Record");
    return false;
  }
  void StartMidiIn() override { ++midiInStarts; }
  void StopRecording() override {}
  bool StepRecord() override {
    calls.push_back("StepRecord");
    return false;
  }
  // A stop is complete from the start and SetStopComplete discards its value, so code that asks
  // whether the stop has finished is told yes at once.
  [[nodiscard]] bool IsStopComplete() const override { return true; }
  void SetStopComplete(bool) override {}
  [[nodiscard]] bool HasMidiIn() const override { return false; }
  [[nodiscard]] bool HasMidiOut() const override { return false; }
  [[nodiscard]] bool AreEventPlayersReady() const override { return false; }
  [[nodiscard]] bool HasMetronomeOut() const override { return false; }
  [[nodiscard]] bool IsPlaying() const override { return playing; }
  [[nodiscard]] bool IsRecording() const override { return recording; }
  // Derived from the two flags, so a test that sets playing or recording gets a running timer with
  // it; paused has no part in it.
  [[nodiscard]] bool IsTimerRunning() const override { return playing || recording; }
  void StopPlayer() override {}
  void StopMidiIn() override { ++midiInStops; }
  void ReleasePlayer() override {}
  void ReleaseOutputs() override {}
  void CloseMidiIn() override {}
  // Counts the request even when idle. The result tells whether something was running, but the
  // flags stay set, so a second request during play returns true again.
  bool RequestStop() override {
    ++stopRequests;
    return playing || recording;
  }
  void Rewind() override { calls.push_back("Rewind"); }
  bool PlayFrom(Tick) override { return false; }
  [[nodiscard]] bool IsPaused() const override { return paused; }
  [[nodiscard]] bool IsStopRequested() const override { return false; }
  [[nodiscard]] std::int32_t GetTimerStartDelayMS() const override { return 0; }
  [[nodiscard]] std::int32_t GetTimerResolutionMS() const override { return 1; }
  [[nodiscard]] std::int32_t GetTimerIntervalMS() const override { return 1; }
  void OnPlayPosition(int first, int second) override { positions.emplace_back(first, second); }
  void ResetDevices() override { calls.push_back("ResetDevices"); }
  [[nodiscard]] std::shared_ptr<play::SharedMidiInHandle> GetMidiIn() const override {
    return nullptr;
  }

 private:
  // Joins name and ticks with single spaces: PlayStave(0, 96) appends "PlayStave 0 96". The fixed
  // false becomes the result of the calling play method.
  bool Called(const char* name, Tick from, Tick to) {
    calls.push_back(std::string(name) + " " + std::to_string(from) + " " + std::to_string(to));
    return false;
  }
};

}  // namespace qv::test
