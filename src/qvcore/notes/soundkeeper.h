#pragma once
// What the notes of a song sound, kept across one operation: measured when the operation
// opens, kept when it closes in the bars of the staves it touched (a bar where a note was
// added, removed, moved or re-spelt, before and after, and a stave's bars whose key a key
// signature changed). There a note whose pitch the operation left as it was keeps the key it
// sounded when the operation opened; a note the operation added or re-pitched sounds what the
// operation said (SoundAs), else what it reads.
// Each note kept that would read otherwise gets a shown accidental of its own.
//
//   keeper.Open(song);            // when the operation opens
//   keeper.SoundAs(id, 66);       // a pasted, recorded or scaled note
//   keeper.Keep(song, recorded);  // once or more while it is open
//
// Window thread only.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "qvcore/foundation/types.h"
#include "qvcore/model/notepitch.h"
#include "qvcore/notes/soundingkeys.h"

namespace qv {

class ISong;
class Stave;

class SoundKeeper {
 public:
  // Measures every note of the song; an operation open before is forgotten.
  void Open(const ISong& song, std::uint64_t recorded);
  // Forgets the open operation.
  void Close();
  [[nodiscard]] bool IsOpen() const { return before_.has_value(); }

  // The key (track offset included) a note the open operation adds or re-pitches sounds.
  void SoundAs(ObjectId id, std::int32_t key);

  // The key of the stave (by id) changes from `from` up to `until` (a key signature placed,
  // moved, given another key or removed): the bars its notes there stand in count as touched.
  void KeyChanges(ObjectId stave, Tick from, Tick until);

  // Keeps what the notes of the touched bars sounded when the operation opened; nothing when
  // no operation is open or nothing was recorded since the last call (`recorded` counts the
  // undo entries). Answers how many notes were given an accidental.
  int Keep(const ISong& song, std::uint64_t recorded);

 private:
  // Where a note stands and how it is written.
  struct Place {
    const Stave* stave = nullptr;
    Tick tick = 0;
    NotePitch pitch;
    bool shown = false;
    bool operator==(const Place&) const = default;
  };
  using Places = std::unordered_map<ObjectId, Place>;

  [[nodiscard]] static Places PlacesOf(const ISong& song);
  [[nodiscard]] SoundingKeys::Keys KeysToKeep(const SoundingKeys& after, const Places& now) const;

  // A stave's ticks from `from` up to `until` whose key changed.
  struct KeyChange {
    ObjectId stave = 0;
    Tick from = 0;
    Tick until = 0;
  };

  std::optional<Places> before_;
  std::vector<KeyChange> keyChanges_;
  SoundingKeys::Keys heard_;
  SoundingKeys::Keys declared_;
  std::uint64_t recorded_ = 0;
};

}  // namespace qv
