/*
 * Walks the song's note list forward with one iterator and turns each shown note, rest and
 * syllable into pieces, buffered in list order. A caller takes a place from Start and asks At for
 * that place and later ones; At reads on through ReadNext when the buffer does not reach far
 * enough. Places keep counting through drops and restarts, so dropped_ is the offset between a
 * place and its index in pieces_. Notes first pass through the chords gathered for their tick,
 * since their ink depends on the chord they stand in.
 */
#include "qvcore/layout/objectroom.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/workcounts.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/listutils.h"
#include "qvcore/model/stave.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/tickchords.h"
#include "qvcore/symbols/lyric.h"
#include "qvcore/symbols/ornament.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv {

ObjectRoom::ObjectRoom(const std::shared_ptr<const ISong>& song, graphics::OutputDeviceType device,
                       int gap)
    : song_(song), list_(song->GetNoteList()), device_(device), gap_(gap), next_(list_.end()) {}

bool ObjectRoom::Of(const std::shared_ptr<const ISong>& song, graphics::OutputDeviceType device,
                    int gap) const {
  // With neither pointer ordered before the other, both share one control block, so the song is
  // recognised without locking it. The expired test comes first, so pieces of a song that is gone
  // match nothing.
  const bool sameSong = !song_.expired() && !song_.owner_before(song) && !song.owner_before(song_);
  return sameSong && device == device_ && gap == gap_;
}

void ObjectRoom::Restart(OrderKey key) {
  // Cleared pieces count as dropped, so a place handed out earlier does not come to mean another
  // piece: with 10 dropped and 5 kept, the next piece read gets place 15.
  dropped_ += pieces_.size();
  pieces_.clear();
  next_ = list_.lower_bound(key);
  started_ = true;
}

std::size_t ObjectRoom::Start(Tick start) {
  // The walk starts at the first object filed at or after this key.
  const OrderKey key = MakeOrderKey(start, -300);
  // The binary search needs pieces_ sorted by key, which holds because ReadNext appends in list
  // order.
  const auto first = std::ranges::lower_bound(pieces_, key, {}, &Piece::key);
  // A buffer that begins after the key may lack objects already let go, so it cannot serve this
  // start. One that ends before the key is given up too, and the list search jumps there instead
  // of reading everything between.
  const bool kept = started_ && !pieces_.empty() && pieces_.front().key <= key;
  if (!kept || first == pieces_.end()) {
    Restart(key);
    return dropped_;
  }
  // With 10 dropped and the start found at index 4, four pieces go and the place returned is 14.
  const auto letGo = static_cast<std::size_t>(first - pieces_.begin());
  pieces_.erase(pieces_.begin(), first);
  dropped_ += letGo;
  return dropped_;
}

// The result points into pieces_, so a later call of At or Start can invalidate it.
const ObjectRoom::Piece* ObjectRoom::At(std::size_t place) {
  // The subtraction is unsigned: a place below dropped_ would wrap to a huge index, hence the rule
  // that places start at the last start's.
  const std::size_t index = place - dropped_;
  while (index >= pieces_.size() && next_ != list_.end()) ReadNext();
  return index < pieces_.size() ? &pieces_[index] : nullptr;
}

std::shared_ptr<const Stave> ObjectRoom::ShownStave(const MusicObjectImpl& object) const {
  auto stave = object.GetStave();
  return stave && stave->IsShownOn(device_) ? stave : nullptr;
}

void ObjectRoom::ReadNext() {
  // The iterator moves on before any return below, so objects without room are passed as well and
  // the loop in At ends.
  const auto current = next_++;
  const OrderKey key = current->first;
  const IPersistable& element = *current->second;
  // The class code turns away the many objects that take no room without a cast, and a cast
  // from the music object finds an object's own type without a search of its bases.
  const int objectClass = element.GetObjectClass();
  const MusicObjectImpl* object = element.AsMusicObject();
  if (object == nullptr) return;
  if (objectClass == static_cast<int>(ObjectClass::Note)) {
    const Note* note = Note::Of(object);
    if (note == nullptr) return;
    if (const auto stave = ShownStave(*note)) AddNote(current, *note, *stave);
  } else if (objectClass == static_cast<int>(ObjectClass::Ornament)) {
    const auto* rest = dynamic_cast<const Ornament*>(object);
    if (rest == nullptr || !rest->IsRest() || !rest->IsVisible()) return;
    if (const auto stave = ShownStave(*rest)) AddRest(key, *rest, *stave);
  } else if (objectClass == static_cast<int>(ObjectClass::Lyric)) {
    const auto* lyric = dynamic_cast<const Lyric*>(object);
    if (lyric == nullptr || !lyric->IsVisible()) return;
    if (const auto stave = ShownStave(*lyric)) AddSyllable(key, *lyric, *stave);
  }
}

void ObjectRoom::AddNote(OrderedObjectList::const_iterator element, const Note& note,
                         const Stave& stave) {
  CountWork(Work::InkGathered);
  const OrderKey key = element->first;
  const int adjust = note.GetXAdjust();
  const int step = note.GetPitch();
  const TickRoom::Line line{stave.GetStaveNumber(), 0};
  boxes_.clear();
  note.AppendInkBoxes(ChordOf(note, stave, element), boxes_);
  for (const Note::InkBox& box : boxes_) {
    // Box steps are relative to the note's own: pitch 30 with a box from -1 to 1 fills steps 29 to
    // 31. All boxes of a note share its key, so Start cannot cut between them.
    pieces_.push_back({key,
                       note.GetTick(),
                       false,
                       line,
                       {step + box.low, step + box.high},
                       box.left + adjust,
                       box.right + adjust});
  }
}

