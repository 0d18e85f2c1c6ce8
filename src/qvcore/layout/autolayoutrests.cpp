// Auto layout: old rests out, new rests into the silences between selected notes, into the
// rest of the bars where they start and end, and wherever a rest was taken out and nothing
// else now stands.
#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "qvcore/foundation/runningoperation.h"
#include "qvcore/layout/autolayout.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/symbols/ornament.h"

namespace qv {
namespace {

struct RestKind {
  int crotchetsTimes16;  // the shortest piece, in sixteenths of a crotchet
  SymbolIndex code;
  int pitch;
};

// Longest first; a piece shorter than the last row gets no rest.
constexpr std::array kRestKinds{
    RestKind{64, 115, 37}, RestKind{32, 114, 35}, RestKind{16, 116, 31}, RestKind{8, 117, 31},
    RestKind{4, 118, 31},  RestKind{2, 119, 31},  RestKind{1, 120, 31},
};

const RestKind* RestKindFor(Tick length, Tick crotchet) {
  for (const auto& kind : kRestKinds) {
    const Tick shortest = kind.crotchetsTimes16 >= 16 ? crotchet * (kind.crotchetsTimes16 / 16)
                                                      : crotchet / (16 / kind.crotchetsTimes16);
    if (length >= shortest) return &kind;
  }
  return nullptr;
}

// How long the note stands in the bar: a tuplet's note its share of the tuplet, which is what
// it plays, any other note its written length.
Tick TimeTaken(const Note& note) {
  return note.GetTripletFlag() != 0 ? note.GetPlayDuration() : note.GetDuration();
}

// Each rest symbol and its length in 64ths of a crotchet: plain, dotted and double-dotted.
constexpr std::array<std::pair<SymbolIndex, int>, 21> kRestSixtyFourths{{
    {113, 384}, {114, 128}, {115, 256}, {116, 64}, {117, 32}, {118, 16}, {119, 8},
    {120, 4},   {121, 96},  {122, 48},  {123, 24}, {124, 12}, {125, 6},  {126, 192},
    {220, 448}, {221, 112}, {222, 56},  {223, 28}, {224, 14}, {225, 7},  {226, 224},
}};

using TickSpans = std::vector<std::pair<Tick, Tick>>;

// The spans sorted, with those that overlap or touch joined.
TickSpans Joined(TickSpans spans) {
  std::ranges::sort(spans);
  TickSpans joined;
  for (const auto& span : spans) {
    if (!joined.empty() && span.first <= joined.back().second) {
      joined.back().second = std::max(joined.back().second, span.second);
    } else {
      joined.push_back(span);
    }
  }
  return joined;
}

// What of the wanted spans the taken ones leave free.
TickSpans FreeOf(const TickSpans& wanted, const TickSpans& taken) {
  const TickSpans busy = Joined(taken);
  TickSpans open;
  for (const auto& [from, to] : Joined(wanted)) {
    Tick at = from;
    for (const auto& [busyFrom, busyTo] : busy) {
      if (busyTo <= at) continue;
      if (busyFrom >= to) break;
      if (busyFrom > at) open.emplace_back(at, busyFrom);
      at = std::max(at, busyTo);
    }
    if (at < to) open.emplace_back(at, to);
  }
  return open;
}

}  // namespace

std::optional<Tick> AutoLayout::RestLength(SymbolIndex code, Tick crotchet) {
  for (const auto& [symbol, sixtyFourths] : kRestSixtyFourths) {
    if (symbol == code) return crotchet * sixtyFourths / 64;
  }
  return std::nullopt;
}

void AutoLayout::RemoveSelectedRests() {
  const auto song = LockSong("RemoveSelectedRests");
  if (!song) return;
  std::vector<std::shared_ptr<Ornament>> rests;
  for (const auto& object : song->GetSelectList().GetObjects()) {
    auto ornament = std::dynamic_pointer_cast<Ornament>(object);
    if (ornament && ornament->IsRest()) rests.push_back(std::move(ornament));
  }
  std::vector<const ISelectable*> leaving;
  for (const auto& rest : rests) leaving.push_back(rest.get());
  song->GetSelectList().RemoveEach(leaving);
  clearedRests_.clear();
  for (const auto& rest : rests) {
    RunningOperation::StopPoint();
    const Tick length = RestLength(rest->GetCharCode(), crotchet_).value_or(0);
    clearedRests_.push_back(
        {rest->GetTrack(), rest->GetStave(), rest->GetTick(), rest->GetTick() + length});
    song->DetachFromList(rest, 1);
  }
}

void AutoLayout::AddRests() {
  const auto song = LockSong("AddRests");
  if (!song) return;
  std::vector<RestGap> ends;
  ForEachNoteRun(*song, [this, &song, &ends](const NoteRun& run) {
    Tick groupTick = 0;
    Tick longest = 0;
    bool started = false;
    for (const auto& note : run) {
      RunningOperation::StopPoint();
      if (started && note->GetTick() > groupTick) {
        const Tick silence = groupTick + longest;
        if (silence < note->GetTick()) {
          FillGapWithRests(silence, note->GetTick(), note->GetTrack(), note->GetStave());
        }
        longest = 0;
      }
      groupTick = note->GetTick();
      longest = std::max(longest, TimeTaken(*note));
      started = true;
    }
    const auto& first = *run.front();
    const Tick end = groupTick + longest;
    const auto [lastBarStart, lastBarLength] = BarAround(*song, end);
    ends.push_back({first.GetTrack(), first.GetStave(), BarAround(*song, first.GetTick()).first,
                    first.GetTick()});
    if (end > lastBarStart) {
      ends.push_back({first.GetTrack(), first.GetStave(), end, lastBarStart + lastBarLength});
    }
  });
  ends.insert(ends.end(), clearedRests_.begin(), clearedRests_.end());
  clearedRests_.clear();
  FillWhereNothingStands(*song, ends);
}

std::pair<Tick, Tick> AutoLayout::BarAround(const ISong& song, Tick tick) const {
  const auto& globals = song.GetGlobalsList();
  const Bar bar = bl::TimeSigUtils::BarForTick(globals, tick, crotchet_, numerator_, denominator_);
  return {bl::TimeSigUtils::TickForBar(globals, bar, crotchet_, numerator_, denominator_),
          bl::TimeSigUtils::BarLengthForTick(globals, tick, crotchet_, numerator_, denominator_)};
}

void AutoLayout::FillWhereNothingStands(const ISong& song, const std::vector<RestGap>& gaps) {
  using Owner = std::pair<const Stave*, const Track*>;
  struct Place {
    std::shared_ptr<Track> track;
    std::shared_ptr<Stave> stave;
    TickSpans wanted;
    TickSpans taken;
  };
  std::map<Owner, Place> places;
  for (const auto& gap : gaps) {
    if (gap.start >= gap.end) continue;
    Place& place = places[{gap.stave.get(), gap.track.get()}];
    place.track = gap.track;
    place.stave = gap.stave;
    place.wanted.emplace_back(gap.start, gap.end);
  }
  if (places.empty()) return;
  for (const auto* list : {&song.GetNoteList(), &song.GetExtrasList()}) {
    for (const auto& [key, object] : *list) {
      RunningOperation::StopPoint();
      const auto music = std::dynamic_pointer_cast<MusicObjectImpl>(object);
      if (!music) continue;
      const auto place = places.find({music->GetStave().get(), music->GetTrack().get()});
      if (place == places.end()) continue;
      Tick length = 0;
      if (const auto* note = dynamic_cast<const Note*>(music.get())) {
        length = TimeTaken(*note);
      } else if (const auto* rest = dynamic_cast<const Ornament*>(music.get());
                 rest && rest->IsRest()) {
        length = RestLength(rest->GetCharCode(), crotchet_).value_or(0);
      }
      if (length > 0) place->second.taken.emplace_back(music->GetTick(), music->GetTick() + length);
    }
  }
  for (const auto& [owner, place] : places) {
    for (const auto& [from, to] : FreeOf(place.wanted, place.taken)) {
      RunningOperation::StopPoint();
      FillGapWithRests(from, to, place.track, place.stave);
    }
  }
}

void AutoLayout::FillGapWithRests(Tick start, Tick end, const std::shared_ptr<Track>& track,
                                  const std::shared_ptr<Stave>& stave) {
  const auto song = LockSong("FillGapWithRests");
  if (!song) return;
  const Tick unit = std::max<Tick>(1, crotchet_ / 16);
  const Tick half = crotchet_ / 32;
  Tick left = end - start + half;
  left -= left % unit;
  Tick at = start + half;
  at -= at % unit;
  const auto& globals = song->GetGlobalsList();
  while (left > 0) {
    const Bar bar = bl::TimeSigUtils::BarForTick(globals, at, crotchet_, numerator_, denominator_);
    const Tick barStart =
        bl::TimeSigUtils::TickForBar(globals, bar, crotchet_, numerator_, denominator_);
    const Tick barLength =
        bl::TimeSigUtils::BarLengthForTick(globals, at, crotchet_, numerator_, denominator_);
    const Tick intoBar = at - barStart;
    Tick piece = 4 * crotchet_;
    // The piece must also end within the bar: a minim on the third beat of 3/4 would not.
    while (piece > unit && !(intoBar % piece == 0 && piece <= barLength && piece <= left &&
                             intoBar + piece <= barLength)) {
      piece /= 2;
    }
    if (const auto* kind = RestKindFor(piece, crotchet_)) {
      if (const auto rest =
              ornamentFactory_(track, stave, at, NotePitch{kind->pitch}, kind->code)) {
        useList_.push_back(rest->GetId());
      }
    }
    left -= piece;
    if (left < 1) break;
    at += piece;
  }
}

}  // namespace qv
