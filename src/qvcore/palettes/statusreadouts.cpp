/*
 * Builds the status texts for one cursor location from the song, the control flags and the drum
 * list. The pitch takes the longest path: the stave is checked against the current song, the clef
 * at the tick turns the display pitch into a note step, and the keys and accidentals there give
 * the sounding MIDI key. StatusTextsAt gathers the results and keeps no state between calls.
 */
#include "qvcore/palettes/statusreadouts.h"

#include <fmt/format.h>

#include <algorithm>

#include "common/log.h"
#include "qvcore/foundation/constants.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/formatters.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/notes/clefkeyindex.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/notes/soundingkeys.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"

namespace qv {

namespace {

constexpr int kThroughClef = 0;
constexpr int kLetters = 7;

}  // namespace

std::string StatusBeatText(const IQVContext& context, Tick tick) {
  if (!context.GetControlFlags().showBarBeatTick) return fmt::format("{}", tick);
  const auto song = context.GetSong();
  const auto meter = bl::TimeSigUtils::DefaultMeter(&context);
  return FormatBarBeatTick("{}", bl::TimeSigUtils::BarBeatTickForTick(
                                     song->GetGlobalsList(), tick, song->GetCrotchetDuration(),
                                     meter.numerator, meter.denominator, BarBeatTick::kOneBased));
}

std::optional<std::string> StatusPitchText(const IQVContext& context,
                                           const CursorLocation& location, bool drum) {
  const auto song = context.GetSong();
  // The lock holds the stave alive while its raw pointer is passed to the lookups below.
  const auto stave = location.stave.lock();
  // A stave of the song shown before, gone or not, is no stave of this song.
  if (!song || !stave || std::ranges::find(song->GetStaves(), stave) == song->GetStaves().end())
    return std::nullopt;
  const auto& keySigs = song->GetKeySigList();
  // A song still being made has staves before their clefs.
  if (ClefKeyIndex::Of(keySigs)->ClefsOn(stave.get()).empty()) return std::string();
  // The clef is looked up at the tick because the location holds only a display pitch, which means
  // nothing as a note without it.
  const auto clef = bl::KeySigUtils::ClefForTick(keySigs, location.tick, stave.get());
  if (!clef) {
    QV_LOG_ERROR("qv::StatusWindow::UpdateCursorLocation: {}", clef.error());
    return std::nullopt;
  }
  const int step =
      PitchUtils::DisplayPitchToNotePitch((*clef)->GetClefType(), kThroughClef, location.pitch);
  // What a plain note there sounds: an accidental earlier in the bar counts.
  const int midi = SoundingKeys::Of(*song).WrittenKey(
      stave.get(), NotePitch{step, NotePitch::kAccidentalNone}, location.tick);
  // Tested before displayMidiMode, so the drum display shows names even when MIDI numbers are on.
  if (drum) {
    const auto drums = context.GetDrumList();
    // The list is indexed by MIDI key. The lower bound is checked before the cast, so a negative
    // key cannot become a huge index; key 0, keys over 127 and keys past the end of the list show
    // as plain numbers.
    if (midi >= 1 && midi <= 127 && static_cast<std::size_t>(midi) < drums.size()) {
      return drums[static_cast<std::size_t>(midi)];
    }
    return fmt::format("{}", midi);
  }
  if (context.GetControlFlags().displayMidiMode) return fmt::format("{}", midi);
  // A step counts letters, seven to an octave, so step 30 gives octave 4 and letter index 2. The
  // letter comes from the written step, without accidentals from the key or the bar.
  return fmt::format("{}{}", step / kLetters, constants::NoteLetter(step % kLetters));
}

std::string StatusStaveText(const CursorLocation& location) {
  const auto stave = location.stave.lock();
  return stave ? stave->GetName() : std::string{};
}

StatusTexts StatusTextsAt(const IQVContext& context, const CursorLocation& location, bool drum) {
  // Filled by position, so the order must follow the fields of StatusTexts; page, stave and beat
  // are all strings, and a swap would still compile.
  return {fmt::format("{}", context.GetCurrentPage()), StatusStaveText(location),
          StatusBeatText(context, location.tick), StatusPitchText(context, location, drum)};
}

}  // namespace qv
