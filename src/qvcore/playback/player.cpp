/*
 * Prepares and ends passes of playback or recording. Start builds a converter and a factory for
 * the song, merges song objects with metronome clicks, and turns them into the events of a block
 * that the tick handler sends. Plain playback writes only the first stretch at once and
 * WriteNextPart adds the rest; other passes are written whole. A set context marks a pass as under
 * way: the starting methods do nothing until Stop clears it. State shared with the tick handler
 * changes under the tick lock.
 */
#include "qvcore/playback/player.h"

#include <algorithm>
#include <iterator>
#include <mutex>

#include "common/log.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/orderedobjectlist.h"
#include "qvcore/notes/note.h"
#include "qvcore/playback/eventproxyfactory.h"
#include "qvcore/playback/imidieventplayer.h"
#include "qvcore/playback/metronomeclicksource.h"
#include "qvcore/playback/playblock.h"
#include "qvcore/playback/playblockwriter.h"
#include "qvcore/playback/playlocks.h"
#include "qvcore/playback/sharedmidiouthandle.h"
#include "qvcore/playback/tracklisteventgrabber.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/timebeatconverter.h"

namespace qv {

namespace play {

std::recursive_mutex& TickLock() {
  // Recursive because Start and Stop hold it while AppendWritten takes it again.
  static std::recursive_mutex lock;
  return lock;
}

}  // namespace play

namespace {

constexpr std::int32_t kUpdateScale = 32767;
const std::string kPauseText = "stopping buf 1";

// The lowest play tick offset of the list's objects and of their notes' aftertouch points,
// 0 when none is below 0: how far before its written tick an object may sound.
Tick EarliestPlayOffsetInList(const OrderedObjectList& notes) {
  Tick earliest = 0;
  for (const auto& [key, element] : notes) {
    const auto* object = dynamic_cast<const MusicObjectImpl*>(element.get());
    if (object == nullptr) continue;
    earliest = std::min(earliest, object->GetPlayTickOffset());
    const auto* note = dynamic_cast<const Note*>(object);
    if (note == nullptr) continue;
    for (const auto& point : note->GetAfterTouches()) {
      // Both offsets add up: an object at -10 with an aftertouch point at -20 may send 30 ticks
      // before its written tick.
      earliest = std::min(earliest, object->GetPlayTickOffset() + point.GetTick());
    }
  }
  return earliest;
}

// The configured maximum times the scale, wrapped to 32 bits as the stored value is.
std::int32_t ScaledMaximum(std::int32_t value) {
  // The default 32767 gives 1073676289, which fits; 100000 gives 3276700000, which wraps to
  // -1018267296.
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(static_cast<std::int64_t>(value) * kUpdateScale));
}

}  // namespace

Player::Player(std::shared_ptr<IMidiEventPlayer> sink) : sink_(std::move(sink)) {}

Player::~Player() = default;

void Player::SetUpdateDivisor(std::int32_t divisor) { updateDivisor_ = std::max(divisor, 1); }

void Player::ReadUpdateWindow() {
  // Reads the stored context, so Start must set it before calling this. Without a configuration
  // the values equal the defaults used below.
  const auto config = context_.load()->GetConfig();
  if (!config) {
    minUpdateTimeMs_ = 0;
    maxUpdateTimeMs_ = ScaledMaximum(kUpdateScale);
    minUpdateBeat_ = 0;
    maxUpdateBeat_ = ScaledMaximum(kUpdateScale);
    return;
  }
  minUpdateTimeMs_ = config->GetInt32("Play.MinUpdateTime", 0);
  maxUpdateTimeMs_ = ScaledMaximum(config->GetInt32("Play.MaxUpdateTime", kUpdateScale));
  minUpdateBeat_ = config->GetInt32("Play.MinUpdateBeat", 0);
  maxUpdateBeat_ = ScaledMaximum(config->GetInt32("Play.MaxUpdateBeat", kUpdateScale));
}

midi::IMidiOutput* Player::PlayDevice() const {
  // Events keep this raw pointer, so playOutput_ has to hold the device open as long as the block
  // may be sent.
  return playOutput_ ? &playOutput_->Device() : nullptr;
}

midi::IMidiOutput* Player::MetronomeDevice() const {
  return metronomeOutput_ ? &metronomeOutput_->Device() : nullptr;
}

