// Note splitting and visual quantise: a note replaced by tied notes of written values.

#include <fmt/format.h>

#include <algorithm>

#include "common/log.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/quantisesettings.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/notes/linkkind.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/tie.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

constexpr CurveShape kSplitTieShape{.orientation = 0, .startGap = 2, .endGap = 2, .midOffset = 4};
constexpr int kBreveCrotchets = 8;
constexpr int kPreferDotted = 0;

// Where a piece starts within its bar, how much of the bar is left, and in compound time the
// beat (three of the lower number's notes; 0 in simple time).
struct BarPlace {
  Tick inBar = 0;
  Tick room = 0;
  Tick compoundBeat = 0;
};

BarPlace PlaceInBar(const ISong& song, Tick tick, Tick crotchet, bl::TimeSigUtils::Meter meter) {
  const auto& globals = song.GetGlobalsList();
  namespace ts = bl::TimeSigUtils;
  const auto bar = ts::BarTicksForTick(globals, tick, crotchet, meter.numerator, meter.denominator);
  return {tick - bar.start, bar.next - tick,
          ts::CompoundBeatForTick(globals, tick, crotchet, meter.numerator, meter.denominator)};
}

// The longest plain value (a breve halved) that starts on a multiple of itself and fits the
// bar and the remaining length; never below the unit.
Tick PlainValue(Tick longest, Tick unit, BarPlace place, Tick remaining) {
  Tick value = longest;
  while (value > unit && (place.inBar % value != 0 || value > place.room || value > remaining)) {
    value /= 2;
  }
  return value;
}

// The same for a dotted value; answers the undotted value it is built on.
Tick DottedBase(Tick longest, Tick unit, BarPlace place, Tick remaining) {
  Tick value = longest;
  while (value > unit && (place.inBar % value != 0 || (3 * value) / 2 > place.room ||
                          (3 * value) / 2 > remaining)) {
    value /= 2;
  }
  return value;
}

// Whether the length is one written value: a plain value (the unit doubled) or, when dotted
// values are wanted, a dotted one.
bool IsOneValue(Tick length, Tick unit, bool dotted) {
  for (Tick value = unit; value <= length; value *= 2) {
    if (value == length || (dotted && (3 * value) / 2 == length && value % 2 == 0)) return true;
  }
  return false;
}

// A piece in compound time, where the beat is a dotted note. From a beat, a dotted note of a
// beat, two or four beats stays whole where it starts on a multiple of itself and fits; what
// is left of the note, or of its beat, written as one value stays whole; anything else takes
// the longest plain value from the beat's start that fits the beat.
Tick CompoundValue(Tick longest, Tick unit, BarPlace place, Tick remaining, bool dotted) {
  const Tick beat = place.compoundBeat;
  const Tick inBeat = place.inBar % beat;
  if (dotted && inBeat == 0) {
    for (Tick value = 4 * beat; value >= beat; value /= 2) {
      if (2 * value <= 3 * longest && value <= remaining && value <= place.room &&
          place.inBar % value == 0) {
        return value;
      }
    }
  }
  const Tick withinBeat = std::min({remaining, beat - inBeat, place.room});
  if (IsOneValue(withinBeat, unit, dotted)) return withinBeat;
  return PlainValue(longest, unit, {inBeat, std::min(beat - inBeat, place.room), 0}, remaining);
}

Tick StaccatoAllowance(int index, int crotchet) {
  if (index == 0) return crotchet / 16;
  if (index == 1) return crotchet / 8;
  return 0;
}

// Where a note sounds, in ticks.
struct Sound {
  Tick from = 0;
  Tick to = 0;
};

Sound SoundOf(const Note& note) {
  return {note.GetSoundingTick(), note.GetSoundingTick() + note.GetPlayDuration()};
}

// A written boundary between two pieces of one sound, moved into the sound, so that the pieces
// sound one after the other: each starts where the one before stops.
Tick WithinSound(Tick tick, Sound sound) {
  return std::clamp(tick, std::min(sound.from, sound.to), std::max(sound.from, sound.to));
}

// The play offsets that make a piece written at `tick` for `duration` sound `heard`.
struct PlayOffsets {
  Tick tick = 0;
  Tick duration = 0;
};

PlayOffsets OffsetsToSound(Tick tick, Tick duration, Sound heard) {
  return {heard.from - tick, heard.to - heard.from - duration};
}

