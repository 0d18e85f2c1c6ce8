// Auto layout: the selected rests that a note now stands over go; new rests fill, wherever no
// note or rest stands, the silences between selected notes, the rest of the bars where they
// start and end, and what is left of the places of the rests taken out.
#include <algorithm>
#include <array>
#include <map>
#include <optional>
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
  SymbolIndex dottedCode;
  int pitch;
};

// Longest first; a piece shorter than the last row gets no rest.
constexpr std::array kRestKinds{
    RestKind{64, 115, 113, 37}, RestKind{32, 114, 126, 35}, RestKind{16, 116, 121, 31},
    RestKind{8, 117, 122, 31},  RestKind{4, 118, 123, 31},  RestKind{2, 119, 124, 31},
    RestKind{1, 120, 125, 31},
};

Tick ShortestPiece(const RestKind& kind, Tick crotchet) {
  return kind.crotchetsTimes16 >= 16 ? crotchet * (kind.crotchetsTimes16 / 16)
                                     : crotchet / (16 / kind.crotchetsTimes16);
}

const RestKind* RestKindFor(Tick length, Tick crotchet) {
  for (const auto& kind : kRestKinds) {
    if (length >= ShortestPiece(kind, crotchet)) return &kind;
  }
  return nullptr;
}

// The kind whose dotted rest is exactly the length; none when no dotted rest is.
const RestKind* DottedKindFor(Tick length, Tick crotchet) {
  for (const auto& kind : kRestKinds) {
    if (ShortestPiece(kind, crotchet) * 3 == length * 2) return &kind;
  }
  return nullptr;
}

// The longest plain piece, down to the smallest, that starts on a multiple of its own length
// within the span, ends within it and is no longer than what is left.
Tick PlainPiece(Tick intoSpan, Tick spanLength, Tick left, Tick crotchet, Tick smallest) {
  Tick piece = 4 * crotchet;
  while (piece > smallest &&
         !(intoSpan % piece == 0 && piece <= left && intoSpan + piece <= spanLength)) {
    piece /= 2;
  }
  return piece;
}

struct RestPiece {
  Tick length = 0;
  std::optional<std::pair<SymbolIndex, int>> symbol;  // code and pitch; none below the shortest
};

