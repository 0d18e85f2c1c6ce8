/*
 * Generates metronome clicks one at a time by stepping a tick position through the song's bars.
 * Configure builds the two reusable notes from the configuration; the first Take or Peek then runs
 * Begin, which fixes the bar, beat length and end. Take advances the position, while Peek parks
 * one result that the following Take hands out. Reset drops both notes, so Configure must run
 * again before more clicks come.
 */
#include "qvcore/playback/metronomeclicksource.h"

#include <algorithm>
#include <string>

#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

// One click's configuration keys and fallbacks. Channel and patch carry no default here because
// MakeClick uses 0 for both.
struct ClickKeys {
  const char* pitch;
  std::int32_t pitchDefault;
  const char* velocity;
  std::int32_t velocityDefault;
  const char* duration;
  std::int32_t durationDefault;
  const char* channel;
  const char* patch;
};

constexpr ClickKeys kDownKeys{
    "Metronome.DownPitch",    50, "Metronome.DownVelocity", 60,
    "Metronome.DownDuration", 10, "Metronome.DownChannel",  "Metronome.DownPatch"};
constexpr ClickKeys kUpKeys{
    "Metronome.UpPitch",    60, "Metronome.UpVelocity", 40,
    "Metronome.UpDuration", 5,  "Metronome.UpChannel",  "Metronome.UpPatch"};

// The configured numbers are narrowed without a range check: the channel keeps only its low 8
// bits, so 256 becomes 0, and velocity and patch keep 16.
std::shared_ptr<Note> MakeClick(IQVContext* context, const IConfig& config, const ClickKeys& keys) {
  NoteFields fields;
  fields.pitch = config.GetInt32(keys.pitch, keys.pitchDefault);
  fields.velocity =
      static_cast<std::uint16_t>(config.GetInt32(keys.velocity, keys.velocityDefault));
  fields.duration = config.GetInt32(keys.duration, keys.durationDefault);
  fields.channel = static_cast<std::uint8_t>(config.GetInt32(keys.channel, 0));
  fields.patch = static_cast<std::uint16_t>(config.GetInt32(keys.patch, 0));
  return MakeNote(context, context->GetSong(), context->GetNotifier(), context->GetUndoManager(),
                  std::move(fields));
}

}  // namespace

MetronomeClickSource::MetronomeClickSource(IQVContext* context) : context_(context) {}

// Leaves started_ and peeked_ alone. On a source already in use, Reset has to come first, or Take
// goes on from the old position.
void MetronomeClickSource::Configure(const IConfig& config, bool countInMode) {
  countInBars_ = config.GetInt32("Metronome.CountIn", 0);
  countInDone_ = 0;
  countInMode_ = countInMode;
  downClick_ = MakeClick(context_, config, kDownKeys);
  upClick_ = MakeClick(context_, config, kUpKeys);
}

Tick MetronomeClickSource::BeatLengthAt(Tick tick) const {
  const auto song = context_->GetSong();
  return bl::TimeSigUtils::BeatLengthForTick(song->GetGlobalsList(), tick,
                                             context_->GetCrotchetDuration(),
                                             bl::TimeSigUtils::DefaultMeter(context_).denominator);
}

Tick MetronomeClickSource::BarStart(Bar bar) const {
  const auto song = context_->GetSong();
  const auto meter = bl::TimeSigUtils::DefaultMeter(context_);
  return bl::TimeSigUtils::TickForBar(song->GetGlobalsList(), bar, context_->GetCrotchetDuration(),
                                      meter.numerator, meter.denominator);
}

void MetronomeClickSource::Begin(Tick startTick) {
  const auto song = context_->GetSong();
  const auto meter = bl::TimeSigUtils::DefaultMeter(context_);
  started_ = true;
  countInDone_ = 0;
  tickOffset_ = 0;
  next_ = startTick;
  // The bar comes first because both bar starts are derived from it. A start inside a bar, such as
  // tick 96 of a bar from 0 to 384, differs from barStart_ and so begins with an up click.
  bar_ =
      bl::TimeSigUtils::BarForTick(song->GetGlobalsList(), next_, context_->GetCrotchetDuration(),
                                   meter.numerator, meter.denominator);
  barStart_ = BarStart(bar_);
  nextBarStart_ = BarStart(bar_ + 1);
  beatLength_ = BeatLengthAt(next_);
  // Without an end the clicks run to the music's end, and at least to the next bar line so
  // that a count-in over an empty song still sounds.
  musicEnd_ = std::max(song->GetMusicEndTick(), nextBarStart_);
  peeked_.reset();
}

MetronomeClickSource::Click MetronomeClickSource::Emit(const std::shared_ptr<Note>& click,
                                                       Tick tick) {
  // The click notes belong to no list: their tick is set directly, with no undo record and no
  // change notice for an object the song does not hold.
  click->SetTickRaw(tick);
  return click;
}

MetronomeClickSource::Click MetronomeClickSource::Take(Tick startTick, Tick endTick) {
  if (!started_) Begin(startTick);
  // A parked click was already stepped over when Peek fetched it, so it is handed out without
  // moving next_ again.
  if (peeked_) {
    Click click = std::move(peeked_);
    peeked_.reset();
    return click;
  }
  const Tick last = endTick > startTick ? endTick : musicEnd_;
  // next_ is compared without tickOffset_, so replayed count-in bars do not use up the range.
  // Missing notes, as after Reset, also end the clicks.
  if (next_ > last || !downClick_ || !upClick_) return nullptr;
  if (next_ == nextBarStart_) {
    Click click = Emit(downClick_, next_ + tickOffset_);
    if (countInMode_ && countInDone_ < countInBars_) {
      // Goes back to the start while the offset grows by one bar length, so repeated beats come
      // out later: in a first bar of 384 ticks, the beat at 96 is emitted at 480 on the first
      // replay.
      next_ = startTick;
      tickOffset_ += nextBarStart_ - barStart_;
      ++countInDone_;
    } else {
      next_ += beatLength_;
    }
    return click;
  }
  // The click on the bar line leaves the bar fields as they were; the first beat beyond it moves
  // them on. With bars of 384 ticks and beats of 96, the click at 480 sets barStart_ to 384 and
  // nextBarStart_ to 768.
  if (next_ > nextBarStart_) {
    barStart_ = nextBarStart_;
    ++bar_;
    nextBarStart_ = BarStart(bar_ + 1);
    beatLength_ = BeatLengthAt(next_);
    Click click = Emit(upClick_, next_ + tickOffset_);
    next_ += beatLength_;
    return click;
  }
  Click click = Emit(next_ == barStart_ ? downClick_ : upClick_, next_ + tickOffset_);
  next_ += beatLength_;
  return click;
}

MetronomeClickSource::Click MetronomeClickSource::Peek(Tick startTick, Tick endTick) {
  // At the end Take gives null, so peeked_ stays empty and the next call asks again; next_ has not
  // moved, so the same range gives null again.
  if (!peeked_) peeked_ = Take(startTick, endTick);
  return peeked_;
}

void MetronomeClickSource::Reset() {
  started_ = false;
  peeked_.reset();
  downClick_.reset();
  upClick_.reset();
}

}  // namespace qv
