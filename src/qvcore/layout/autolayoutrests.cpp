// Auto layout: old rests out, new rests into the silences between selected notes.
#include <algorithm>
#include <array>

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

}  // namespace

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
  for (const auto& rest : rests) song->DetachFromList(rest, 1);
}

void AutoLayout::AddRests() {
  const auto song = LockSong("AddRests");
  if (!song) return;
  ForEachNoteRun(*song, [this](const NoteRun& run) {
    Tick groupTick = 0;
    Tick longest = 0;
    bool started = false;
    for (const auto& note : run) {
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
  });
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
