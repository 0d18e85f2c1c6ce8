/*
 * Picks the tick at which an overwide bar is split between two systems. Offer collects the
 * candidate places in tick order; Choose then has Crossed mark, by index into places_, which of
 * them cut a beam or tuplet and which strand a single beamed note. Choose takes the last place of
 * the best grade available. Tuplets count only as crossings, so the second grade may still cut
 * one.
 */
#include "qvcore/layout/widebarbreak.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

#include "qvcore/model/ibeam.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/itie.h"
#include "qvcore/model/listutils.h"
#include "qvcore/model/stave.h"
#include "qvcore/notes/note.h"

namespace qv {
namespace {

// The tick of the note before it in its tuplet; empty without one.
std::optional<Tick> TupletBefore(const Note& note) {
  const auto link = note.GetTripletLeft();
  const auto before = link ? link->GetTieFrom() : nullptr;
  return before ? std::optional<Tick>{before->GetTick()} : std::nullopt;
}

}  // namespace

void WideBarBreak::Cross(std::vector<bool>& crossed, Tick low, Tick high) const {
  // Both bounds skip equal ticks: with places at 0, 480 and 960, low 0 and high 960 mark 480 and
  // 960. A break at low itself leaves the whole group after it. If high is below low, begin is not
  // before end and nothing is marked.
  const auto begin = std::ranges::upper_bound(places_, low, {}, &Place::tick);
  const auto end = std::ranges::upper_bound(places_, high, {}, &Place::tick);
  for (auto place = begin; place < end; ++place) {
    crossed[static_cast<std::size_t>(place - places_.begin())] = true;
  }
}

WideBarBreak::Crossings WideBarBreak::Crossed(const ISong& song, graphics::OutputDeviceType device,
                                              Tick from, Tick to) const {
  Crossings crossings{std::vector<bool>(places_.size(), false),
                      std::vector<bool>(places_.size(), false)};
  // Sets of ticks, so the notes of a chord on one beam count once.
  std::map<const IBeam*, std::set<Tick>> beamed;
  const OrderedObjectList& notes = song.GetNoteList();
  const auto end = notes.lower_bound(FirstOrderKeyAt(to));
  for (auto it = notes.lower_bound(FirstOrderKeyAt(from)); it != end; ++it) {
    if (it->second->GetObjectClass() != static_cast<int>(ObjectClass::Note)) continue;
    const auto* note = dynamic_cast<const Note*>(it->second.get());
    const auto stave = note ? note->GetStave() : nullptr;
    if (!stave || !stave->IsShownOn(device)) continue;
    const Tick tick = note->GetTick();
    if (const auto beam = note->GetBeam()) {
      // A beam that comes from an earlier system crosses every place before its notes here.
      const auto first = beam->GetFirstNote();
      auto& ticks = beamed[beam.get()];
      ticks.insert(tick);
      if (first) ticks.insert(first->GetTick());
    }
    // Each note marks only the stretch from its neighbour; together these links cover the tuplet.
    if (const auto before = TupletBefore(*note)) Cross(crossings.crossed, *before, tick);
  }
  for (const auto& [beam, ticks] : beamed) {
    if (ticks.size() < 2) continue;
    Cross(crossings.crossed, *ticks.begin(), *ticks.rbegin());
    // A break at the second tick or at the last leaves one note of the beam alone.
    Cross(crossings.strands, *ticks.begin(), *std::next(ticks.begin()));
    // For beam ticks 0, 240, 480 and 720 the strands are 240 and 720, which leaves 480 as a break
    // with two notes on either side.
    Cross(crossings.strands, *std::prev(ticks.end(), 2), *ticks.rbegin());
  }
  return crossings;
}

std::optional<WideBarBreak::Place> WideBarBreak::Choose(const ISong& song,
                                                        graphics::OutputDeviceType device,
                                                        Tick from, Tick to, int leftX,
                                                        int rightLimit) const {
  const Crossings crossings = Crossed(song, device, from, to);
  // With leftX 100 and rightLimit 900, an uncrossed place must stand at 500 or beyond, so that a
  // clean break does not leave the line mostly empty.
  const int half = leftX + (rightLimit - leftX) / 2;
  std::optional<std::size_t> latest;
  std::optional<std::size_t> unstranding;
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < places_.size(); ++i) {
    const Place& place = places_[i];
    if (place.x > rightLimit) continue;
    latest = i;
    if (!crossings.strands[i]) unstranding = i;
    if (place.x >= half && !crossings.crossed[i]) best = i;
  }
  const auto chosen = best ? best : unstranding ? unstranding : latest;
  if (!chosen) return std::nullopt;
  return places_[*chosen];
}

}  // namespace qv
