/*
 * Starts, pauses and stops the playing and recording of a song. A start makes sure bundle_ holds a
 * sink and a player, opens the devices, starts the player over a tick range and then a new timer,
 * whose steps send the player's block. Recorded input arrives on the driver's thread, is passed
 * through there and posted to the window thread, where the take collects it until the device's
 * close report ends it. Stopping goes in the order timer, player, input, devices, so that no step
 * runs on what is being released.
 */
#include "qvcore/playback/playwindowmodel.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

#include "notifier/inotifier.h"
#include "notifier/iwindowdispatcher.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/filterlist.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/iplaymarkers.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/playback/compositemidieventplayer.h"
#include "qvcore/playback/dispatchingmidieventplayer.h"
#include "qvcore/playback/filemidieventplayer.h"
#include "qvcore/playback/metronomeclicksource.h"
#include "qvcore/playback/mididevicemanager.h"
#include "qvcore/playback/player.h"
#include "qvcore/playback/playtimer.h"
#include "qvcore/playback/recording.h"
#include "qvcore/playback/selectlistgetevents.h"
#include "qvcore/playback/sharedmidiinhandle.h"
#include "qvcore/playback/sharedmidiouthandle.h"
#include "qvcore/playback/tracklistgeteventsonstave.h"
#include "qvcore/playback/tracklistgeteventsontrack.h"
#include "qvcore/playback/windowsmidieventplayer.h"
#include "qvcore/records/editstate.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/timebeatconverter.h"

namespace qv {
namespace {

// Bits of metronomeMode, tested one at a time, so a mode of 3 clicks in both cases.
constexpr int kMetronomeWhileRecording = 1;
constexpr int kMetronomeWhilePlaying = 2;
// A bit of controlPlayer: CloseMidiIn then sends a Finished notice once it has let go of an input.
constexpr unsigned kAnnounceEndAfterInput = 2;
const std::string kRecordCaption = "record";
const std::string kStartFailedText = "Error attempting to start recording";
// Default periods in ms for the two timer kinds, used when the configuration sets no
// Play.TimerIntervalMS.
constexpr std::int32_t kOldTimerInterval = 1;
constexpr std::int32_t kQueueTimerInterval = 20;
const std::string kPlayerCaption = "Quavermint Solo";

// A marker's tick, 0 when the marker is unset.
Tick OrZero(Tick tick) { return tick < 0 ? 0 : tick; }

// A marker's tick for the range arithmetic: -1 when the marker is unset.
Tick Marker(Tick tick) { return tick < 0 ? -1 : tick; }

}  // namespace

// The input side of a recording, shared with the input callback: the converter of time stamps
// to ticks, the pass-through output and the model the window-thread tasks report to.
struct PlayWindowModel::Input {
  // Held by the input callback while it converts and passes on a message, and by the window thread
  // while it exchanges the converter or the pass-through output.
  std::mutex mutex;
  std::unique_ptr<TimeBeatConverter> converter;
  std::shared_ptr<play::SharedMidiOutHandle> passThrough;
  std::shared_ptr<ISong> song;  // keeps the converter's tempo list
  // Tick of the latest message, 0 before the first; a close report ends the take here.
  Tick lastTick = 0;
  // Set to null when the take is finished or the model goes; callbacks and queued tasks that come
  // later then do nothing.
  std::atomic<PlayWindowModel*> model = nullptr;

  // Driver thread: pass-through first (whatever the filter says), then the message is queued
  // for the window thread with its tick. A close queues the end of the take behind them.
  static void OnEvent(const std::weak_ptr<Input>& weak, midi::InputEvent event,
                      std::uint32_t message, std::uint32_t timeMs) {
    const auto input = weak.lock();
    if (!input) return;
    auto* model = input->model.load();
    if (model == nullptr) return;
    if (event == midi::InputEvent::Data) {
      const Tick tick = input->Receive(message, timeMs);
      // The task holds the weak pointer and not the model, and looks the model up again when it
      // runs, because the take or the model may have ended while the task was queued.
      model->OnWindowThread([weak, message, tick] {
        if (const auto in = weak.lock(); in && in->model.load() != nullptr) {
          in->model.load()->OnInputMessage(message, tick);
        }
      });
    } else if (event == midi::InputEvent::Close) {
      Tick stopTick = 0;
      {
        const std::scoped_lock lock(input->mutex);
        stopTick = input->lastTick;
      }
      model->OnWindowThread([weak, stopTick] {
        if (const auto in = weak.lock(); in && in->model.load() != nullptr) {
          in->model.load()->FinishRecording(stopTick);
        }
      });
    }
  }