// The piece of a rewritten note that takes over the note's link of a kind: what came into the
// note goes to the first piece; what leaves it, a tie from the last piece and a slur or tuplet
// from the first, where it started.
struct LinkHeir {
  const LinkKind& kind;
  bool outgoingFromLast;
};
constexpr LinkHeir kLinkHeirs[] = {{kTieLinks, true}, {kSlurLinks, false}, {kTupletLinks, false}};

}  // namespace

std::shared_ptr<Note> Note::MakePiece(Tick tick, Tick duration, Tick playTickOffset,
                                      Tick playDurationTickOffset) const {
  NoteFields fields;
  fields.track = GetTrack();
  fields.stave = GetStave();
  fields.tick = tick;
  fields.pitch = GetPitch();
  fields.duration = duration;
  fields.velocity = velocity_;
  fields.patch = patch_;
  fields.channel = GetChannel();
  fields.tripletFlag = GetTripletFlag();
  fields.orientation = orientation_;
  fields.headType = headType_;
  fields.accent = accent_;
  fields.showAccidental = showAccidental_;
  fields.attributes = ObjectAttributes{.accidental = GetAccidental(),
                                       .isVisible = IsVisible(),
                                       .isPrintable = IsPrintable(),
                                       .isEditable = IsEditable()};
  fields.graceType = GetGraceType();
  fields.playTickOffset = playTickOffset;
  fields.playDurationTickOffset = playDurationTickOffset;
  fields.accidentalOffset = GetAccidentalOffset();
  return std::make_shared<Note>(GetContext(), GetSongLink(), GetNotifier(), GetUndoManager(),
                                std::move(fields));
}

std::shared_ptr<ITie> Note::MakeTieTo(const std::shared_ptr<Note>& next) const {
  const ConnectorOwner owner{.context = GetContext(),
                             .song = GetSongLink(),
                             .notifier = GetNotifier(),
                             .undoManager = GetUndoManager(),
                             .track = GetTrack(),
                             .stave = GetStave()};
  auto self = std::const_pointer_cast<MusicObjectImpl>(shared_from_this());
  return std::make_shared<Tie>(owner, std::static_pointer_cast<ITieable>(self), next,
                               kSplitTieShape);
}

std::shared_ptr<Note> Note::SplitAtBeat(Tick split, bool allowDoubleDots,
                                        std::vector<ObjectId>& ids) {
  const Tick start = GetTick();
  const Tick end = start + GetDuration();
  if (split <= start || split >= end) return nullptr;
  const auto song = LockSong(kLockSongFailed);
  if (!song) return nullptr;

  // The parts share the sound: the first sounds up to the split, the second on from it.
  const Sound sound = SoundOf(*this);
  const Tick meeting = WithinSound(split, sound);
  SetDuration(split - start, allowDoubleDots);
  SetPlayDurationTickOffset(OffsetsToSound(start, split - start, {sound.from, meeting}).duration);

  const PlayOffsets rest = OffsetsToSound(split, end - split, {meeting, sound.to});
  auto second = MakePiece(split, end - split, rest.tick, rest.duration);
  song->AddToList(second);
  if (const auto onward = std::dynamic_pointer_cast<ITie>(GetLinks().tieRight)) {
    second->SetTieRight(onward);
    onward->SetTieFrom(second);
  }
  auto tie = MakeTieTo(second);
  song->AddToList(tie);
  SetTieRight(tie);
  second->SetTieLeft(tie);
  ids.push_back(second->GetId());
  ids.push_back(tie->GetId());
  return second;
}

void Note::VisualQuantise(const SmartQuantiseSettings& settings, int crotchet) {
  std::vector<ObjectId> ids;
  VisualQuantise(settings, crotchet, ids);
}

void Note::VisualQuantise(const SmartQuantiseSettings& settings, int crotchet,
                          std::vector<ObjectId>& ids) {
  // A tuplet's notes are written in the tuplet's values, not on the grid; rewritten, they
  // would leave the tuplet.
  if (GetTripletFlag() != 0) return;
  const Tick grid = VisualGrid(settings, crotchet);
  if (grid < 1) {
    QV_LOG_WARN("visual quantise: grid {} ticks; note {} left as it is", grid, GetId());
    return;
  }
  WriteOver(VisualSpan(settings, crotchet, grid), settings, crotchet, ids);
}

Tick Note::VisualGrid(const SmartQuantiseSettings& settings, int crotchet) const {
  if (!settings.autoResolution) return settings.resolution;
  const Tick unit = crotchet / 16;
  const Tick allowance = StaccatoAllowance(settings.staccatoIndex, crotchet);
  Tick grid = unit;
  while (grid >= 1 && grid < GetDuration() + allowance && grid < crotchet / 2) grid *= 2;
  return grid;
}

