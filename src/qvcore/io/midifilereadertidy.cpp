// The song a MIDI file leaves, tidied once every track is read: the first keys given to every
// stave, empty tracks and staves deleted, and staves whose notes lie low on average given a
// bass clef.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/log.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/io/midifilereader.h"
#include "qvcore/io/midifilerules.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/listutils.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/notepitch.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/model/track.h"
#include "qvcore/model/tracklistutils.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"

namespace qv {
namespace {

using midifile::IsPlayable;

// Every object of the song's lists for which `remove` holds leaves the song.
void RemoveObjectsIf(ISong& song, const std::function<bool(const MusicObjectImpl&)>& remove) {
  // Matches are gathered first and detached after the walks, because detaching inside a loop would
  // change the list being iterated. The shared pointers also keep each object alive until its own
  // detach.
  std::vector<std::shared_ptr<IPersistable>> doomed;
  for (OrderedObjectList* list : {&song.GetNoteList(), &song.GetExtrasList(), &song.GetKeySigList(),
                                  &song.GetGlobalsList()}) {
    for (const auto& [key, object] : *list) {
      const auto* music = dynamic_cast<const MusicObjectImpl*>(object.get());
      if (music && remove(*music)) doomed.push_back(object);
    }
  }
  for (const auto& object : song.GetTextList()) {
    if (remove(*object)) doomed.push_back(object);
  }
  for (const auto& object : doomed) song.DetachFromList(object, 1);
}

}  // namespace

// Walks the key signature list once and returns the matches in list order; a song without staves
// gives an empty result. Clefs stand in the same list, as InitialClefs shows, so the cast and the
// type code together pick out the keys.
std::vector<std::shared_ptr<KeySig>> MidiFileReader::FirstStaveKeys() const {
  std::vector<std::shared_ptr<KeySig>> keys;
  const auto& staves = song_->GetStaves();
  if (staves.empty()) return keys;
  for (const auto& [key, object] : song_->GetKeySigList()) {
    auto keySig = std::dynamic_pointer_cast<KeySig>(object);
    if (keySig && keySig->GetObjectType() == static_cast<int>(ObjectType::KeySig) &&
        keySig->GetStave() == staves.front()) {
      keys.push_back(keySig);
    }
  }
  return keys;
}

// Acts only when the first chunk set no key, some stave is known to have brought the first ones,
// and the first stave has no notes. SpreadKeySignatures copies nothing while conductorKeyTicks_ is
// empty, so for the same set of ticks at most one of the two methods adds keys.
void MidiFileReader::GiveSilentConductorTheFirstKeys() {
  const auto& staves = song_->GetStaves();
  if (!conductorKeyTicks_.empty() || !firstKeyStave_ || staves.empty()) return;
  const auto first = staves.front();
  // Only notes count here: a first stave holding nothing but controller events or lyrics is still
  // silent and receives the keys.
  for (const auto& [key, object] : song_->GetNoteList()) {
    const auto* music = dynamic_cast<const MusicObjectImpl*>(object.get());
    if (music && music->GetObjectType() == static_cast<int>(ObjectType::Note) &&
        music->GetStave() == first)
      return;
  }
  // The source keys are collected before any copy is made, since AddToList puts the copies into
  // the very list this loop walks.
  std::vector<std::shared_ptr<KeySig>> keys;
  for (const auto& [key, object] : song_->GetKeySigList()) {
    auto keySig = std::dynamic_pointer_cast<KeySig>(object);
    if (keySig && keySig->GetObjectType() == static_cast<int>(ObjectType::KeySig) &&
        keySig->GetStave() == firstKeyStave_) {
      keys.push_back(std::move(keySig));
    }
  }
  for (const auto& keySig : keys) {
    song_->AddToList(std::make_shared<KeySig>(context_, song_, context_->GetNotifier(),
                                              context_->GetUndoManager(), first, keySig->GetTick(),
                                              keySig->GetKeySigDetails(), 0),
                     kAddReplaceEquivalent);
  }
}

// Copies the first stave's keys to the other staves at the same ticks. With three staves and
// conductor keys at ticks 0 and 1920, four copies are added, and a key already standing at tick 0
// on the second or third stave gives way to its copy.
void MidiFileReader::SpreadKeySignatures() {
  auto& staves = song_->GetStaves();
  if (staves.size() < 2) return;
  const auto first = staves.front();
  // Only the keys the first chunk's events set: a stave's opening C major replaces nothing.
  auto keys = FirstStaveKeys();
  std::erase_if(
      keys, [&](const auto& keySig) { return !conductorKeyTicks_.contains(keySig->GetTick()); });
  // The key signatures standing where a copy goes are replaced (found in one pass, not per copy).
  std::map<std::pair<const Stave*, Tick>, std::shared_ptr<IPersistable>> standing;
  // The first stave is left out because its keys are the source of the copies and must stay in
  // place.
  for (const auto& [key, object] : song_->GetKeySigList()) {
    const auto* keySig = dynamic_cast<const KeySig*>(object.get());
    if (keySig && keySig->GetObjectType() == static_cast<int>(ObjectType::KeySig) &&
        keySig->GetStave() != first) {
      standing[{keySig->GetStave().get(), keySig->GetTick()}] = object;
    }
  }
  const StaveList others(staves.begin() + 1, staves.end());
  for (const auto& stave : others) {
    for (const auto& keySig : keys) {
      if (const auto old = standing.find({stave.get(), keySig->GetTick()}); old != standing.end()) {
        song_->DetachFromList(old->second, 1);
        // The entry is dropped once its object is detached, so a second key at the same tick
        // cannot detach that object again.
        standing.erase(old);
      }
      song_->AddToList(std::make_shared<KeySig>(context_, song_, context_->GetNotifier(),
                                                context_->GetUndoManager(), stave,
                                                keySig->GetTick(), keySig->GetKeySigDetails(), 0),
                       0);
    }
  }
}

// A track is empty when nothing on it sounds and it holds no lyric.
void MidiFileReader::DeleteEmptyTracks() {
  // Playable covers more than notes: a track with a single controller, pitch wheel or system
  // exclusive event is kept. Lyrics are not playable, which is why lyricTracks_ is asked
  // separately below.
  std::unordered_set<const Track*> sounding;
  for (const auto& [key, object] : song_->GetNoteList()) {
    const auto* music = dynamic_cast<const MusicObjectImpl*>(object.get());
    if (music && IsPlayable(music->GetObjectType()) && music->GetTrack())
      sounding.insert(music->GetTrack().get());
  }
  const TrackList empty =
      bl::TrackListUtils::Filter(song_->GetTracks(), [&](const std::shared_ptr<Track>& track) {
        return !sounding.contains(track.get()) && !lyricTracks_.contains(track.get());
      });
  if (empty.empty()) return;
  std::unordered_set<const Track*> doomed;
  for (const auto& track : empty) doomed.insert(track.get());
  // The objects go before the tracks do. In the other order the song's lists would still hold
  // objects of tracks that are no longer in the song.
  RemoveObjectsIf(*song_, [&](const MusicObjectImpl& object) {
    const auto track = object.GetTrack();
    return track && doomed.contains(track.get());
  });
  bl::TrackListUtils::RemoveAll(song_->GetTracks(), empty);
}

// A stave is empty when it holds nothing beyond clefs and key signatures.
void MidiFileReader::DeleteEmptyStaves() {
  // Objects of deleted tracks still mark their stave as used while they are in the lists, so a
  // stave that only empty tracks wrote to is found here only if DeleteEmptyTracks has run before.
  std::unordered_set<const Stave*> used;
  for (const OrderedObjectList* list : {&song_->GetNoteList(), &song_->GetExtrasList()}) {
    for (const auto& [key, object] : *list) {
      const auto* music = dynamic_cast<const MusicObjectImpl*>(object.get());
      if (music && music->GetStave()) used.insert(music->GetStave().get());
    }
  }
  for (const auto& object : song_->GetTextList()) {
    if (object->GetStave()) used.insert(object->GetStave().get());
  }
  const StaveList empty = bl::StaveListUtils::Filter(
      song_->GetStaves(),
      [&](const std::shared_ptr<Stave>& stave) { return !used.contains(stave.get()); });
  if (empty.empty()) return;
  std::unordered_set<const Stave*> doomed;
  for (const auto& stave : empty) doomed.insert(stave.get());
  RemoveObjectsIf(*song_, [&](const MusicObjectImpl& object) {
    const auto stave = object.GetStave();
    return stave && doomed.contains(stave.get());
  });
  // The raw pointers in doomed stay valid during the erase because the list of empty staves above
  // still shares ownership of them.
  std::erase_if(song_->GetStaves(),
                [&](const std::shared_ptr<Stave>& stave) { return doomed.contains(stave.get()); });
}

// The first clef at tick 0 of each stave, found in one walk of the list: a file of many staves
// must not search the list once per stave.
std::map<const Stave*, std::shared_ptr<Clef>> MidiFileReader::InitialClefs() const {
  std::map<const Stave*, std::shared_ptr<Clef>> initialClefs;
  for (const auto& [key, object] : song_->GetKeySigList()) {
    const auto* music = dynamic_cast<const MusicObjectImpl*>(object.get());
    if (!music || !bl::StaveListUtils::IsInitialClef(*music) || !music->GetStave()) continue;
    // try_emplace keeps the first clef met for a stave and ignores later ones at tick 0. The cast
    // may store a null pointer, so users of the map must test the value as well as the key.
    initialClefs.try_emplace(music->GetStave().get(), std::dynamic_pointer_cast<Clef>(object));
  }
  return initialClefs;
}

// Adds up pitch and number of notes per stave in one walk. An entry is created only when a note is
// found, so a count in the result is at least 1 and the average can be taken without a check for
// zero.
MidiFileReader::StaveSteps MidiFileReader::StepsOfStaves() const {
  StaveSteps steps;
  for (const auto& [key, object] : song_->GetNoteList()) {
    const auto* music = dynamic_cast<const MusicObjectImpl*>(object.get());
    if (!music || music->GetObjectType() != static_cast<int>(ObjectType::Note) ||
        !music->GetStave())
      continue;
    NoteSteps& of = steps[music->GetStave().get()];
    of.sum += music->GetPitch();
    ++of.count;
  }
  return steps;
}

// Staves without notes are passed over.
void MidiFileReader::ChangeStavesToBassIfAveBelowMiddleC(const StaveSteps& steps,
                                                         const StaveClefs& clefs) {
  // Two notes, three steps below and one step above middle C, average one step below it, so their
  // stave gets the bass clef. An average of exactly middle C leaves the clef as it is. Only the
  // clef at tick 0 is changed, not clefs later on the stave.
  for (const auto& stave : song_->GetStaves()) {
    const auto found = steps.find(stave.get());
    if (found == steps.end() || found->second.sum / found->second.count >= NotePitch::kMiddleC)
      continue;
    const auto clefAt = clefs.find(stave.get());
    // A stave without an opening clef is logged and passed over, so the remaining staves are still
    // handled.
    if (clefAt == clefs.end()) {
      QV_LOG_ERROR("did not find expected clef for stave {} at tick 0", stave->GetName());
      continue;
    }
    constexpr auto kBass = static_cast<std::int32_t>(ClefType::Bass);
    if (const auto& clef = clefAt->second; clef && clef->GetClefType() != kBass) {
      clef->SetClefType(kBass);
    }
  }
}

}  // namespace qv
