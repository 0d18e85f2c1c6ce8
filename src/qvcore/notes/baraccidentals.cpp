/*
 * Keeps one entry per stave and step, overwritten by the first accidental of another bar, so the
 * map grows with the steps used, not with the song.
 */
#include "qvcore/notes/baraccidentals.h"

namespace qv {

AccidentalCode BarAccidentals::Read(const Stave* stave, std::int32_t step, Bar bar, Tick tick,
                                    AccidentalCode own) const {
  if (own != accidental::kFromKey) return own;
  const auto found = held_.find({stave, step});
  if (found == held_.end() || found->second.bar != bar) return accidental::kFromKey;
  return found->second.tick < tick ? found->second.code : found->second.before;
}

void BarAccidentals::Hold(const Stave* stave, std::int32_t step, Bar bar, Tick tick,
                          AccidentalCode code) {
  if (code == accidental::kFromKey) return;
  const auto [found, added] = held_.try_emplace({stave, step}, Held{bar, tick, code});
  Held& held = found->second;
  if (added) return;
  if (held.bar != bar) {
    held = {bar, tick, code};
  } else if (held.tick != tick) {
    // The code held so far becomes the earlier one: after a sharp at tick 0 and a natural at 240,
    // a note at 240 reads the sharp, a later one the natural.
    held = {bar, tick, code, held.code};
  } else {
    held.code = code;
  }
}

}  // namespace qv
