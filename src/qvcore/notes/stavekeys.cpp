/*
 * Files the key of each key signature that has a stave under that stave and its tick, then answers
 * by searching the stave's ticks in order.
 */
#include "qvcore/notes/stavekeys.h"

#include <iterator>

#include "qvcore/model/orderedobjectlist.h"
#include "qvcore/model/stave.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/symbols/keysig.h"

namespace qv {

StaveKeys StaveKeys::Of(const OrderedObjectList& keySigs) {
  StaveKeys keys;
  for (const auto& [order, object] : keySigs) {
    const auto* keySig = dynamic_cast<const KeySig*>(object.get());
    if (keySig == nullptr) continue;
    if (const auto stave = keySig->GetStave()) {
      keys.Set(stave.get(), keySig->GetTick(), keySig->GetKeySigDetails().keySigType);
    }
  }
  return keys;
}

void StaveKeys::Set(const Stave* stave, Tick tick, std::int32_t keyIndex) {
  keys_[stave][tick] = keyIndex;
}

std::int32_t StaveKeys::At(const Stave* stave, Tick tick) const {
  const auto found = keys_.find(stave);
  if (found == keys_.end()) return bl::KeySigUtils::kCMajor;
  // upper_bound finds the first change after the tick, so the entry before it is in force: with
  // keys at 0 and 480, tick 480 gets the second and 479 the first.
  const auto after = found->second.upper_bound(tick);
  return after == found->second.begin() ? bl::KeySigUtils::kCMajor : std::prev(after)->second;
}

}  // namespace qv