void Player::Start(IQVContext* context, std::shared_ptr<TrackListEventGrabber> grabber,
                   std::shared_ptr<play::SharedMidiOutHandle> playOutput,
                   std::shared_ptr<play::SharedMidiOutHandle> metronomeOutput,
                   std::uint32_t intervalMs, Tick startTick, Tick endTick, const Filter* filter,
                   bool playing, bool recording, MetronomeClickSource* clickSource) {
  const std::scoped_lock lock(play::TickLock());
  // A start during a pass changes nothing; the running pass keeps its block and outputs.
  if (context_ != nullptr || context == nullptr) return;
  grabber_ = std::move(grabber);
  context_ = context;
  started_ = true;
  finished_ = false;
  timerCount_ = 0;
  playing_ = playing;
  recording_ = recording;
  startTick_ = startTick;
  endTick_ = endTick;
  ReadUpdateWindow();
  midiInStarted_ = false;
  stopRecording_ = false;
  playOutput_ = std::move(playOutput);
  metronomeOutput_ = std::move(metronomeOutput);
  intervalMs_ = intervalMs;
  elapsedMs_ = 0;
  clickSource_ = clickSource;
  // Comes after the assignments above: preparing reads endTick_, and writing the block reads the
  // grabber, the outputs, the click source and the two mode flags.
  PreparePass(context, startTick);
  WriteBlock(filter);
}

void Player::StartRecording(IQVContext* context, Tick startTick) {
  const std::scoped_lock lock(play::TickLock());
  // The mode flags, the end tick and the outputs are not set here; the pass uses the values they
  // already have.
  if (context_ != nullptr || context == nullptr) return;
  finished_ = false;
  timerCount_ = 0;
  context_ = context;
  startTick_ = startTick;
  midiInStarted_ = false;
  stopRecording_ = false;
  elapsedMs_ = 0;
  PreparePass(context, startTick);
  WriteBlock(nullptr);
  CompleteBlock();
}

void Player::Init(IQVContext* context) {
  const std::scoped_lock lock(play::TickLock());
  if (context_ != nullptr || context == nullptr) return;
  context_ = context;
  started_ = false;
  finished_ = false;
  // No block is built, so there is nothing to send; only a factory over the range 0 to 0 is made.
  block_.reset();
  timerCount_ = 0;
  playing_ = false;
  recording_ = true;
  startTick_ = 0;
  endTick_ = 0;
  clickSource_ = nullptr;
  writer_.reset();
  song_ = context->GetSong();
  factory_ = song_ ? std::make_unique<EventProxyFactory>(context, song_, 0, 0) : nullptr;
}

void Player::PreparePass(IQVContext* context, Tick startTick) {
  // Goes first because the writer holds references to the converter and the factory replaced
  // below.
  writer_.reset();
  block_ = std::make_unique<PlayBlock>();
  song_ = context->GetSong();
  if (!song_) {
    QV_LOG_ERROR("no song to play");
    converter_.reset();
    factory_.reset();
    return;
  }
  converter_ = std::make_unique<TimeBeatConverter>(context, &song_->GetGlobalsList(), startTick);
  // WriteBlock passes this negated as the time offset, so event times count from the start of the
  // pass: with a start at 2000 ms, an event at 2500 ms is due at 500.
  startTimeMs_ = converter_->GetTime(startTick, false);
  factory_ = std::make_unique<EventProxyFactory>(context, song_, startTick, endTick_);
}