// The rest that starts `intoBar` ticks into the bar, with `left` ticks still to fill. In
// compound time (`beat` above 0) a rest shows the beat: one on the beat may last it, as
// a dotted rest, and shorter ones stay within it. Otherwise the piece must end within the bar:
// a minim on the third beat of 3/4 would not.
RestPiece ChooseRestPiece(Tick intoBar, Tick barLength, Tick beat, Tick left, Tick crotchet,
                          Tick smallest) {
  const RestKind* dotted = beat > 0 ? DottedKindFor(beat, crotchet) : nullptr;
  if (dotted != nullptr && intoBar % beat == 0 && beat <= left && intoBar + beat <= barLength) {
    return {beat, std::pair{dotted->dottedCode, dotted->pitch}};
  }
  const Tick spanStart = dotted != nullptr ? intoBar - intoBar % beat : 0;
  const Tick spanLength = dotted != nullptr ? beat : barLength;
  RestPiece chosen{PlainPiece(intoBar - spanStart, spanLength, left, crotchet, smallest), {}};
  if (const auto* kind = RestKindFor(chosen.length, crotchet)) {
    chosen.symbol.emplace(kind->code, kind->pitch);
  }
  return chosen;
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
using Owner = std::pair<const Stave*, const Track*>;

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

// What of the wanted spans the taken ones leave free. Both are walked once, in order.
TickSpans FreeOf(const TickSpans& wanted, const TickSpans& taken) {
  const TickSpans busy = Joined(taken);
  TickSpans open;
  std::size_t first = 0;
  for (const auto& [from, to] : Joined(wanted)) {
    while (first < busy.size() && busy[first].second <= from) ++first;
    Tick at = from;
    for (std::size_t i = first; i < busy.size() && busy[i].first < to; ++i) {
      if (busy[i].first > at) open.emplace_back(at, busy[i].first);
      at = std::max(at, busy[i].second);
    }
    if (at < to) open.emplace_back(at, to);
  }
  return open;
}

// Whether any of the joined spans meets [from, to).
bool Overlaps(const TickSpans& joined, Tick from, Tick to) {
  const auto next = std::ranges::partition_point(
      joined, [from](const auto& span) { return span.second <= from; });
  return next != joined.end() && next->first < to;
}

// Where the notes of each stave and track stand, joined.
std::map<Owner, TickSpans> NoteSpans(const ISong& song) {
  std::map<Owner, TickSpans> spans;
  for (const auto& [key, object] : song.GetNoteList()) {
    const auto* note = dynamic_cast<const Note*>(object.get());
    if (note == nullptr) continue;
    const Tick length = TimeTaken(*note);
    if (length <= 0) continue;
    spans[{note->GetStave().get(), note->GetTrack().get()}].emplace_back(note->GetTick(),
                                                                         note->GetTick() + length);
  }
  for (auto& [owner, owned] : spans) owned = Joined(std::move(owned));
  return spans;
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
  // A rest the user placed keeps its place and length; only one a note now stands over goes.
  const auto notes = NoteSpans(*song);
  const auto underANote = [&](const Ornament& rest) {
    const auto found = notes.find({rest.GetStave().get(), rest.GetTrack().get()});
    const Tick length = RestLength(rest.GetCharCode(), crotchet_).value_or(0);
    return found != notes.end() &&
           Overlaps(found->second, rest.GetTick(), rest.GetTick() + std::max<Tick>(1, length));
  };
  std::vector<std::shared_ptr<Ornament>> rests;
  for (const auto& object : song->GetSelectList().GetObjects()) {
    auto ornament = std::dynamic_pointer_cast<Ornament>(object);
    if (ornament && ornament->IsRest() && underANote(*ornament))
      rests.push_back(std::move(ornament));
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
  std::vector<RestGap> gaps;
  ForEachNoteRun(*song, [this, &song, &gaps](const NoteRun& run) {
    Tick groupTick = 0;
    Tick longest = 0;
    bool started = false;
    for (const auto& note : run) {
      RunningOperation::StopPoint();
      if (started && note->GetTick() > groupTick) {
        const Tick silence = groupTick + longest;
        if (silence < note->GetTick()) {
          gaps.push_back({note->GetTrack(), note->GetStave(), silence, note->GetTick()});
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
    gaps.push_back({first.GetTrack(), first.GetStave(), BarAround(*song, first.GetTick()).first,
                    first.GetTick()});
    if (end > lastBarStart) {
      gaps.push_back({first.GetTrack(), first.GetStave(), end, lastBarStart + lastBarLength});
    }
  });
  gaps.insert(gaps.end(), clearedRests_.begin(), clearedRests_.end());
  clearedRests_.clear();
  FillWhereNothingStands(*song, gaps);
}

std::pair<Tick, Tick> AutoLayout::BarAround(const ISong& song, Tick tick) const {
  const auto& globals = song.GetGlobalsList();
  const Bar bar = bl::TimeSigUtils::BarForTick(globals, tick, crotchet_, numerator_, denominator_);
  return {bl::TimeSigUtils::TickForBar(globals, bar, crotchet_, numerator_, denominator_),
          bl::TimeSigUtils::BarLengthForTick(globals, tick, crotchet_, numerator_, denominator_)};
}

// A stave shared by several tracks holds one voice's rests at a time: a track's rest stands only
// where no note or rest of any track of the stave does, so that none lies over another voice's
// heads and stems or over its rests.
void AutoLayout::FillWhereNothingStands(const ISong& song, const std::vector<RestGap>& gaps) {
  struct Place {
    std::shared_ptr<Track> track;
    std::shared_ptr<Stave> stave;
    TickSpans wanted;
  };
  std::map<Owner, Place> places;
  std::map<const Stave*, TickSpans> taken;
  for (const auto& gap : gaps) {
    if (gap.start >= gap.end) continue;
    Place& place = places[{gap.stave.get(), gap.track.get()}];
    place.track = gap.track;
    place.stave = gap.stave;
    place.wanted.emplace_back(gap.start, gap.end);
    taken.try_emplace(gap.stave.get());
  }
  if (places.empty()) return;
  for (const auto* list : {&song.GetNoteList(), &song.GetExtrasList()}) {
    for (const auto& [key, object] : *list) {
      RunningOperation::StopPoint();
      const auto music = std::dynamic_pointer_cast<MusicObjectImpl>(object);
      if (!music) continue;
      const auto stave = taken.find(music->GetStave().get());
      if (stave == taken.end()) continue;
      Tick length = 0;
      if (const auto* note = dynamic_cast<const Note*>(music.get())) {
        length = TimeTaken(*note);
      } else if (const auto* rest = dynamic_cast<const Ornament*>(music.get());
                 rest && rest->IsRest()) {
        length = RestLength(rest->GetCharCode(), crotchet_).value_or(0);
      }
      if (length > 0) stave->second.emplace_back(music->GetTick(), music->GetTick() + length);
    }
  }
  for (const auto& [owner, place] : places) {
    TickSpans& stave = taken[owner.first];
    for (const auto& [from, to] : FreeOf(place.wanted, stave)) {
      RunningOperation::StopPoint();
      FillGapWithRests(from, to, place.track, place.stave);
      stave.emplace_back(from, to);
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
    const RestPiece chosen = ChooseRestPiece(
        intoBar, barLength,
        bl::TimeSigUtils::CompoundBeatForTick(globals, at, crotchet_, numerator_, denominator_),
        left, crotchet_, unit);
    if (chosen.symbol) {
      const auto [code, pitch] = *chosen.symbol;
      if (const auto rest = ornamentFactory_(track, stave, at, NotePitch{pitch}, code)) {
        useList_.push_back(rest->GetId());
      }
    }
    left -= chosen.length;
    if (left < 1) break;
    at += chosen.length;
  }
}

}  // namespace qv
