#include "qvcore/io/midiimportaccidentals.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "common/log.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/keysig.h"

namespace qv {
namespace {

// The written accidental for an alteration of -2..+2 semitones from the natural step.
constexpr std::array<AccidentalCode, 5> kByAlteration{accidental::kDoubleFlat, accidental::kFlat,
                                                      accidental::kNatural, accidental::kSharp,
                                                      accidental::kDoubleSharp};

// The key signatures of each stave; of two at one tick, the later in list order.
KeysInForceByStave KeysByStave(const ISong& song) {
  KeysInForceByStave keys;
  for (const auto& [order, object] : song.GetKeySigList()) {
    const auto* keySig = dynamic_cast<const KeySig*>(object.get());
    if (keySig && keySig->GetStave()) {
      keys[keySig->GetStave().get()][keySig->GetTick()] = keySig->GetKeySigDetails().keySigType;
    }
  }
  return keys;
}

struct Struck {
  Note* note = nullptr;
  std::pair<const Stave*, std::int32_t> onStave;
  std::pair<const Track*, std::int32_t> onTrack;
  Bar bar = 0;
  std::int32_t written = accidental::kNatural;  // the accidental that sounds it without the key
  bool keySounds = false;                       // the key signature alone sounds it
  bool ownAccidental = false;
};

class Settler {
 public:
  Settler(IQVContext& context, ISong& song, const OrderedObjectList& timeSigs)
      : context_(context),
        timeSigs_(timeSigs),
        keys_(KeysByStave(song)),
        meter_(bl::TimeSigUtils::DefaultMeter(&context)) {}

  void Add(Note& note, std::int32_t key) {
    if (!struck_.empty() && note.GetTick() != tick_) Flush();
    tick_ = note.GetTick();
    const auto track = note.GetTrack();
    const auto stave = note.GetStave();
    const std::int32_t keyIndex = KeyInForce(keys_, stave.get(), tick_);
    const std::int32_t target = key - (track ? track->GetPitchOffset() : 0);
    const std::int32_t step = note.GetPitch();
    const std::int32_t alteration =
        target - PitchUtils::MidiPitchForNotePitch(keyIndex, NotePitch{step, accidental::kNatural});
    if (alteration < -2 || alteration > 2) {
      QV_LOG_ERROR("imported key {} is {} semitones from its step {}", key, alteration, step);
      return;
    }
    Struck item{&note,
                {stave.get(), step},
                {track.get(), step},
                bl::TimeSigUtils::BarForTick(timeSigs_, tick_, context_.GetCrotchetDuration(),
                                             meter_.numerator, meter_.denominator)};
    item.written = kByAlteration[static_cast<std::size_t>(alteration + 2)];
    item.keySounds = PitchUtils::MidiPitchForNotePitch(
                         keyIndex, NotePitch{step, accidental::kFromKey}) == target;
    struck_.push_back(item);
  }

  // Settles the notes of the last tick and writes every changed accidental.
  void Finish() {
    Flush();
    for (const auto& [note, code] : changes_) note->SetPitchAndAccidental({note->GetPitch(), code});
  }

 private:
  // Whether an accidental written earlier in the note's bar could reach it under one rule.
  template <typename Table, typename Key>
  [[nodiscard]] static bool Reached(const Table& table, const Key& key, const Struck& item) {
    const auto held = table.find(key);
    return held != table.end() && held->second == item.bar;
  }

  // Notes struck together: a step that any of them writes an accidental on is written out on
  // all of them, so their order at the tick cannot matter.
  void Flush() {
    for (auto& item : struck_) {
      item.ownAccidental = !item.keySounds || Reached(stave_, item.onStave, item) ||
                           Reached(track_, item.onTrack, item);
    }
    std::set<std::pair<const Stave*, std::int32_t>> staves;
    std::set<std::pair<const Track*, std::int32_t>> tracks;
    for (bool grown = true; grown;) {
      grown = false;
      for (auto& item : struck_) {
        if (item.ownAccidental) {
          grown = staves.insert(item.onStave).second || grown;
          grown = tracks.insert(item.onTrack).second || grown;
        } else if (staves.contains(item.onStave) || tracks.contains(item.onTrack)) {
          item.ownAccidental = true;
          grown = true;
        }
      }
    }
    for (const auto& item : struck_) {
      const std::int32_t code = item.ownAccidental ? item.written : accidental::kFromKey;
      if (code != item.note->GetAccidental()) changes_.emplace_back(item.note, code);
      if (!item.ownAccidental) continue;
      stave_[item.onStave] = item.bar;
      track_[item.onTrack] = item.bar;
    }
    struck_.clear();
  }

