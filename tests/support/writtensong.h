#pragma once
// A song written in code as a user writes it: tracks, staves (each opened by a clef and a key
// signature), key and time signatures, notes with their accidentals and ties, each added to
// the song through its own list. Works on any context that gives a notifier and an undo
// manager. OneStaveSong is the tune the page tests print: one track on one treble stave.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/connectorattacher.h"
#include "qvcore/notes/note.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/stavecreation.h"
#include "qvcore/symbols/timesig.h"

namespace qv::test {

// A note of these fields filed in the song through its list, so that it has an id and takes
// undo snapshots: how tests and benchmarks write one note. The context gives the notifier and
// the undo manager.
inline std::shared_ptr<Note> AddNoteOf(IQVContext& context, const std::shared_ptr<ISong>& song,
                                       NoteFields fields) {
  auto note =
      MakeNote(&context, song, context.GetNotifier(), context.GetUndoManager(), std::move(fields));
  song->AddToList(note);
  return note;
}

// The fields of a note of a step (35 = middle C) on a track and stave with its written
// accidental; a test may set more before it adds the note.
inline NoteFields NoteFieldsOf(const std::shared_ptr<Track>& track,
                               const std::shared_ptr<Stave>& stave, Tick tick, int step,
                               Tick length, std::uint16_t velocity,
                               AccidentalCode accidental = accidental::kFromKey) {
  NoteFields fields;
  fields.track = track;
  fields.stave = stave;
  fields.tick = tick;
  fields.pitch = step;
  fields.duration = length;
  fields.velocity = velocity;
  fields.attributes.accidental = accidental;
  return fields;
}

class WrittenSong {
 public:
  static constexpr std::int32_t kTrebleClef = 0;
  static constexpr std::int32_t kBassClef = 1;

  WrittenSong(IQVContext& context, std::shared_ptr<ISong> song)
      : context_(context), song_(std::move(song)) {}

  [[nodiscard]] const std::shared_ptr<ISong>& Song() const { return song_; }

  std::shared_ptr<Track> AddTrack(const std::string& name, std::int32_t channel) {
    auto track = MakeTrack(&context_, song_, Notifier(), Undo(), name, channel, 0, "",
                           kNewTrackColour, 0x90, 100, ObjectAttributes{}, 0);
    song_->AddToList(track);
    return track;
  }

  // A stave numbered after the others, in C major until a key signature says otherwise.
  std::shared_ptr<Stave> AddStave(const std::string& name, std::int32_t clef) {
    const auto number = static_cast<std::int32_t>(song_->GetStaves().size());
    auto [stave, opening, key] = MakeStave(&context_, song_, Notifier(), Undo(), clef, 2, 2, name,
                                           false, false, 0, number, true, true, false, false);
    song_->AddToList(stave);
    song_->AddToList(opening, 2);
    song_->AddToList(key, 2);
    return stave;
  }

  void AddKeySig(const std::shared_ptr<Stave>& stave, Tick tick, std::int32_t keyIndex) {
    song_->AddToList(std::make_shared<KeySig>(&context_, song_, Notifier(), Undo(), stave, tick,
                                              KeySigDetails{keyIndex, 0}, 0),
                     2);
  }

  void AddTimeSig(Tick tick, std::int32_t numerator, std::int32_t denominator) {
    song_->AddToList(std::make_shared<TimeSig>(&context_, song_, Notifier(), Undo(), tick,
                                               numerator, denominator, false));
  }

  // A note of a step (35 = middle C) with its written accidental, shown or not.
  std::shared_ptr<Note> AddNote(const std::shared_ptr<Track>& track,
                                const std::shared_ptr<Stave>& stave, Tick tick, int step,
                                Tick length, AccidentalCode accidental = accidental::kFromKey,
                                bool shown = true) {
    NoteFields fields = NoteFieldsOf(track, stave, tick, step, length, 90, accidental);
    fields.showAccidental = shown;
    return AddNoteOf(context_, song_, std::move(fields));
  }

  static void Tie(const std::shared_ptr<Note>& from, const std::shared_ptr<Note>& to) {
    EXPECT_TRUE(ConnectorAttacher(*from).AddTie(to, [](int) { return true; }));
  }

 private:
  INotifier* Notifier() const { return context_.GetNotifier(); }
  IUndoManager* Undo() const { return context_.GetUndoManager(); }

  IQVContext& context_;
  std::shared_ptr<ISong> song_;
};

// One track, the current one, on one treble stave opened by its clef at the start: the song a
// page test writes its tune on. The track and stave join the song's lists as they are; each
// note goes through the song's list at one velocity.
class OneStaveSong {
 public:
  static constexpr std::uint16_t kVelocity = 96;

  OneStaveSong(IQVContext& context, std::shared_ptr<ISong> song, const std::string& trackName)
      : context_(context),
        song_(std::move(song)),
        track_(
            MakeTrack(&context_, song_, Notifier(), Undo(), trackName, 1, 0, "", 0, 0, 100, {}, 0)),
        stave_(std::get<0>(MakeStave(&context_, song_, Notifier(), Undo(), 0, 2, 2, "Treble", false,
                                     false, 0, 0, true, true, false, false))) {
    song_->GetTracks().push_back(track_);
    song_->GetStaves().push_back(stave_);
    song_->SetCurrentTrack(track_);
    song_->AddToList(MakeClef(&context_, song_, Notifier(), Undo(), stave_, 0, 0, 100));
  }

  [[nodiscard]] const std::shared_ptr<Track>& GetTrack() const { return track_; }
  [[nodiscard]] const std::shared_ptr<Stave>& GetStave() const { return stave_; }

  void AddTimeSig(std::int32_t numerator, std::int32_t denominator) {
    song_->AddToList(std::make_shared<TimeSig>(&context_, song_, Notifier(), Undo(), 0, numerator,
                                               denominator, false));
  }

  void AddKeySig(std::int32_t keyIndex) {
    song_->AddToList(MakeKeySig(&context_, song_, Notifier(), Undo(), stave_, 0, {keyIndex, 0}, 0));
  }

  [[nodiscard]] NoteFields FieldsOf(Tick tick, int step, Tick length,
                                    AccidentalCode accidental = accidental::kFromKey) const {
    return NoteFieldsOf(track_, stave_, tick, step, length, kVelocity, accidental);
  }

  std::shared_ptr<Note> Add(NoteFields fields) {
    return AddNoteOf(context_, song_, std::move(fields));
  }

  std::shared_ptr<Note> AddNote(Tick tick, int step, Tick length,
                                AccidentalCode accidental = accidental::kFromKey) {
    return Add(FieldsOf(tick, step, length, accidental));
  }

 private:
  INotifier* Notifier() const { return context_.GetNotifier(); }
  IUndoManager* Undo() const { return context_.GetUndoManager(); }

  IQVContext& context_;
  std::shared_ptr<ISong> song_;
  std::shared_ptr<Track> track_;
  std::shared_ptr<Stave> stave_;
};

}  // namespace qv::test
