#pragma once
// The end of the process when the window thread does not serve a termination signal in time.
// The window thread keeps an edited song, then ends the program; this thread, woken by the
// signal, ends the process at once only when there is nothing to keep. An edited song is waited
// for, but only up to the keeping bound: past it (a deadlock, a write blocked on a hung disk, an
// endless loop) the next start is told that the edits since the last save are lost. Every step
// from the signal on has a bound, its log lines and notes included: they go to disks that may
// not answer and to a log that may take no line (a pipe no one reads), so each is written on a
// thread of its own and waited for no longer than its bound. A note that one place does not
// take in its share of the bound goes to the next place.
//
//   LastResort lastResort({}, [](int code) { std::_Exit(code); });
//   // window thread                         // its own thread, once the signal has come
//   if (lastResort.BeginKeeping()) {          lastResort.Serve(signal, stop);
//     KeepTheSong();
//     lastResort.Kept();
//   }
//   CloseTheWindows();
//   lastResort.Finish(signal);

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

namespace qv {

class LastResort {
 public:
  using Clock = std::chrono::steady_clock;
  using Milliseconds = std::chrono::milliseconds;

  // A process a signal ended exits with this plus the signal's number.
  static constexpr int kSignalledBase = 128;
  // With no edited song to keep, a signal ends the program within this time.
  static constexpr Milliseconds kNothingToKeep{1500};
  // The longest wait, counted from the signal, for the window thread to keep an edited song.
  // The largest song seen (320,000 notes, a 19 MB copy) is kept in 0.25 s here, after up to
  // 1.5 s of putting a stopped operation back: a home twenty times slower still fits in half of
  // it. A desktop session ends a program that outlives its grace with SIGKILL, and the edits
  // are then lost without a word: systemd's default stop timeout is 90 s, a logout often gives
  // less. Ten seconds stays well short of that and still leaves a slow disk room.
  static constexpr Milliseconds kKeepingBound{10000};
  // Once the song is kept, the rest of the ending (the frame closed, the settings saved) has
  // this long: updates an operation queued for the page may still be worked through.
  static constexpr Milliseconds kRestOfEnding{500};
  // The last words (the note for the next start, the log's last line and its flush) have this
  // long: they go to the same disk that may not answer.
  static constexpr Milliseconds kLastWords{1000};
  // How often the thread looks at what the window thread has done.
  static constexpr Milliseconds kLookAgain{10};

  struct Bounds {
    Milliseconds nothingToKeep = kNothingToKeep;
    Milliseconds keeping = kKeepingBound;
    Milliseconds restOfEnding = kRestOfEnding;
    Milliseconds lastWords = kLastWords;
  };

  // `exit` ends the process with the code; in tests it may return.
  LastResort(Bounds bounds, std::function<void(int code)> exit);

  // Window thread: whether the song differs from the one saved.
  void SetSongEdited(bool edited) { songEdited_ = edited; }
  // Window thread: where the note of lost edits goes, first place first.
  void SetNotePlaces(std::vector<std::filesystem::path> places);
  // Window thread: takes the keeping of the song; false when it was kept or given up already.
  [[nodiscard]] bool BeginKeeping();
  // Window thread: the song is kept, or could not be (the copy's writer noted why). False when
  // the keeping was given up first: the state stays given up, and the next start is told what
  // the notes of the copy and of the loss say together (RecoveryCopy).
  bool Kept();

  // Its own thread, from the signal `signal` on: returns once `exit` has been called, or early
  // when `stop` is requested.
  void Serve(int signal, const std::stop_token& stop);
  // Window thread, the program closed after the signal or ended at a checkpoint: ends the
  // process as Serve would, the log ended within the bound; once Serve has begun to end it,
  // after Serve's end (its note of a loss included).
  void Finish(int signal);

 private:
  // Keeping, then kept, by the window thread; or given up by this thread.
  enum class Keeping { NotStarted, Keeping, Kept, GivenUp };

  [[nodiscard]] bool IsKept() const { return keeping_ == Keeping::Kept; }
  // Takes the ending over from the window thread, unless it has kept the song by now.
  [[nodiscard]] bool GiveUpKeeping();
  // Waits until `done` or `until`; false when `stop` was requested.
  [[nodiscard]] bool WaitUntil(Clock::time_point until, const std::function<bool()>& done,
                               const std::stop_token& stop) const;
  // Logs on a thread of its own, after every line logged before: done once logged.
  std::shared_future<bool> Log(std::function<void()> line);
  // Notes the loss in the first place that takes it, giving each its share of the time left.
  void TellLost(const std::string& why, Clock::time_point until);
  void EndWithoutTheSong(int signal, Clock::time_point signalled);
  // Logs the last line and ends the log, tells the loss when `lost` says why, waits for them
  // no longer than the bound, and ends the process.
  void End(int signal, std::function<void()> lastLine, const std::string& lost = {});

  Bounds bounds_;
  std::function<void(int)> exit_;
  std::atomic<Keeping> keeping_ = Keeping::NotStarted;
  std::atomic<bool> songEdited_ = false;
  std::mutex placesMutex_;
  std::vector<std::filesystem::path> notePlaces_;
  std::mutex endMutex_;  // one End at a time
  std::mutex logMutex_;
  std::shared_future<bool> logged_;  // the line logged last
};

}  // namespace qv
