// The song a MIDI file leaves, tidied once every track is read: the first keys given to every
// stave, empty tracks and staves deleted, staves whose notes lie low on average given a bass
// clef, and staves given the room their notes need above and below them.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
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
#include "qvcore/notes/stavemiddlec.h"
#include "qvcore/records/layoutargs.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/lyric.h"

namespace qv {
namespace {

using midifile::IsPlayable;

// Steps of a stave's outer lines, the middle line being 35.
constexpr int kTopLineStep = 39;
constexpr int kBottomLineStep = 31;

// The gaps between an outer line and the far edge of a head `steps` beyond it, half a gap
// each step and half a gap for the head, rounded up.
int HeadRoomBeyondLine(int steps) { return steps < 0 ? 0 : (steps + 2) / 2; }

// Every object of the song's lists for which `remove` holds leaves the song.
void RemoveObjectsIf(ISong& song, const std::function<bool(const MusicObjectImpl&)>& remove) {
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

void MidiFileReader::GiveSilentConductorTheFirstKeys() {
  const auto& staves = song_->GetStaves();
  if (!conductorKeyTicks_.empty() || !firstKeyStave_ || staves.empty()) return;
  const auto first = staves.front();
  for (const auto& [key, object] : song_->GetNoteList()) {
    const auto* music = dynamic_cast<const MusicObjectImpl*>(object.get());
    if (music && music->GetObjectType() == static_cast<int>(ObjectType::Note) &&
        music->GetStave() == first)
      return;
  }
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
  RemoveObjectsIf(*song_, [&](const MusicObjectImpl& object) {
    const auto track = object.GetTrack();
    return track && doomed.contains(track.get());
  });
  bl::TrackListUtils::RemoveAll(song_->GetTracks(), empty);
}

// A stave is empty when it holds nothing beyond clefs and key signatures.
void MidiFileReader::DeleteEmptyStaves() {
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
    initialClefs.try_emplace(music->GetStave().get(), std::dynamic_pointer_cast<Clef>(object));
  }
  return initialClefs;
}

MidiFileReader::StaveSteps MidiFileReader::StepsOfStaves() const {
  StaveSteps steps;
  for (const auto& [key, object] : song_->GetNoteList()) {
    const auto* music = dynamic_cast<const MusicObjectImpl*>(object.get());
    if (!music || music->GetObjectType() != static_cast<int>(ObjectType::Note) ||
        !music->GetStave())
      continue;
    const int pitch = music->GetPitch();
    const auto [at, fresh] =
        steps.try_emplace(music->GetStave().get(), NoteSteps{0, 0, pitch, pitch});
    NoteSteps& of = at->second;
    of.sum += pitch;
    ++of.count;
    of.low = std::min(of.low, pitch);
    of.high = std::max(of.high, pitch);
  }
  return steps;
}

// Staves without notes are passed over.
void MidiFileReader::ChangeStavesToBassIfAveBelowMiddleC(const StaveSteps& steps,
                                                         const StaveClefs& clefs) {
  for (const auto& stave : song_->GetStaves()) {
    const auto found = steps.find(stave.get());
    if (found == steps.end() || found->second.sum / found->second.count >= NotePitch::kMiddleC)
      continue;
    const auto clefAt = clefs.find(stave.get());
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

void MidiFileReader::GiveStavesTheRoomOfTheirNotes(const StaveSteps& steps,
                                                   const StaveClefs& clefs) {
  for (const auto& stave : song_->GetStaves()) {
    const auto found = steps.find(stave.get());
    const auto clefAt = clefs.find(stave.get());
    if (found == steps.end() || clefAt == clefs.end() || !clefAt->second) continue;
    const int offset = MidCOffsetOn(*stave, clefAt->second->GetClefType(), 0);
    const int above = HeadRoomBeyondLine(found->second.high - offset - kTopLineStep);
    const int below = HeadRoomBeyondLine(kBottomLineStep - (found->second.low - offset));
    if (above > stave->GetSpaceAbove()) stave->SetSpaceAbove(above);
    if (below > stave->GetSpaceBelow()) stave->SetSpaceBelow(below);
  }
}

}  // namespace qv

namespace qv {
namespace {

// The lines of words below a stave's middle line: the highest and lowest display pitch, and the
// height of their text in page units.
struct WordLines {
  int high = std::numeric_limits<int>::min();
  int low = std::numeric_limits<int>::max();
  int textHeight = 0;
};

std::map<const Stave*, WordLines> WordLinesOf(const ISong& song) {
  constexpr int kMiddleLine = 35;
  std::map<const Stave*, WordLines> lines;
  for (const auto& [key, object] : song.GetNoteList()) {
    if (object->GetObjectClass() != static_cast<int>(ObjectClass::Lyric)) continue;
    const auto* lyric = dynamic_cast<const Lyric*>(object.get());
    if (lyric == nullptr || !lyric->GetStave() || lyric->GetPitch() >= kMiddleLine) continue;
    WordLines& of = lines[lyric->GetStave().get()];
    of.high = std::max(of.high, lyric->GetPitch());
    of.low = std::min(of.low, lyric->GetPitch());
    if (of.textHeight == 0) {
      const auto extent = lyric->GetTextExtent();
      of.textHeight = extent.bottom - extent.top;
    }
  }
  return lines;
}

}  // namespace

// Counted in half gaps below the bottom line: the ink of the lowest note (head, and the tie or
// ledger line under it), the words below it, and the reach of the next stave's heads and stems
// above its top line beyond its own space.
void MidiFileReader::GiveWordsTheirRoom(const StaveSteps& steps, const StaveClefs& clefs) {
  const auto words = WordLinesOf(*song_);
  if (words.empty()) return;
  // A stem of a chord, with the flags of a demisemiquaver, beyond an outer line: an up stem starts
  // on the middle line at most, a down stem at least.
  constexpr int kStemReach = 35 + 15 - kTopLineStep;
  auto displaySteps = [&](const Stave* stave) -> std::optional<NoteSteps> {
    const auto found = steps.find(stave);
    const auto clefAt = clefs.find(stave);
    if (found == steps.end() || clefAt == clefs.end() || !clefAt->second) return std::nullopt;
    const int offset = MidCOffsetOn(*stave, clefAt->second->GetClefType(), 0);
    NoteSteps shown = found->second;
    shown.low -= offset;
    shown.high -= offset;
    return shown;
  };
  const auto& staves = song_->GetStaves();
  // The text's height in gaps at the size a song of a few staves opens at.
  const int gap = records::kDefaultLineGap;
  for (std::size_t i = 0; i < staves.size(); ++i) {
    const auto line = words.find(staves[i].get());
    if (line == words.end()) continue;
    const auto own = displaySteps(staves[i].get());
    const int ink = own ? std::max(kBottomLineStep - own->low + 3, kStemReach) : 0;
    const int textHalfGaps = (2 * line->second.textHeight + gap - 1) / gap;
    const int fixedTop = kBottomLineStep - line->second.high - textHalfGaps;
    const int top = std::max(fixedTop, ink + 1);
    int bottom = top + (line->second.high - line->second.low) + textHalfGaps + 1;
    if (i + 1 < staves.size()) {
      if (const auto next = displaySteps(staves[i + 1].get())) {
        const int reach = std::max(next->high - kTopLineStep + 3, kStemReach);
        bottom += std::max(0, reach - 2 * staves[i + 1]->GetSpaceAbove());
      }
    }
    const int below = (bottom + 1) / 2;
    if (below > staves[i]->GetSpaceBelow()) staves[i]->SetSpaceBelow(below);
  }
}

}  // namespace qv