  IQVContext& context_;
  const OrderedObjectList& timeSigs_;
  KeysInForceByStave keys_;
  bl::TimeSigUtils::Meter meter_;
  Tick tick_ = 0;
  std::vector<Struck> struck_;
  // The last bar in which each step was written with an accidental, per stave and per track.
  std::map<std::pair<const Stave*, std::int32_t>, Bar> stave_;
  std::map<std::pair<const Track*, std::int32_t>, Bar> track_;
  std::vector<std::pair<Note*, std::int32_t>> changes_;
};

// Finds the imported key of a listed note. The notes of one import take their ids one after
// another, so a table over the ids finds each key in one look, where a search of a large song
// would miss the cache at every step; keys whose ids are shared or far apart are sorted by
// note and searched.
class ImportedKeyLookup {
 public:
  explicit ImportedKeyLookup(std::vector<ImportedKey> keys) : keys_(std::move(keys)) {
    if (!IndexById()) {
      std::sort(keys_.begin(), keys_.end(),
                [](const ImportedKey& a, const ImportedKey& b) { return a.note < b.note; });
    }
  }

  // The key of this very note; null when the file gave it none.
  [[nodiscard]] const ImportedKey* Find(const Note& note) const {
    if (!byId_.empty()) {
      const ObjectId offset = note.GetId() - firstId_;
      if (note.GetId() < firstId_ || offset >= byId_.size() || byId_[offset] == 0) return nullptr;
      const ImportedKey& found = keys_[byId_[offset] - 1];
      return found.note == &note ? &found : nullptr;
    }
    const auto found =
        std::lower_bound(keys_.begin(), keys_.end(), &note,
                         [](const ImportedKey& entry, const Note* n) { return entry.note < n; });
    return found != keys_.end() && found->note == &note ? &*found : nullptr;
  }

 private:
  // At most this many table places a key, so the table costs less than the keys.
  static constexpr std::size_t kMostPlacesPerKey = 4;

  // Whether the keys' ids are distinct and close enough together for a table.
  bool IndexById() {
    if (keys_.empty() || keys_.size() >= std::numeric_limits<std::uint32_t>::max()) return false;
    // The notes were allocated one after another: read in their order, the ids cost little.
    ObjectId lowest = std::numeric_limits<ObjectId>::max();
    ObjectId highest = kNoObjectId;
    for (const ImportedKey& entry : keys_) {
      lowest = std::min(lowest, entry.note->GetId());
      highest = std::max(highest, entry.note->GetId());
    }
    if (lowest == kNoObjectId || highest - lowest >= keys_.size() * kMostPlacesPerKey) return false;
    firstId_ = lowest;
    byId_.assign(highest - firstId_ + 1, 0);
    for (std::size_t index = 0; index < keys_.size(); ++index) {
      std::uint32_t& place = byId_[keys_[index].note->GetId() - firstId_];
      if (place != 0) {
        byId_.clear();
        return false;
      }
      place = static_cast<std::uint32_t>(index + 1);
    }
    return true;
  }

  std::vector<ImportedKey> keys_;
  // By id less the first id: the key's place in keys_ plus one, 0 for none. Empty when keys_
  // is sorted by note instead.
  std::vector<std::uint32_t> byId_;
  ObjectId firstId_ = kNoObjectId;
};

}  // namespace

std::int32_t KeyInForce(const KeysInForceByStave& keys, const Stave* stave, Tick tick) {
  const auto found = keys.find(stave);
  if (found == keys.end()) return bl::KeySigUtils::kCMajor;
  const auto after = found->second.upper_bound(tick);
  return after == found->second.begin() ? bl::KeySigUtils::kCMajor : std::prev(after)->second;
}

void SettleImportedAccidentals(IQVContext& context, ISong& song, const OrderedObjectList& timeSigs,
                               std::vector<ImportedKey> keys) {
  const ImportedKeyLookup lookup(std::move(keys));
  Settler settler(context, song, timeSigs);
  for (const auto& [order, object] : song.GetNoteList()) {
    auto* note = dynamic_cast<Note*>(object.get());
    if (!note) continue;
    if (const ImportedKey* found = lookup.Find(*note)) settler.Add(*note, found->key);
  }
  settler.Finish();
}

}  // namespace qv
