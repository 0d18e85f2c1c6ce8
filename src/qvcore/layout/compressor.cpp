/*
 * Scales the selected notes and ornaments in time and pitch around a reference taken from the
 * selection itself. Execute measures the sounding keys once, then walks the selection in order:
 * the first note or ornament fixes the reference tick, the first note the reference pitch, and
 * later objects are moved relative to these. NotesPutOutside makes the same pitch calculation
 * without changing anything, so it can be asked before Execute. Both go through HeardPitch,
 * ScaledPitch and KeyOf, which keeps the forecast and the edit in step.
 */
#include "qvcore/layout/compressor.h"

#include <cmath>

#include "common/log.h"
#include "notifier/inotifier.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/ornament.h"

namespace qv {
namespace {

constexpr double kPercent = 100.0;
constexpr double kLowestMidiKey = 0;
constexpr double kHighestMidiKey = 127;

}  // namespace

Compressor::Compressor(const std::weak_ptr<ISong>& song, INotifier* notifier,
                       const records::CompressArgs& args, bool allowDoubleDotted, int defaultKey)
    : song_(song),
      notifier_(notifier),
      args_(args),
      allowDoubleDotted_(allowDoubleDotted),
      defaultKey_(defaultKey),
      timeFactor_(args.beatPercent / kPercent),
      pitchFactor_(args.pitchPercent / kPercent) {}

// An exact comparison is enough: 100 percent divided by 100.0 is exactly 1.0.
bool Compressor::ScalesTime() const { return timeFactor_ != 1.0; }
bool Compressor::ScalesPitch() const { return pitchFactor_ != 1.0; }

bool Compressor::Execute() {
  const auto song = song_.lock();
  if (!song) {
    QV_LOG_ERROR("{} (Compressor::Execute)", kLockSongFailed);
    return true;
  }
  if (!ScalesTime() && !ScalesPitch()) return true;
  if (!args_.adjustStartBeat && !args_.adjustLength && !args_.adjustPitch) return true;
  const auto selection = song->GetSelectList().GetObjects();
  song->ExpectRecords(selection.size(), UndoKind::Changed);
  // Measured once before anything changes: what keeps the notes' sounds reads the same keys.
  const SoundingKeys::Keys& heard = song->HearAll(SoundingKeys::Of(*song).Measure());
  Reference reference;
  for (const auto& object : selection) {
    // Each object is scaled whole: stopped here, undo gives back the song as it was.
    RunningOperation::StopPoint();
    if (const auto note = std::dynamic_pointer_cast<Note>(object)) {
      ScaleNote(*song, *note, heard, reference);
    } else if (const auto ornament = std::dynamic_pointer_cast<Ornament>(object)) {
      // An ornament can fix the reference tick but not the reference pitch; a note that follows it
      // is then already moved in time.
      if (!reference.tick) {
        reference.tick = ornament->GetTick();
      } else if (ScalesTime() && args_.adjustStartBeat) {
        ornament->SetTick(ScaledTick(ornament->GetTick(), *reference.tick));
        Announce(*ornament);
      }
    }
  }
  return false;
}

void Compressor::ScaleNote(ISong& song, Note& note, const SoundingKeys::Keys& heard,
                           Reference& reference) const {
  const int midiPitch = HeardPitch(song, note, heard);
  // Set apart from the tick, since an ornament may have come first. The note that sets it has an
  // interval of 0 and so keeps its pitch.
  if (!reference.midiPitch) reference.midiPitch = midiPitch;
  if (!reference.tick) {
    reference.tick = note.GetTick();
  } else {
    if (ScalesPitch() && args_.adjustPitch) {
      if (const auto scaled = ScaledPitch(midiPitch, *reference.midiPitch);
          scaled && *scaled != midiPitch) {
        // Spelt before SetTick below, so KeyOf reads the key at the note's old start, as
        // NotesPutOutside does.
        note.SetPitchAndAccidental(PitchUtils::SpellPitchInKey(KeyOf(song, note), *scaled));
        const auto track = note.GetTrack();
        // HeardPitch took the track's offset away, so it is added back here: with an offset of 2,
        // a note heard as 62 is scaled as 60, and a result of 66 is sounded as 68.
        song.SoundAs(note.GetId(), *scaled + (track ? track->GetPitchOffset() : 0));
      }
    }
    if (ScalesTime() && args_.adjustStartBeat) {
      note.SetTick(ScaledTick(note.GetTick(), *reference.tick));
    }
  }
  // The length is scaled for the reference note too, which keeps its start and pitch.
  if (ScalesTime() && args_.adjustLength) {
    const auto length =
        std::llround(std::abs(static_cast<double>(note.GetDuration()) * timeFactor_));
    note.SetDuration(static_cast<Tick>(length), allowDoubleDotted_);
  }
  // The beam is worked out again after pitch, tick and duration have changed, and its undo object
  // is built before AutoBeam alters it.
  if (const auto beam = std::dynamic_pointer_cast<Beam>(note.GetBeam())) {
    beam->BuildUndoObject();
    beam->AutoBeam();
    Announce(*beam);
  }
  Announce(note);
}

std::optional<int> Compressor::ScaledPitch(int midiPitch, int reference) const {
  // The interval is rounded, not the pitch: from reference 60 at 150 percent, 64 moves to 60 + 6 =
  // 66. Halves round away from zero, so at 50 percent 67 goes to 64 and 53 to 56, alike on both
  // sides.
  const double target =
      reference + std::round(static_cast<double>(midiPitch - reference) * pitchFactor_);
  // Tested while still a double, so a huge factor cannot overflow the conversion to int.
  if (target < kLowestMidiKey || target > kHighestMidiKey) return std::nullopt;
  return static_cast<int>(target);
}

int Compressor::NotesPutOutside(std::int32_t lowestStep, std::int32_t highestStep) const {
  const auto song = song_.lock();
  if (!song || !ScalesPitch() || !args_.adjustPitch) return 0;
  const SoundingKeys::Keys heard = SoundingKeys::Of(*song).Measure();
  std::optional<int> reference;
  int outside = 0;
  for (const auto& object : song->GetSelectList().GetObjects()) {
    const auto note = std::dynamic_pointer_cast<Note>(object);
    if (!note) continue;
    const int midiPitch = HeardPitch(*song, *note, heard);
    if (!reference) reference = midiPitch;
    const auto scaled = ScaledPitch(midiPitch, *reference);
    // A note that stays where it is does not count, even if its step is outside the limits. An
    // empty result is unequal to any pitch and falls through to the next test.
    if (scaled == midiPitch) continue;
    if (!scaled) {
      ++outside;
      continue;
    }
    const std::int32_t step = PitchUtils::SpellPitchInKey(KeyOf(*song, *note), *scaled).step;
    if (step < lowestStep || step > highestStep) ++outside;
  }
  return outside;
}

void Compressor::Announce(const IPersistable& object) const {
  if (notifier_ != nullptr) notifier_->Notify(ActionType::Changed, &object);
}

Tick Compressor::ScaledTick(Tick tick, Tick reference) const {
  const double scaled = static_cast<double>(reference) +
                        std::round(static_cast<double>(tick - reference) * timeFactor_);
  // Objects before the reference can be pushed below zero, and they stop at tick 0: with reference
  // 480 and factor 3, tick 240 would land on 480 - 720 = -240.
  return scaled < 1.0 ? 0 : static_cast<Tick>(scaled);
}

int Compressor::HeardPitch(const ISong& song, const Note& note,
                           const SoundingKeys::Keys& heard) const {
  const auto track = note.GetTrack();
  if (const auto key = heard.find(note.GetId()); key != heard.end() && track) {
    return key->second - track->GetPitchOffset();
  }
  // Without a measured key or a track, the pitch follows from the written step, the note's own
  // accidental and the key signature.
  return PitchUtils::MidiPitchForNotePitch(KeyOf(song, note),
                                           NotePitch{note.GetPitch(), note.GetAccidental()});
}

// A note without a stave has no key signature of its own: it is read in the default key.
int Compressor::KeyOf(const ISong& song, const Note& note) const {
  const auto stave = note.GetStave();
  if (!stave) return defaultKey_;
  const auto keySig =
      bl::KeySigUtils::KeySigForTick(song.GetKeySigList(), note.GetTick(), stave.get());
  return keySig ? keySig->GetKeySigDetails().keySigType : defaultKey_;
}

std::shared_ptr<ICompressor> MakeCompressor(const std::weak_ptr<ISong>& song, INotifier* notifier,
                                            const records::CompressArgs& args,
                                            bool allowDoubleDotted, int defaultKey) {
  return std::make_shared<Compressor>(song, notifier, args, allowDoubleDotted, defaultKey);
}

}  // namespace qv
