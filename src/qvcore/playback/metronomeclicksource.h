#pragma once
// The metronome's clicks for one play or recording: a down click on the first beat of each
// bar and an up click on every other beat, in tick order, merged by the player with the song
// objects. For a recording the first bar can be replayed a number of times as a count-in, the
// music then following that many bars later.
//
// Window thread only. A click shares one of two note objects, moved to each click's tick, so
// a click stays valid only until the same note is taken again; the player converts each click
// as soon as it takes it.

#include <cstdint>
#include <memory>

#include "qvcore/foundation/types.h"

namespace qv {

class IConfig;
class IQVContext;
class MusicObjectImpl;
class Note;

class MetronomeClickSource {
 public:
  using Click = std::shared_ptr<const MusicObjectImpl>;

  // The context must outlive the source; Configure follows before use.
  explicit MetronomeClickSource(IQVContext* context);

  // Reads Metronome.CountIn and the down and up clicks' pitch (a MIDI key), velocity,
  // duration in ticks, channel and patch; makes the two click notes, with no track or stave.
  // countInMode replays the first bar countInBars times.
  void Configure(const IConfig& config, bool countInMode);

  // Positions the source at startTick: the bar holding it, the beat length there, and the
  // last tick a click may fall on when the play has no end.
  void Begin(Tick startTick);
  // The next click, or empty once the clicks pass endTick. With endTick <= startTick (no end
  // given) the clicks end at the song's music end, or at startTick when the song ends before
  // it. A click on the end tick is still given.
  Click Take(Tick startTick, Tick endTick);
  // The next click without taking it: Take gives it once more.
  Click Peek(Tick startTick, Tick endTick);
  // Back to the state before Begin; the click notes are let go.
  void Reset();

  [[nodiscard]] std::int32_t GetCountInBars() const { return countInBars_; }

 private:
  [[nodiscard]] Click Emit(const std::shared_ptr<Note>& click, Tick tick);
  [[nodiscard]] Tick BeatLengthAt(Tick tick) const;
  [[nodiscard]] Tick BarStart(Bar bar) const;

  IQVContext* context_;
  std::int32_t countInBars_ = 0;
  std::int32_t countInDone_ = 0;
  std::shared_ptr<Note> downClick_;
  std::shared_ptr<Note> upClick_;
  Click peeked_;
  bool countInMode_ = false;
  bool started_ = false;
  Bar bar_ = 0;
  Tick barStart_ = 0;
  Tick nextBarStart_ = 0;
  Tick beatLength_ = 0;
  Tick next_ = 0;
  Tick tickOffset_ = 0;
  Tick musicEnd_ = 0;
};

}  // namespace qv