  // Without a converter the last tick stays as it was, but the message is still passed through.
  Tick Receive(std::uint32_t message, std::uint32_t timeMs) {
    const std::scoped_lock lock(mutex);
    if (converter) lastTick = converter->GetTick(static_cast<int>(timeMs), false);
    if (passThrough) passThrough->Device().SendShort(message);
    return lastTick;
  }
};

PlayWindowModel::PlayWindowModel(MessageBox messageBox, IWindowDispatcher* dispatcher)
    : dispatcher_(dispatcher), messageBox_(std::move(messageBox)) {}

// The subscription goes first, so that the Finished notice CloseMidiIn may send does not lead back
// into CloseDevices during destruction. The steps after it follow StopAll.
PlayWindowModel::~PlayWindowModel() {
  finishedConnection_.disconnect();
  StopTimer();
  StopPlayer();
  StopMidiIn();
  if (const auto player = bundle_.Get().player) player->Stop();
  CloseDevices();
  // A take whose end is still queued ends here with what has arrived.
  if (input_) {
    // Cleared before the take is finished here, so that messages and the close report still in the
    // queue no longer reach this model.
    input_->model = nullptr;
    FinishRecording(input_->lastTick);
  }
}

void PlayWindowModel::SetContext(IQVContext* context, INotifier* notifier) {
  context_ = context;
  notifier_ = notifier;
  const auto config = context->GetConfig();
  timerKind_ = config->GetBool("Play.UseOldTimer", false) ? PlayTimer::kPeriodicKind : 0;
  timerStartDelayMs_ = config->GetInt32("Play.TimerStartDelayMS", 0);
  timerResolutionMs_ = config->GetInt32("Play.TimerResolutionMS", 0);
  // The default depends on timerKind_, which therefore has to be read first.
  timerIntervalMs_ = config->GetInt32("Play.TimerIntervalMS", timerKind_ == PlayTimer::kPeriodicKind
                                                                  ? kOldTimerInterval
                                                                  : kQueueTimerInterval);
  timerCallBeginPeriod_ = config->GetBool("Play.TimerCallBeginPeriod", true);
  // The notice CloseMidiIn sends arrives here as well. The nested CloseDevices finds the input
  // already taken out of midiInput_ and returns without sending another, so this does not loop.
  finishedConnection_ = notifier->Subscribe(EventType::Finished, [this](EventType kind, int, int) {
    if (kind == EventType::Finished) CloseDevices();
  });
}

void PlayWindowModel::StopAll() {
  paused_ = false;
  // The timer goes first: stopped from another thread it waits for the running step, so no step
  // sends events after the player has been stopped.
  StopTimer();
  StopPlayer();
  StopMidiIn();
  // StopPlayer does nothing while playing_ is false, as in a recording from an empty song or after
  // a failed start, so the player is stopped here directly.
  if (const auto player = bundle_.Get().player) player->Stop();
  CloseDevices();
  stopComplete_ = true;
}

// The player goes before the outputs and the metronome, because it was started with their handles
// and with a plain pointer to the click source.
void PlayWindowModel::CloseDevices() {
  ReleasePlayer();
  ReleaseOutputs();
  ReleaseMetronome();
  CloseMidiIn();
}

// A toggle for plays; a recording cannot be paused. The player stays in the bundle with its
// elapsed time and block cursor, so resuming needs no more than a new timer.
void PlayWindowModel::Pause() {
  if (!playing_ || recording_) return;
  if (paused_) {
    StartTimer();
    paused_ = false;
  } else {
    paused_ = true;
    // Stopped before the note-offs are sent, otherwise a step could start new notes after them.
    StopTimer();
    if (const auto player = bundle_.Get().player) player->SendPendingNoteOffs();
  }
  Announce();
}

// A from or to of -1 stands for the play marker, and an unset marker for 0. Returns false, with a
// message where there is something to tell, when there is no output device, a pass is already
// running, the song has no notes, or the output or the timer fails.
bool PlayWindowModel::Play(std::shared_ptr<TrackListEventGrabber> grabber, Tick from, Tick to) {
  const auto song = context_->GetSong();
  auto& markers = song->GetPlayMarkers();
  if (context_->GetConfig()->GetInt32("Play.ShowStartBeat", 0) != 0) {
    messageBox_(fmt::format("start tick {} end tick {} recorder play from {} to {}", from, to,
                            markers.GetPlayFromTick(), markers.GetPlayToTick()),
                "starting player in PlayWindowModel::Play", kStyleInformation);
  }
  stopRequested_ = false;
  if (play::MidiDeviceManager::Global()->System().OutputCount() == 0) {
    ShowError(kNoOutputText, kStyleError);
    return false;
  }
  if (playing_ || recording_) return false;
  countInTicks_ = 0;
  if (!SongHasNotes()) {
    ShowError(kNoDataText, kStyleInformation);
    return false;
  }
  // Has to come before the player is started below, since it is what puts one into the bundle.
  SetupEventPlayers();
  const auto opened = OpenPlayOutput();
  if (!opened) {
    ShowOpenFailure(false, context_->GetControlFlags().playerDevice, opened.error());
    return false;
  }
  const auto& playOutput = *opened;
  // The outputs keep every patch at hand, so there are no patch caches to fill.
  const auto& flags = context_->GetControlFlags();
  if ((flags.metronomeMode & kMetronomeWhilePlaying) != 0) SetupMetronome(false);
  // With from -1, a play-from marker at 1920 starts the play at 1920 and an unset one starts it at
  // 0.
  if (from == -1) from = OrZero(markers.GetPlayFromTick());
  if (to == -1) to = OrZero(markers.GetPlayToTick());
  startTick_ = from;
  startTimeMs_ = TimeOfTick(from);
  std::shared_ptr<play::SharedMidiOutHandle> metronomeOutput;
  MetronomeClickSource* clicks = nullptr;
  {
    // The handles are copied under the lock and used after it, so the lock is not held while the
    // player converts its first part.
    const std::scoped_lock lock(mutex_);
    metronomeOutput = metronomeOutput_;
    clicks = clickSource_.get();
  }
  const Filter* playFilter = context_->GetFilters().Find(FilterList::Type::Play);
  bundle_.Get().player->Start(context_, std::move(grabber), playOutput, metronomeOutput,
                              static_cast<std::uint32_t>(timerIntervalMs_), from, to, playFilter,
                              true, false, clicks);
  // Without a dispatcher the end of the play may stop the player on the timer's thread, so
  // the block is whole before the timer starts.
  if (dispatcher_ == nullptr) WriteRestOfBlock();
  if (!StartTimer()) {
    // A player left started would play its old block on the next start: stop everything.
    StopAll();
    ShowError(kTimerFailedText, kStyleError);
    return false;
  }
  playing_ = true;
  // The first second of a long play is already in the block, so the timer can run while the window
  // thread writes the rest.
  if (dispatcher_ != nullptr) WriteRestOfBlock();
  notifier_->Notify(PlayerStatus::Playing);
  Announce();
  return true;
}

// Without a dispatcher the loop writes everything before it returns; with one, the parts follow as
// tasks of the window thread.
void PlayWindowModel::WriteRestOfBlock() {
  const auto player = bundle_.Get().player;
  if (!player) return;
  if (dispatcher_ == nullptr) {
    while (player->WriteNextPart()) {
    }
    return;
  }
  PostBlockPart(dispatcher_, player);
}

// Each task writes one part and posts the next, so other window tasks, such as user input, get
// their turn between parts. The weak pointer ends the chain once the player has been released.
void PlayWindowModel::PostBlockPart(IWindowDispatcher* dispatcher,
                                    const std::weak_ptr<IPlayer>& player) {
  dispatcher->Post([dispatcher, player] {
    const auto alive = player.lock();
    if (alive && alive->WriteNextPart()) PostBlockPart(dispatcher, player);
  });
}

// Works as a toggle: during a pass it stops everything and returns true without starting anew.
// Callers that want a restart call StopAll first, as Rewind and PlayFrom do.
bool PlayWindowModel::PlayAll(Tick from, Tick to) {
  if (playing_ || recording_) {
    StopAll();
    return true;
  }
  const auto song = context_->GetSong();
  return Play(std::make_shared<TrackListEventGrabber>(&song->GetNoteList()), from, to);
}

// Plays the stave at the edit marker; a stave that no longer exists reaches the grabber as null.
bool PlayWindowModel::PlayStave(Tick from, Tick to) {
  const auto song = context_->GetSong();
  auto stave = context_->GetEditState().markerPosition.stave.lock();
  return Play(std::make_shared<TrackListGetEventsOnStave>(&song->GetNoteList(), std::move(stave)),
              from, to);
}

bool PlayWindowModel::PlayTrack(Tick from, Tick to) {
  const auto song = context_->GetSong();
  return Play(std::make_shared<TrackListGetEventsOnTrack>(&song->GetNoteList(),
                                                          song->GetCurrentTrack().lock()),
              from, to);
}

bool PlayWindowModel::PlaySelection(Tick /*from*/, Tick to) {
  const auto song = context_->GetSong();
  auto grabber =
      std::make_shared<SelectListGetEvents>(&song->GetNoteList(), &song->GetSelectList());
  // Read before the grabber is moved into the call below. The from argument is ignored, and a
  // first tick of -1 would make Play fall back to the play-from marker.
  const Tick start = grabber->GetFirstTick();
  return Play(std::move(grabber), start, to);
}

bool PlayWindowModel::Record() {
  SetupEventPlayers();
  stopRequested_ = false;
  auto& system = play::MidiDeviceManager::Global()->System();
  if (system.InputCount() == 0) {
    ShowError(kNoInputText, kStyleError);
    return false;
  }
  const auto& flags = context_->GetControlFlags();
  // An empty song recorded without clicks and without pass-through sends nothing, so it can be
  // recorded with no output device present.
  const bool needsOutput =
      flags.passThrough || (flags.metronomeMode & kMetronomeWhileRecording) != 0 || SongHasNotes();
  if (needsOutput && system.OutputCount() == 0) {
    ShowError(kNoOutputText, kStyleError);
    return false;
  }
  if (playing_ || recording_) return false;
  countInTicks_ = 0;
  // The player may be left from an earlier pass. With its old flags ReportRecording would skip the
  // count-in report or take the new recording for one being stopped.
  if (const auto player = bundle_.Get().player) {
    player->SetMidiInStarted(false);
    player->SetStopRecording(false);
  }
  return SongHasNotes() ? RecordFromSong() : RecordFromEmpty();
}

// The pass spans both marker ranges, from the earlier start to the later end, so the song can lead
// into the recording and play on after it. An unset marker counts as -1 and is raised to 0 when
// the player starts.
bool PlayWindowModel::RecordFromSong() {
  auto& markers = context_->GetSong()->GetPlayMarkers();
  const Tick recordFrom = Marker(markers.GetRecordFromTick());
  const Tick recordTo = Marker(markers.GetRecordToTick());
  const Tick start = std::min(Marker(markers.GetPlayFromTick()), recordFrom);
  const Tick end = std::max(recordTo, Marker(markers.GetPlayToTick()));
  startTick_ = start;
  startTimeMs_ = TimeOfTick(start);
  OpenPlayOutput();
  if ((context_->GetControlFlags().metronomeMode & kMetronomeWhileRecording) != 0) {
    SetupMetronome(false);
  }
  const auto player = StartRecordingPlayer(start, end, true);
  player->SetStartOffset(0);
  // The player's times count from the start of the pass, and 0 stands for no end.
  player->SetEndTime(start < end ? TimeOfTick(end) - TimeOfTick(start) : 0);
  // For example, with the pass starting at 4000 ms, record-from at 6000 and record-to at 10000,
  // the record start is 2000 and the record end 6000.
  player->SetRecordStartTime(TimeOfTick(recordFrom) - TimeOfTick(start));
  player->SetRecordEndTime(recordFrom < recordTo ? TimeOfTick(recordTo) - TimeOfTick(start) : 0);
  // Opens the device and begins the take but does not start the input; StartMidiIn does that after
  // the count-in report.
  if (!OpenMidiIn()) {
    StopAll();
    return false;
  }
  if (!StartTimer()) {
    // A player left started would play its old block on the next start: stop everything.
    StopAll();
    ShowError(kTimerFailedText, kStyleError);
    return false;
  }
  playing_ = true;
  notifier_->Notify(PlayerStatus::Playing);
  Announce();
  return true;
}

// There is nothing to play but clicks. If the play-from marker lies before the record start, the
// stretch between them is the lead-in; otherwise the metronome's count-in bars come first and push
// all later times back.
bool PlayWindowModel::RecordFromEmpty() {
  const auto song = context_->GetSong();
  auto& markers = song->GetPlayMarkers();
  const Tick recordFrom = Marker(markers.GetRecordFromTick());
  const Tick recordTo = Marker(markers.GetRecordToTick());
  const Tick start = std::min(recordFrom, Marker(markers.GetPlayFromTick()));
  const Tick end = std::max(recordTo, Marker(markers.GetPlayToTick()));
  startTick_ = start;
  startTimeMs_ = TimeOfTick(start);
  const auto& flags = context_->GetControlFlags();
  const bool metronome = (flags.metronomeMode & kMetronomeWhileRecording) != 0;
  // The click source is asked for a count-in only when no lead-in precedes the recording.
  if (metronome) SetupMetronome(start >= recordFrom);
  // Without a metronome the pass counts as not playing, so the tick handler keeps the time and the
  // record state but sends no block.
  const auto player = StartRecordingPlayer(start, end, metronome);
  if (!OpenMidiIn()) {
    StopAll();
    Announce();
    return false;
  }
  std::int32_t recordStart = 0;
  if (start < recordFrom) {
    recordStart = TimeOfTick(recordFrom) - TimeOfTick(start);
    player->SetRecordEndTime(recordFrom < recordTo ? TimeOfTick(recordTo) - TimeOfTick(start) : 0);
    player->SetEndTime(start < end ? TimeOfTick(end) - TimeOfTick(start) : 0);
  } else {
    std::int32_t countInBars = 0;
    {
      const std::scoped_lock lock(mutex_);
      if (clickSource_) countInBars = clickSource_->GetCountInBars();
    }
    if (countInBars > 0) {
      // Two bars of 4/4 with a crotchet of 480 ticks give 2 * 1920 = 3840 ticks. OnPlayPosition
      // takes them off again, so the shown position starts from the song's own tick.
      countInTicks_ = countInBars * bl::TimeSigUtils::BarLengthForTick(
                                        song->GetGlobalsList(), std::max(recordFrom, Tick{0}),
                                        song->GetCrotchetDuration(), flags.defaultNumerator,
                                        flags.defaultDenominator);
      recordStart = TimeOfTick(countInTicks_);
    }
    // The count-in is added to the length of the range: a record start of 4000 ms and a range of
    // 6000 ms give a record end of 10000. Without a record-to marker beyond record-from it stays
    // 0, an open take.
    player->SetRecordEndTime(
        recordFrom < recordTo ? recordStart + TimeOfTick(recordTo) - TimeOfTick(start) : 0);
    player->SetEndTime(start < end ? recordStart + TimeOfTick(end) - TimeOfTick(start) : 0);
  }
  player->SetStartOffset(0);
  player->SetRecordStartTime(recordStart);
  const bool started = StartTimer();
  if (!started) StopAll();
  Announce();
  return started;
}

// Starts the bundle's player for a recording pass over the whole note list. The bundle must
// already hold a player, which Record sees to through SetupEventPlayers. Ticks of -1 from unset
// markers become 0 here.
std::shared_ptr<IPlayer> PlayWindowModel::StartRecordingPlayer(Tick start, Tick end, bool playing) {
  const auto song = context_->GetSong();
  std::shared_ptr<play::SharedMidiOutHandle> playOutput;
  std::shared_ptr<play::SharedMidiOutHandle> metronomeOutput;
  MetronomeClickSource* clicks = nullptr;
  {
    const std::scoped_lock lock(mutex_);
    playOutput = playOutput_;
    metronomeOutput = metronomeOutput_;
    clicks = clickSource_.get();
  }
  auto player = bundle_.Get().player;
  player->Start(context_, std::make_shared<TrackListEventGrabber>(&song->GetNoteList()), playOutput,
                metronomeOutput, static_cast<std::uint32_t>(timerIntervalMs_),
                std::max(start, Tick{0}), std::max(end, Tick{0}),
                context_->GetFilters().Find(FilterList::Type::Play), playing, true, clicks);
  return player;
}

void PlayWindowModel::StartMidiIn() {
  // A count-in report still queued when the take ended starts no take of its own.
  if (!take_) return;
  StartMidiInput();
  Announce();
}

// Stops the input but leaves the take open; it ends when the device is closed and its close report
// reaches FinishRecording.
void PlayWindowModel::StopRecording() {
  StopMidiIn();
  Announce();
}

// Records with no running time: the player is only initialised and the timer is made but not
// started, so no steps, count-in or block are involved and the input starts at once.
bool PlayWindowModel::StepRecord() {
  if (recording_ || playing_) return false;
  if (play::MidiDeviceManager::Global()->System().InputCount() == 0) {
    ShowError(kNoInputText, kStyleError);
    return false;
  }
  countInTicks_ = 0;
  // A player that is still set up belongs to an earlier pass whose devices have not been closed
  // yet.
  if (bundle_.Get().player && eventPlayersReady_) return false;
  SetupEventPlayers();
  auto parts = bundle_.Get();
  parts.timer = std::make_shared<PlayTimer>(
      timerKind_, timerCallBeginPeriod_, static_cast<std::uint32_t>(timerStartDelayMs_),
      static_cast<std::uint32_t>(timerIntervalMs_), static_cast<std::uint32_t>(timerResolutionMs_));
  parts.player->Init(context_);
  bundle_.Set(std::move(parts));
  if (!OpenMidiIn() || !StartMidiInput()) {
    StopAll();
    return false;
  }
  Announce();
  return true;
}

// May be called again during a take: an open device and its take are kept, and only the
// pass-through output is set anew. On failure the caller cleans up with StopAll.
bool PlayWindowModel::OpenMidiIn() {
  const auto& flags = context_->GetControlFlags();
  if (!HasMidiIn()) {
    auto input = std::make_shared<Input>();
    input->model = this;
    // The device's callback gets a weak pointer, so it does not keep the input state alive after
    // the model lets go of it.
    const std::weak_ptr<Input> weak = input;
    auto device = play::MidiDeviceManager::Global()->TryOpenInputDevice(
        flags.recorderDevice,
        [weak](midi::InputEvent event, std::uint32_t message, std::uint32_t timeMs) {
          Input::OnEvent(weak, event, message, timeMs);
        });
    if (!device) {
      ShowOpenFailure(true, flags.recorderDevice, device.error());
      return false;
    }
    {
      const std::scoped_lock lock(mutex_);
      midiInput_ = std::move(*device);
    }
    // Has to be in place before BeginTake, which stores the converter in it.
    input_ = std::move(input);
    if (!BeginTake()) return false;
  }
  if (flags.passThrough) {
    const auto number = flags.allMidiOutput ? flags.playerDevice : flags.passThroughDevice;
    auto output = play::MidiDeviceManager::Global()->OpenOutputDevice(number);
    {
      const std::scoped_lock lock(mutex_);
      passThroughOutput_ = output;
    }
    // Receive uses the output on the driver's thread under this same lock.
    const std::scoped_lock lock(input_->mutex);
    input_->passThrough = std::move(output);
  }
  return true;
}

bool PlayWindowModel::BeginTake() {
  std::string error;
  take_ = Recording::Begin(context_, error);
  if (!take_) {
    // A recording that could not be set up must not look as if it runs.
    OnWindowThread([box = messageBox_, error] { box(error, kRecordCaption, kStyleInformation); });
    return false;
  }
  const auto song = context_->GetSong();
  const Tick recordFrom = std::max(song->GetPlayMarkers().GetRecordFromTick(), Tick{0});
  const std::scoped_lock lock(input_->mutex);
  // The converter below is built on this song's list, so the song is held for as long as the input
  // state.
  input_->song = song;
  input_->converter =
      std::make_unique<TimeBeatConverter>(context_, &song->GetGlobalsList(), recordFrom);
  return true;
}

bool PlayWindowModel::StartMidiInput() {
  if (!OpenMidiIn()) return false;
  const auto input = GetMidiIn();
  if (!input) return false;
  // CountInOver can be reported on several steps before the first report is handled; this check
  // lets only the first one start the device.
  if (!recording_) {
    if (const auto result = input->Device().Start(); result != midi::MidiResult::NoError) {
      ShowMidiError(result);
      Announce();
      return false;
    }
    // Ends the count-in phase of the tick handler. It is set only after the device has started, so
    // a failed start is not taken for a running recording.
    if (const auto player = bundle_.Get().player) player->SetMidiInStarted(true);
    recording_ = true;
  }
  Announce();
  return true;
}

// Messages that are still queued when the take has ended are dropped.
void PlayWindowModel::OnInputMessage(std::uint32_t message, Tick tick) {
  if (take_) take_->OnMidiData(message, tick);
}

void PlayWindowModel::FinishRecording(Tick stopTick) {
  if (!take_) return;
  // Moved out first, so the take is finished once: closing the input below can bring another close
  // report, which then finds no take and returns.
  const auto take = std::move(take_);
  take->Finish(stopTick);
  StopMidiIn();
  CloseMidiIn();
  // Later callbacks and queued tasks may still hold the input state for a moment; with the model
  // cleared they leave it alone.
  if (input_) input_->model = nullptr;
  input_.reset();
}

void PlayWindowModel::ShowOpenFailure(bool input, std::uint32_t number,
                                      const midi::MidiFailure& failure) const {
  const auto& system = play::MidiDeviceManager::Global()->System();
  std::string name;
  if (input) {
    // If the capabilities cannot be read the name stays empty, and the text says, for example,
    // "number 2" instead of a quoted name.
    if (const auto capabilities = system.GetInputCapabilities(number)) name = capabilities->name;
  } else if (const auto capabilities = system.GetOutputCapabilities(number)) {
    name = capabilities->name;
  }
  const char* kind = input ? "input" : "output";
  const std::string device = name.empty() ? fmt::format("number {}", number) : '"' + name + '"';
  const std::string text = fmt::format(
      "The MIDI {} {} cannot be opened: {}\nChoose another {} in Settings > MIDI Devices.", kind,
      device, midi::MidiErrorText(failure), kind);
  // The box and the text are captured by value, so the task does not need the model when it runs.
  OnWindowThread([box = messageBox_, text] { box(text, kPlayerCaption, kStyleError); });
}

void PlayWindowModel::ShowMidiError(midi::MidiResult result) const {
  OnWindowThread([box = messageBox_, text = midi::MidiErrorText(result)] {
    box(text, "MIDI Error", kStyleError);
  });
}

// Without a dispatcher the task runs at once on the calling thread, which for input events is the
// driver's.
void PlayWindowModel::OnWindowThread(std::function<void()> task) const {
  if (dispatcher_ != nullptr) {
    dispatcher_->Post(std::move(task));
  } else {
    task();
  }
}

bool PlayWindowModel::HasMidiIn() const {
  const std::scoped_lock lock(mutex_);
  return midiInput_ != nullptr;
}

bool PlayWindowModel::HasMidiOut() const {
  const std::scoped_lock lock(mutex_);
  return playOutput_ != nullptr;
}

bool PlayWindowModel::HasMetronomeOut() const {
  const std::scoped_lock lock(mutex_);
  return metronomeOutput_ != nullptr;
}

void PlayWindowModel::StopPlayer() {
  // The exchange lets one caller through, so a play is stopped and its Stopped notice sent once
  // even when several paths end it together.
  if (!playing_.exchange(false)) return;
  if (const auto player = bundle_.Get().player) player->Stop();
  notifier_->Notify(PlayerStatus::Stopped);
  Announce();
}

void PlayWindowModel::StopMidiIn() {
  if (recording_.exchange(false)) {
    // From here on the tick handler no longer looks at the record end and waits for the play end
    // alone.
    if (const auto player = bundle_.Get().player) player->SetStopRecording(true);
    if (const auto input = GetMidiIn()) {
      if (const auto result = input->Device().Stop(); result != midi::MidiResult::NoError) {
        ShowMidiError(result);
      }
    }
    // A StopPlayer that comes later therefore returns at once and sends no Stopped notice.
    playing_ = false;
  }
  // The destructor also comes through here, possibly for a model that was never given a context
  // and so has no notifier.
  if (notifier_ != nullptr) Announce();
}

// Drops the bundle's hold on the player; a step still running keeps its own copy until it ends.
// With the ready flag cleared, the next SetupEventPlayers builds a new sink and player.
void PlayWindowModel::ReleasePlayer() {
  StopTimer();
  if (!eventPlayersReady_.exchange(false)) return;
  auto parts = bundle_.Get();
  parts.player.reset();
  bundle_.Set(std::move(parts));
  SetPlayConverter(nullptr);
}

void PlayWindowModel::ReleaseOutputs() {
  StopPlayer();
  const std::scoped_lock lock(mutex_);
  playOutput_.reset();
}

void PlayWindowModel::CloseMidiIn() {
  StopMidiIn();
  std::shared_ptr<play::SharedMidiInHandle> input;
  std::shared_ptr<play::SharedMidiOutHandle> passThrough;
  {
    const std::scoped_lock lock(mutex_);
    // Both handles are taken out under the lock and released after it. A second or nested call
    // finds no input and returns below.
    input = std::exchange(midiInput_, nullptr);
    passThrough = std::exchange(passThroughOutput_, nullptr);
  }
  if (!input) return;
  // The last owner closes the device here, outside the lock: its close report queues the end
  // of the take behind the messages still waiting.
  input.reset();
  if ((context_->GetControlFlags().controlPlayer & kAnnounceEndAfterInput) != 0) {
    notifier_->Notify(EventType::Finished, 0, 0);
  }
}

bool PlayWindowModel::RequestStop() {
  if (!playing_ && !recording_) return false;
  // Only notes the request; nothing is stopped here.
  stopRequested_ = true;
  return true;
}

// Goes back in two stages. With play-from at 1920 and the position at 5000, the first call moves
// to 1920; the next finds the position already there, moves to 0 and sets the play-from marker to
// 0 too.
void PlayWindowModel::Rewind() {
  if (recording_ || paused_) return;
  const auto song = context_->GetSong();
  auto& markers = song->GetPlayMarkers();
  const Tick playFrom = markers.GetPlayFromTick();
  if (playFrom == kNoTick) {
    // Without a play-from marker a play starts at 0: so does the rewound position.
    notifier_->Notify("Play.Tick", "0");
    markers.SetCurrentTick(0);
  } else if (playFrom == markers.GetCurrentTick()) {
    notifier_->Notify("Play.Tick", "0");
    markers.SetPlayFromTick(0);
    markers.SetCurrentTick(0);
  } else {
    notifier_->Notify("Play.Tick", std::to_string(playFrom));
    markers.SetCurrentTick(playFrom);
  }
  if (playing_) {
    // PlayAll would only stop a running play, so everything is stopped first and the play then
    // starts from the new position.
    StopAll();
    PlayAll(markers.GetCurrentTick(), -1);
  }
}

// Restarts a running play at the given tick and refuses when nothing plays, when paused or when
// recording.
bool PlayWindowModel::PlayFrom(Tick tick) {
  if (!playing_ || paused_ || recording_) return false;
  StopAll();
  context_->GetSong()->GetPlayMarkers().SetCurrentTick(tick);
  return PlayAll(tick, -1);
}

void PlayWindowModel::OnPlayPosition(int /*first*/, int /*second*/) {
  const auto parts = bundle_.Get();
  if (!parts.player) return;
  const auto elapsed = static_cast<std::int32_t>(parts.player->GetElapsed());
  // Positions outside the player's update window, first in time and then in ticks, are not
  // announced.
  if (elapsed < parts.player->MinUpdateTime() || elapsed > parts.player->MaxUpdateTime()) return;
  const auto converter = PlayConverter();
  if (!converter) return;
  // With a count-in of 3840 ticks, a converted tick of 4800 is shown as 960; during the count-in
  // itself the result is negative.
  const Tick tick = converter->GetTick(startTimeMs_ + elapsed, false) - countInTicks_;
  if (tick < parts.player->MinUpdateBeat() || tick > parts.player->MaxUpdateBeat()) return;
  notifier_->Notify("Play.Tick", std::to_string(tick));
}

void PlayWindowModel::ResetDevices() {
  // The handles are moved out under the lock and the devices are reset after it, so other threads
  // asking for a handle do not wait for the devices.
  std::shared_ptr<play::SharedMidiOutHandle> outputs[3];
  std::shared_ptr<play::SharedMidiInHandle> input;
  {
    const std::scoped_lock lock(mutex_);
    outputs[0] = std::exchange(playOutput_, nullptr);
    outputs[1] = std::exchange(metronomeOutput_, nullptr);
    outputs[2] = std::exchange(passThroughOutput_, nullptr);
    input = std::exchange(midiInput_, nullptr);
  }
  for (auto& output : outputs) {
    if (output) output->Device().Reset();
    output.reset();
  }
  // An input is reset by stopping it; releasing it closes it.
  if (input) input->Device().Stop();
}

// The returned copy keeps the device open while the caller uses it, even if midiInput_ is cleared
// meanwhile.
std::shared_ptr<play::SharedMidiInHandle> PlayWindowModel::GetMidiIn() const {
  const std::scoped_lock lock(mutex_);
  return midiInput_;
}

void PlayWindowModel::SetupEventPlayers() {
  // The sink and the player are kept from pass to pass until ReleasePlayer clears this flag.
  if (eventPlayersReady_) return;
  const auto config = context_->GetConfig();
  std::shared_ptr<IMidiEventPlayer> sink = std::make_shared<WindowsMidiEventPlayer>(notifier_);
  if (config->GetBool("Debug.SavePlayerToFile", false)) {
    sink = std::make_shared<CompositeMidiEventPlayer>(
        sink, std::make_shared<FileMidiEventPlayer>(
                  nullptr, config->GetString("Debug.SavePlayerToFileName", "playerlog.txt")));
  }
  if (dispatcher_ != nullptr) {
    // Wrapped last, so that it stands in front of the file log as well as the device player.
    sink = std::make_shared<DispatchingMidiEventPlayer>(sink, dispatcher_);
  }
  auto parts = bundle_.Get();
  parts.sink = sink;
  parts.player = std::make_shared<Player>(sink);
  bundle_.Set(std::move(parts));
  eventPlayersReady_ = true;
  const auto song = context_->GetSong();
  // Built from tick 0, as in TimeOfTick, so OnPlayPosition can convert startTimeMs_ plus the
  // elapsed time back to a tick.
  SetPlayConverter(std::make_shared<TimeBeatConverter>(context_, &song->GetGlobalsList(), 0));
}

// Makes a new timer for each run, because a PlayTimer starts once; resuming after a pause comes
// through here too.
bool PlayWindowModel::StartTimer() {
  SetupEventPlayers();
  auto parts = bundle_.Get();
  parts.timer = std::make_shared<PlayTimer>(
      timerKind_, timerCallBeginPeriod_, static_cast<std::uint32_t>(timerStartDelayMs_),
      static_cast<std::uint32_t>(timerIntervalMs_), static_cast<std::uint32_t>(timerResolutionMs_));
  const auto timer = parts.timer;
  // The bundle has to hold the new timer before it starts: the first step may come at once, and it
  // takes from the bundle the timer whose clock it follows and which it stops at the end.
  bundle_.Set(std::move(parts));
  timerRunning_ = timer->Start(&bundle_);
  return timerRunning_;
}

play::MidiDeviceManager::OpenedOutput PlayWindowModel::OpenPlayOutput() {
  const auto device = context_->GetControlFlags().playerDevice;
  const std::scoped_lock lock(mutex_);
  // An output that is already open is used again, so a changed player device takes effect only
  // after the output has been released.
  if (!playOutput_) {
    auto opened = play::MidiDeviceManager::Global()->TryOpenOutputDevice(device);
    if (!opened) return opened;
    playOutput_ = std::move(*opened);
  }
  return playOutput_;
}

void PlayWindowModel::SetupMetronome(bool countIn) {
  const auto& flags = context_->GetControlFlags();
  const auto device = flags.allMidiOutput ? flags.playerDevice : flags.metronomeDevice;
  const std::scoped_lock lock(mutex_);
  // While a metronome output is open, its click source stays as it was configured, whatever
  // countIn says now.
  if (metronomeOutput_) return;
  clickSource_ = std::make_unique<MetronomeClickSource>(context_);
  clickSource_->Configure(*context_->GetConfig(), countIn);
  metronomeOutput_ = play::MidiDeviceManager::Global()->OpenOutputDevice(device);
}

void PlayWindowModel::ReleaseMetronome() {
  const std::scoped_lock lock(mutex_);
  if (!metronomeOutput_) return;
  clickSource_.reset();
  metronomeOutput_.reset();
}

void PlayWindowModel::StopTimer() {
  // The exchange keeps a second caller from stopping the timer again. The caller must not hold the
  // tick lock, since the step waited for may need it.
  if (!timerRunning_.exchange(false)) return;
  if (const auto timer = bundle_.Get().timer) timer->Stop();
}

// Looks for the first real note; a song holding only other objects counts as empty and is recorded
// through RecordFromEmpty.
bool PlayWindowModel::SongHasNotes() const {
  const auto song = context_->GetSong();
  const auto& notes = song->GetNoteList();
  return std::any_of(notes.begin(), notes.end(), [](const auto& entry) {
    return entry.second->GetObjectType() == static_cast<int>(ObjectType::Note);
  });
}

// Gives the time counted from tick 0, so callers subtract two results to get the length of a
// range.
std::int32_t PlayWindowModel::TimeOfTick(Tick tick) const {
  const auto song = context_->GetSong();
  TimeBeatConverter converter(context_, &song->GetGlobalsList(), 0);
  return converter.GetTime(tick, false);
}

void PlayWindowModel::Announce() { notifier_->Notify(EventType::TransportStateChanged, 0, 0); }

void PlayWindowModel::ShowError(int text, int style) { messageBox_(text, kPlayerCaption, style); }

std::shared_ptr<TimeBeatConverter> PlayWindowModel::PlayConverter() const {
  const std::scoped_lock lock(mutex_);
  return playConverter_;
}

void PlayWindowModel::SetPlayConverter(std::shared_ptr<TimeBeatConverter> converter) {
  // Declared before the lock and so destroyed after it, which keeps the old converter's destructor
  // out of the locked stretch.
  std::shared_ptr<TimeBeatConverter> old;
  const std::scoped_lock lock(mutex_);
  old = std::exchange(playConverter_, std::move(converter));
}

}  // namespace qv