WrittenSpan Note::VisualSpan(const SmartQuantiseSettings& settings, int crotchet, Tick grid) const {
  const Tick sounding = GetSoundingTick() + grid / 2;
  const Tick heard =
      GetPlayDuration() + StaccatoAllowance(settings.staccatoIndex, crotchet) + grid / 2;
  return {sounding - sounding % grid, std::max(heard - heard % grid, grid)};
}

void Note::WriteOver(WrittenSpan span, const SmartQuantiseSettings& settings, int crotchet,
                     std::vector<ObjectId>& ids) {
  if (GetTripletFlag() != 0) return;
  const auto song = LockSong(kLockSongFailed);
  if (!song) return;
  const Tick unit = crotchet / 16;
  const Tick longest = kBreveCrotchets * song->GetCrotchetDuration();
  if (unit < 1 || longest < 1 || span.length < 1) {
    QV_LOG_WARN("visual quantise: unit {} ticks, length {}; note {} left as it is", unit,
                span.length, GetId());
    return;
  }
  // The pieces sound the note: the first from its onset, the last to its end, each piece from
  // where the one before stops.
  const Sound sound = SoundOf(*this);

  std::shared_ptr<Note> first;
  std::shared_ptr<Note> previous;
  // A piece written after the sound has stopped would sound nothing: the chain ends before it.
  const Tick soundEnd = std::max(sound.from, sound.to);
  for (Tick at = span.start, remaining = span.length; remaining >= 1;) {
    if (previous && at >= soundEnd) break;
    const Tick length = PieceLength(*song, at, remaining, settings, crotchet);
    const Sound heardHere{previous ? WithinSound(at, sound) : sound.from,
                          length == remaining ? sound.to : WithinSound(at + length, sound)};
    const PlayOffsets offsets = OffsetsToSound(at, length, heardHere);
    auto piece = MakePiece(at, length, offsets.tick, offsets.duration);
    song->AddToList(piece);
    ids.push_back(piece->GetId());
    if (previous) {
      auto tie = previous->MakeTieTo(piece);
      song->AddToList(tie);
      ids.push_back(tie->GetId());
      previous->SetTieRight(tie);
      piece->SetTieLeft(tie);
    } else {
      first = piece;
    }
    previous = piece;
    at += length;
    remaining -= length;
  }
  HandLinksTo(*first, *previous);
  song->DetachFromList(std::static_pointer_cast<IPersistable>(shared_from_this()), kQuietDetach);
}

Tick Note::PieceLength(const ISong& song, Tick at, Tick remaining,
                       const SmartQuantiseSettings& settings, int crotchet) const {
  const Tick unit = crotchet / 16;
  const Tick longest = kBreveCrotchets * song.GetCrotchetDuration();
  const bool preferDotted = settings.dotsOrTiesIndex == kPreferDotted;
  const BarPlace place =
      PlaceInBar(song, at, crotchet, bl::TimeSigUtils::DefaultMeter(GetContext()));
  if (place.compoundBeat > 0) {
    return CompoundValue(longest, unit, place, remaining, preferDotted);
  }
  const Tick plain = PlainValue(longest, unit, place, remaining);
  const Tick dotted = DottedBase(longest, unit, place, remaining);
  const Tick dottedLength = (3 * dotted) / 2;
  const bool useDotted =
      preferDotted && dotted >= plain && dottedLength == remaining && dottedLength <= place.room;
  return useDotted ? dottedLength : plain;
}

void Note::HandLinksTo(Note& first, Note& last) {
  const auto move = [](Note& to, const LinkKind& kind, bool left, std::shared_ptr<ITie> link) {
    const auto heir = std::static_pointer_cast<ITieable>(to.shared_from_this());
    if (left) {
      link->SetTieTo(heir);
      (to.*kind.setLeft)(std::move(link));
    } else {
      link->SetTieFrom(heir);
      (to.*kind.setRight)(std::move(link));
    }
  };
  for (const LinkHeir& heir : kLinkHeirs) {
    if (auto incoming = (this->*heir.kind.left)()) {
      (this->*heir.kind.setLeft)(nullptr);
      move(first, heir.kind, true, std::move(incoming));
    }
    if (auto outgoing = (this->*heir.kind.right)()) {
      (this->*heir.kind.setRight)(nullptr);
      move(heir.outgoingFromLast ? last : first, heir.kind, false, std::move(outgoing));
    }
  }
}

}  // namespace qv
