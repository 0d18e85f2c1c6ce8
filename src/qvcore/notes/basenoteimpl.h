#pragma once
// The common base of notes and raw MIDI events: a music object with a MIDI status byte and a
// channel (255: play on the track's channel). Applies the channel and position fields of the
// note editor and the Edit Selected dialog, pitches typed as octave and letter texts, and
// moves by whole bars.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/notepitch.h"

namespace qv {

class BaseNoteImpl : public MusicObjectImpl {
 public:
  static constexpr std::uint8_t kNoteOnStatus = 0x90;
  static constexpr std::uint8_t kChannelFromTrack = 255;

  BaseNoteImpl(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
               IUndoManager* undoManager, std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
               Tick tick, int pitch, int objectType, ObjectAttributes attributes, int tripletFlag,
               int graceType, Tick playTickOffset, Tick playDurationTickOffset, int xAdjust,
               Links links, bool isTailHidden, std::uint8_t status, std::uint8_t channel);
  BaseNoteImpl(const BaseNoteImpl& other) = default;

  // The channel of the Edit Selected dialog's text: "[multiple]" keeps it (empty result),
  // "[Use Channel from Layer]" gives 255, "+n" and "-n" change the current channel, any other
  // text is a channel counted from 1 when oneBased is set, of which the low 8 bits are kept.
  // A change that leaves 0..255 is an error.
  [[nodiscard]] static Expected<std::optional<std::uint8_t>> ChannelFromSelectedText(
      std::string_view text, std::uint8_t current, bool oneBased);
  // The channel of the note editor's text: "[Use Channel from Layer]" gives 255, any other
  // text is read as the plain channel number (low 8 bits).
  [[nodiscard]] static std::uint8_t ChannelFromNoteText(std::string_view text);

  [[nodiscard]] std::uint8_t GetStatus() const { return status_; }
  [[nodiscard]] std::uint8_t GetChannel() const { return channel_; }
  // The setter pattern: nothing on a locked track or for the same channel; else snapshot,
  // store, announce.
  void SetChannel(std::uint8_t channel);

  // The note editor's OK: position, play offsets, horizontal adjustment, channel, track and
  // stave, then the kind's own fields. An unreadable position leaves the tick alone.
  void EditNote(const records::EditNoteArgs& args, int passOn) override;
  // The base fields, the channel, then the kind's own fields.
  [[nodiscard]] Expected<void> EditSelected(const records::EditSelectedArgs& args) override;
  [[nodiscard]] Expected<void> CheckEditSelected(
      const records::EditSelectedArgs& args) const override;
  // Keeps the place within the bar when the bars differ in length; never before tick 0.
  void Shift(int bars, Tick ticks) override;
  using MusicObjectImpl::Shift;

  // A pitch typed as texts. Absolute: octave number and note letter ("4", "C" is step 35) with
  // the accidental given; an empty letter text changes nothing. Relative (either text starts
  // with "+" or "-"): octaves and semitones moved within the key in force on the object's
  // stave; an object without a stave is left alone. A pitch outside the MIDI range (C-1 to G9)
  // is an error and changes nothing.
  Expected<void> SetPitch(std::string_view octaveText, std::string_view nameText, int accidental);
  // Whether SetPitch would take the texts; an absolute octave must be a number.
  [[nodiscard]] Expected<void> CheckPitchTexts(std::string_view octaveText,
                                               std::string_view nameText) const;
  // The pitch SetPitch would give the object; none when the texts leave it alone.
  [[nodiscard]] Expected<std::optional<NotePitch>> PitchTarget(std::string_view octaveText,
                                                               std::string_view nameText,
                                                               int accidental) const;
  using MusicObjectImpl::SetPitch;

  // Moves the object to a tick; notes also mend their ties and beams.
  virtual void SetBeatAndFixTiesAndBeams(Tick tick);
  // The kind's own fields of the Edit Selected dialog and the note editor.
  virtual void EditSelected_(const records::EditSelectedArgs& args);
  virtual void EditNote_(const records::EditNoteArgs& args, int passOn);

 protected:
  // Undo restores the channel with the rest of the state.
  void CopyChannelFrom(const BaseNoteImpl& other) { channel_ = other.channel_; }

 private:
  [[nodiscard]] Expected<std::optional<NotePitch>> ShiftedPitchInKey(
      std::string_view octaveText, std::string_view nameText) const;
  // The key a relative pitch text moves the object to; none when it cannot move.
  [[nodiscard]] Expected<std::optional<std::int32_t>> ShiftedKey(std::string_view octaveText,
                                                                 std::string_view nameText) const;
  [[nodiscard]] NotePitch SpeltInKey(std::int32_t key) const;
  Expected<void> ShiftPitch(std::string_view octaveText, std::string_view nameText);

  std::uint8_t status_;
  std::uint8_t channel_;
};

}  // namespace qv