void Player::WriteBlock(const Filter* filter) {
  if (!block_ || !factory_ || !converter_) return;
  using Object = EventProxyFactory::Object;
  // Merges the two sources by sounding tick. Both are only peeked at, and just the earlier one is
  // taken, so the other is offered again next time. On a tie the song object goes before the
  // click.
  auto nextObject = [this](const Object& previous) -> Object {
    const Tick start = startTick_;
    Object click = clickSource_ ? clickSource_->Peek(start, endTick_) : nullptr;
    Object object = playing_ && grabber_ ? grabber_->Peek(previous, start, endTick_) : nullptr;
    if (object && (!click || click->GetSoundingTick() >= object->GetSoundingTick())) {
      return grabber_->GetEvents(previous, start, endTick_);
    }
    return click ? clickSource_->Take(start, endTick_) : nullptr;
  };
  block_->events.clear();
  block_->cursor = 0;
  block_->complete = false;
  // Track setup precedes the notes. No writer exists yet, so this append cannot mark the block
  // complete.
  AppendWritten(factory_->WriteTrackSetup(filter));
  // Writing in parts relies on objects arriving in tick order, as the writer's time bound is
  // derived from the last one taken. Recording, or a grabber without that order, gets the whole
  // block now.
  const bool inParts = playing_ && !recording_ && grabber_ && grabber_->GivesTickOrder();
  writer_ = std::make_unique<PlayBlockWriter>(
      *factory_, *converter_, -startTimeMs_, std::move(nextObject),
      inParts ? EarliestPlayOffsetInList(song_->GetNoteList()) : 0);
  if (!inParts) {
    CompleteBlock();
    return;
  }
  // Continues until the first kFirstPartMs milliseconds are final. AppendWritten drops the writer
  // when the objects run out, which ends the loop for a short range.
  while (writer_ && writer_->FinalBeforeMs() < kFirstPartMs) {
    AppendWritten(writer_->Write(kObjectsPerPart));
  }
}

bool Player::WriteNextPart() {
  if (!writer_) return false;
  // Conversion happens before AppendWritten takes the tick lock, so a caller not holding the lock
  // delays the tick handler only for the insertion. False is returned once the last part is in.
  AppendWritten(writer_->Write(kObjectsPerPart));
  return writer_ != nullptr;
}

void Player::CompleteBlock() {
  if (writer_) AppendWritten(writer_->WriteRest());
}

void Player::AppendWritten(std::vector<EventProxy> proxies) {
  if (!block_) return;
  std::vector<PlayEvent> events;
  events.reserve(proxies.size());
  for (const auto& proxy : proxies) {
    // Built before the lock is taken, to keep the locked stretch short.
    events.push_back(MakePlayEvent(proxy, PlayDevice(), MetronomeDevice()));
  }
  const bool done = writer_ && writer_->Done();
  if (done) writer_.reset();
  const std::scoped_lock lock(play::TickLock());
  block_->events.insert(block_->events.end(), std::make_move_iterator(events.begin()),
                        std::make_move_iterator(events.end()));
  // Set under the same lock as the last insertion, so the tick handler cannot see a complete block
  // that still lacks events.
  if (done) block_->complete = true;
}

bool Player::Stop() {
  const std::scoped_lock lock(play::TickLock());
  if (context_ == nullptr) return true;
  // The messages of the objects converted so far: every note that sounded has its note-off
  // among them. Objects not converted yet never sounded.
  if (writer_) AppendWritten(writer_->Abandon());
  if (block_) {
    // Starts at the cursor, as earlier note-offs have been sent. A note begun at index 4 with its
    // note-off at index 9 is ended here when the cursor stands at 7; the unsent note-ons between
    // are skipped.
    for (std::size_t i = block_->cursor; i < block_->events.size(); ++i) {
      const PlayEvent& event = block_->events[i];
      if (event.IsNoteOff()) sink_->ShortMessage(0, event.device, event.message, {});
    }
  }
  // Only a pass begun through Start gives up its block here; after Init started_ is false and this
  // is passed over.
  if (started_) {
    converter_.reset();
    block_.reset();
  }
  // From here on a new Start, StartRecording or Init is accepted.
  context_ = nullptr;
  clickSource_ = nullptr;
  writer_.reset();
  factory_.reset();
  return true;
}

bool Player::SendPendingNoteOffs() {
  const std::scoped_lock lock(play::TickLock());
  // Playing resumes from the cursor of the whole block, written before the factory goes.
  CompleteBlock();
  if (block_) {
    // Unlike Stop, this runs over the whole block, including note-offs before the cursor. The
    // cursor, the block and the context stay as they are, so the pass can go on from the same
    // place.
    for (const PlayEvent& event : block_->events) {
      if (event.IsNoteOff()) sink_->ShortMessage(0, event.device, event.message, kPauseText);
    }
  }
  // The block is complete by now and its writer gone, so nothing refers to the factory through a
  // writer any more.
  factory_.reset();
  return true;
}

}  // namespace qv
