/*
 * Turns the texts of the note editor and the Edit Selected dialog into changes of channel,
 * position and pitch. Pitch texts take one of two ways: plain ones become a step and an
 * accidental, signed ones become a MIDI key that is then spelt in the key signature. The checking
 * methods run the same parsing as the setters but leave the object as it is. Methods that change a
 * field call BuildUndoObject before they store, so that the snapshot still holds the old state.
 */
#include "qvcore/notes/basenoteimpl.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>
#include <string>

#include "common/log.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/stringutils.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/parseposition.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/records/editnoteargs.h"
#include "qvcore/records/editselectedargs.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/keysig.h"

namespace qv {
namespace {

constexpr int kSemitonesPerOctave = 12;
constexpr int kAccidentalAsKey = 1;
// A typed pitch stays within the MIDI notes: steps from C-1 to G9, MIDI pitches 0 to 127.
constexpr std::int64_t kLowestStep = 0;
// Seven steps to the octave, counted from C-1: G9 is 10 * 7 + 4 = 74.
constexpr std::int64_t kHighestStep = 74;
constexpr std::int64_t kHighestMidiPitch = 127;

// Wraps instead of refusing: 256 becomes 0 and -1 becomes 255.
std::uint8_t LowByte(std::int32_t value) { return static_cast<std::uint8_t>(value & 0xFF); }

std::unexpected<Error> PitchOutOfRange(std::string_view octaveText, std::string_view nameText) {
  return std::unexpected(
      Error::Make(fmt::format("pitch out of range: \"{} {}\"", octaveText, nameText)));
}

// The whole text is one decimal number, a sign allowed.
bool IsWholeNumber(std::string_view text) {
  // from_chars accepts a leading '-' but not a '+', so the plus is taken off first. Comparing the
  // end with the end of the text refuses trailing characters such as the "x" of "4x"; a number too
  // large for an int comes back as an error.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

BaseNoteImpl::BaseNoteImpl(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                           IUndoManager* undoManager, std::weak_ptr<Track> track,
                           std::weak_ptr<Stave> stave, Tick tick, int pitch, int objectType,
                           ObjectAttributes attributes, int tripletFlag, int graceType,
                           Tick playTickOffset, Tick playDurationTickOffset, int xAdjust,
                           Links links, bool isTailHidden, std::uint8_t status,
                           std::uint8_t channel)
    : MusicObjectImpl(context, std::move(song), notifier, undoManager, std::move(track),
                      std::move(stave), tick, pitch, objectType, attributes, tripletFlag, graceType,
                      playTickOffset, playDurationTickOffset, xAdjust, std::move(links),
                      isTailHidden),
      status_(status),
      channel_(channel) {}

Expected<std::optional<std::uint8_t>> BaseNoteImpl::ChannelFromSelectedText(std::string_view text,
                                                                            std::uint8_t current,
                                                                            bool oneBased) {
  if (text == records::kMultipleValues) return std::nullopt;
  if (text == records::kUseChannelFromLayer) return kChannelFromTrack;
  // The sum is made in 64 bits, so a large typed number cannot overflow before the range test.
  // From channel 3, "+2" gives 5 and "-4" gives -1, an error. A difference is the same in either
  // way of counting, so oneBased plays no part here.
  if (StartsWithSign(text)) {
    const std::int64_t channel = std::int64_t{current} + StringToInt(text);
    if (channel < 0 || channel > kChannelFromTrack) {
      return std::unexpected(Error::Make(fmt::format("channel out of range: \"{}\"", text)));
    }
    return static_cast<std::uint8_t>(channel);
  }
  // Counted from 1, the text "1" is stored as channel 0.
  return LowByte(StringToInt(text) - (oneBased ? 1 : 0));
}

std::uint8_t BaseNoteImpl::ChannelFromNoteText(std::string_view text) {
  if (text == records::kUseChannelFromLayer) return kChannelFromTrack;
  // Unlike in the selection dialog, a sign does not make the text a change to the current channel,
  // and no counting from 1 is undone.
  return LowByte(StringToInt(text));
}

void BaseNoteImpl::SetChannel(std::uint8_t channel) {
  if (IsLockedByTrack() || channel == channel_) return;
  // The snapshot has to come before the store, or undo would bring back the new channel.
  BuildUndoObject();
  channel_ = channel;
  AnnounceChanged();
}

void BaseNoteImpl::EditNote(const records::EditNoteArgs& args, int passOn) {
  const auto song = LockSong(kLockSongFailed);
  if (!song) return;
  BuildUndoObject();
  // A position can fail twice: the text may not parse, or it may parse and name a place out of
  // range. Both are only logged, and the fields below are still applied.
  if (const auto position = ParsePosition(args.position, BarBeatTick::kOneBased)) {
    const auto meter = bl::TimeSigUtils::DefaultMeter(GetContext());
    const auto tick = bl::TimeSigUtils::CheckedTickForBarBeatTick(
        song->GetGlobalsList(), *position, song->GetCrotchetDuration(), meter.numerator,
        meter.denominator);
    if (tick) {
      SetTick(*tick);
    } else {
      QV_LOG_ERROR("{}", PositionOutOfRange(args.position));
    }
  } else {
    QV_LOG_ERROR("{}", position.error());
  }
  SetPlayTickOffset(args.playTickOffset);
  SetPlayDurationTickOffset(args.playDurationOffset);
  SetXAdjust(args.xAdjust * GetContext()->ActiveUnitsToQvUnits());
  SetChannel(ChannelFromNoteText(args.channel));
  SetTrackFromName(args.trackName);
  SetStaveFromName(args.staveName);
  EditNote_(args, passOn);
}

Expected<void> BaseNoteImpl::EditSelected(const records::EditSelectedArgs& args) {
  // The base fields are already changed when the channel text is found to be bad.
  // CheckEditSelected reports that same error beforehand without changing anything.
  if (auto done = MusicObjectImpl::EditSelected(args); !done) return done;
  BuildUndoObject();
  const bool oneBased = GetContext()->GetControlFlags().oneBasedChannels;
  const auto channel = ChannelFromSelectedText(args.channel, channel_, oneBased);
  if (!channel) return std::unexpected(channel.error());
  // Two layers are opened here: the outer one has been tested for an error, the inner one is empty
  // when the channel is to be kept.
  if (*channel) SetChannel(**channel);
  EditSelected_(args);
  return {};
}

Expected<void> BaseNoteImpl::CheckEditSelected(const records::EditSelectedArgs& args) const {
  if (auto checked = MusicObjectImpl::CheckEditSelected(args); !checked) return checked;
  const bool oneBased = GetContext()->GetControlFlags().oneBasedChannels;
  if (auto channel = ChannelFromSelectedText(args.channel, channel_, oneBased); !channel) {
    return std::unexpected(channel.error());
  }
  return {};
}

void BaseNoteImpl::Shift(int bars, Tick ticks) {
  const auto target = ShiftTarget(bars, ticks);
  if (!target) return;
  SetBeatAndFixTiesAndBeams(*target);
  // The move itself may end before the start of the song, so the result is tested afterwards and
  // brought back to 0.
  if (GetTick() < 0) SetTick(0);
}

Expected<void> BaseNoteImpl::SetPitch(std::string_view octaveText, std::string_view nameText,
                                      int accidental) {
  // One signed text makes both relative: "0" with "+2" moves up two semitones.
  if (StartsWithSign(octaveText) || StartsWithSign(nameText)) {
    return ShiftPitch(octaveText, nameText);
  }
  const auto target = PitchTarget(octaveText, nameText, accidental);
  if (!target) return std::unexpected(target.error());
  // Both ways out stand before BuildUndoObject, so texts that are refused or change nothing add no
  // undo snapshot.
  if (!*target) return {};
  BuildUndoObject();
  SetPitchAndAccidental(**target);
  return {};
}

// The note sounds the key it moved to, whatever its bar shows before it.
Expected<void> BaseNoteImpl::ShiftPitch(std::string_view octaveText, std::string_view nameText) {
  const auto key = ShiftedKey(octaveText, nameText);
  if (!key) return std::unexpected(key.error());
  if (!*key) return {};
  BuildUndoObject();
  SetPitchAndAccidental(SpeltInKey(**key));
  // SpeltInKey looks at the key signature alone and not at accidentals earlier in the bar, so the
  // song is also told which key is to sound, with the track's pitch offset added.
  if (const auto song = LockSong(kLockSongFailed)) {
    const auto track = GetTrack();
    song->SoundAs(GetId(), **key + (track ? track->GetPitchOffset() : 0));
  }
  return {};
}

Expected<void> BaseNoteImpl::CheckPitchTexts(std::string_view octaveText,
                                             std::string_view nameText) const {
  const bool relative = StartsWithSign(octaveText) || StartsWithSign(nameText);
  // PitchTarget takes an unreadable octave as -1, so "x" with "C" would pass as step 0; the octave
  // text is therefore tested here. An empty letter skips the test, as it leaves the pitch alone
  // anyway.
  if (!relative && !nameText.empty() && !IsWholeNumber(octaveText)) {
    return std::unexpected(Error::Make(fmt::format("not an octave: \"{}\"", octaveText)));
  }
  // The accidental is only copied into the result and has no part in the range test, so a fixed
  // one serves here.
  if (auto target = PitchTarget(octaveText, nameText, kAccidentalAsKey); !target) {
    return std::unexpected(target.error());
  }
  return {};
}

Expected<std::optional<NotePitch>> BaseNoteImpl::PitchTarget(std::string_view octaveText,
                                                             std::string_view nameText,
                                                             int accidental) const {
  if (StartsWithSign(octaveText) || StartsWithSign(nameText)) {
    return ShiftedPitchInKey(octaveText, nameText);
  }
  const std::int64_t octave = ParseInt(octaveText).value_or(-1);
  if (nameText.empty()) return std::nullopt;
  // Only the first character counts. A text that is no note letter gives a negative index, which
  // is refused below together with steps out of range: "9" with "A" would be step 75.
  const int letter = PitchUtils::NoteLetterIndex(nameText.substr(0, 1));
  const std::int64_t step = PitchUtils::StepInOctave(octave, letter);
  if (letter < 0 || step < kLowestStep || step > kHighestStep) {
    return PitchOutOfRange(octaveText, nameText);
  }
  return NotePitch{static_cast<int>(step), accidental};
}

Expected<std::optional<NotePitch>> BaseNoteImpl::ShiftedPitchInKey(
    std::string_view octaveText, std::string_view nameText) const {
  const auto key = ShiftedKey(octaveText, nameText);
  if (!key) return std::unexpected(key.error());
  if (!*key) return std::nullopt;
  return SpeltInKey(**key);
}

// From the key the object sounds: its own accidental, or else the one its bar shows earlier on
// its step, or else its stave's key.
Expected<std::optional<std::int32_t>> BaseNoteImpl::ShiftedKey(std::string_view octaveText,
                                                               std::string_view nameText) const {
  if (!LockSong(kLockSongFailed)) return std::unexpected(Error::Make(std::string(kLockSongFailed)));
  if (!GetStave()) {
    QV_LOG_ERROR("a relative pitch needs a stave");
    // No stave is not an error for the caller: the empty result means that the object stays where
    // it is.
    return std::nullopt;
  }
  // Octaves and semitones are added up in 64 bits: "+1" with "-2" is 12 - 2 = 10, which takes key
  // 60 to 70.
  const std::int64_t semitones = std::int64_t{StringToInt(nameText)} +
                                 kSemitonesPerOctave * std::int64_t{StringToInt(octaveText)};
  const std::int64_t midiPitch = std::int64_t{GetMidiPitch()} + semitones;
  if (midiPitch < 0 || midiPitch > kHighestMidiPitch) return PitchOutOfRange(octaveText, nameText);
  return static_cast<std::int32_t>(midiPitch);
}

// The key spelt in the key signature in force at the object.
NotePitch BaseNoteImpl::SpeltInKey(std::int32_t key) const {
  const auto song = LockSong(kLockSongFailed);
  const auto stave = GetStave();
  // Without a song, a stave or a key signature at this tick, the key is spelt as in C major.
  const auto keySig =
      song && stave ? bl::KeySigUtils::KeySigForTick(song->GetKeySigList(), GetTick(), stave.get())
                    : nullptr;
  return PitchUtils::SpellPitchInKey(
      keySig ? keySig->GetKeySigDetails().keySigType : bl::KeySigUtils::kCMajor, key);
}

// Defaults for kinds that have no ties, beams or fields of their own to deal with.
void BaseNoteImpl::SetBeatAndFixTiesAndBeams(Tick tick) { SetTick(tick); }
void BaseNoteImpl::EditSelected_(const records::EditSelectedArgs& /*args*/) {}
void BaseNoteImpl::EditNote_(const records::EditNoteArgs& /*args*/, int /*passOn*/) {}

}  // namespace qv