const ChordNotes& ObjectRoom::ChordOf(const Note& note, const Stave& stave,
                                      OrderedObjectList::const_iterator element) {
  static const ChordNotes kNone;
  if (chordsTick_ != note.GetTick() && !GatherChords(note.GetTick(), element)) return kNone;
  return ChordOn(&stave);
}

bool ObjectRoom::GatherChords(Tick tick, OrderedObjectList::const_iterator element) {
  // The lock is tried before anything is cleared, so a failure leaves the chords and chordsTick_
  // in agreement.
  const auto song = song_.lock();
  if (!song) return false;
  for (auto& [stave, chord] : std::span(chords_).first(chordsUsed_)) chord.Clear();
  chordsUsed_ = 0;
  // The written value of a length depends on the crotchet, so values found under another one are
  // discarded.
  if (song->GetCrotchetDuration() != valuesCrotchet_) {
    values_.clear();
    valuesCrotchet_ = song->GetCrotchetDuration();
  }
  TickChords::ForEachFrom(list_, TickStart(tick, element), tick, [this](const Note& note) {
    ChordOn(note.GetStave().get()).Add(note, WrittenValue(note));
  });
  chordsTick_ = tick;
  return true;
}

OrderedObjectList::const_iterator ObjectRoom::TickStart(
    Tick tick, OrderedObjectList::const_iterator element) const {
  const OrderKey first = FirstOrderKeyAt(tick);
  // An element filed outside the tick's keys is no place to step back from, so the list is
  // searched instead.
  if (element->first < first || element->first >= FirstOrderKeyAt(tick + 1)) {
    return list_.lower_bound(first);
  }
  // Back past the elements filed under the tick before it, once for the tick.
  while (element != list_.begin() && std::prev(element)->first >= first) --element;
  return element;
}

DottedNoteType ObjectRoom::WrittenValue(const Note& note) {
  const bool doubleDots = note.AllowsDoubleDots();
  // The lowest bit holds the double-dot flag: a duration of 96 gives 192 without and 193 with
  // double dots, so the two cases are kept apart.
  const auto key = (static_cast<std::int64_t>(note.GetDuration()) << 1) | (doubleDots ? 1 : 0);
  const auto [found, added] = values_.try_emplace(key);
  if (added) found->second = ChordNotes::ValueOf(note);
  return found->second;
}

ChordNotes& ObjectRoom::ChordOn(const Stave* stave) {
  // Slots past chordsUsed_ still hold the stave of an earlier tick and must stay out of the
  // search.
  const auto used = std::span(chords_).first(chordsUsed_);
  const auto found = std::ranges::find(used, stave, &decltype(chords_)::value_type::first);
  if (found != used.end()) return found->second;
  // Growing the vector can move the chords, so a reference from an earlier call must not be held
  // across this one.
  if (chordsUsed_ == chords_.size()) chords_.emplace_back();
  auto& [chordStave, chord] = chords_[chordsUsed_++];
  chordStave = stave;
  return chord;
}

// A rest keeps clear of the heads, stems and rests on every step its glyph might reach, its
// height either side of its own step.
void ObjectRoom::AddRest(OrderKey key, const Ornament& rest, const Stave& stave) {
  const SymbolIndex symbol = rest.GetCharCode();
  // The size is cached by symbol alone, which is enough because gap_ stays the same for the life
  // of the object.
  auto glyph = restGlyphs_.find(symbol);
  if (glyph == restGlyphs_.end()) {
    const auto fonts = symboldrawing::MusicFonts(*rest.GetContext(), gap_);
    glyph = restGlyphs_.emplace(symbol, symboldrawing::MeasureSymbol(symbol, fonts)).first;
  }
  const geom::Size<int> size = glyph->second;
  const int left = Ornament::GlyphOffset(symbol, size).x + rest.GetXAdjust();
  // The height is rounded up to whole gaps, at two steps a gap, plus one step: height 25 at gap 10
  // gives 3 gaps and a reach of 7, so pitch 30 blocks steps 23 to 37.
  const int reach = 2 * ((size.height + gap_ - 1) / gap_) + 1;
  const int step = rest.GetPitch();
  pieces_.push_back({key,
                     rest.GetTick(),
                     false,
                     {stave.GetStaveNumber(), 0},
                     {step - reach, step + reach},
                     left,
                     left + size.width});
}

void ObjectRoom::AddSyllable(OrderKey key, const Lyric& lyric, const Stave& stave) {
  const auto extent = lyric.GetTextExtent();
  // The pitch serves as the line of the words here, and the fixed steps put all syllables of one
  // line at the same height, leaving left and right to tell them apart.
  pieces_.push_back({key,
                     lyric.GetTick(),
                     true,
                     {stave.GetStaveNumber(), lyric.GetPitch()},
                     {0, 1},
                     extent.left,
                     extent.right});
}

}  // namespace qv
