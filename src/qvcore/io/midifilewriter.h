#pragma once
// Exports a song as a format-1 standard MIDI file: a conductor track (copyright, title, the first
// stave's key signatures, time signatures and tempo changes) and one track chunk per visible
// track with its names, program (left out where it would change what another track's notes
// play), volume, notes (a tied chain sounds as one note, each at the key the player gives it)
// with their note-offs and after touch, controller, channel-pressure, pitch-wheel and
// system-exclusive events. The division is the song's crotchet duration. The file goes into
// place through a temporary file; a failed export leaves the previous file untouched and
// reports failure. Window thread only.

#include <bitset>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>

#include "qvcore/foundation/types.h"
#include "qvcore/io/midiwritecontext.h"
#include "qvcore/notes/soundingkeys.h"

namespace qv {

class IQVContext;
class ISong;
class KeySig;
class Lyric;
class MusicObjectImpl;
class Note;
class Stave;
class Track;
class Filter;

class MidiFileWriter {
 public:
  MidiFileWriter(IQVContext* context, std::string caption);

  // The whole song is written whatever the int, revision and whole-song flag say. A null filter
  // writes everything. On failure the previous file is untouched; the error says why, for the
  // user.
  [[nodiscard]] Expected<void> SaveFile(const std::shared_ptr<ISong>& song,
                                        const std::filesystem::path& path, int unused, int revision,
                                        bool wholeSong, const Filter* filter);
  // Reports the failure (logged; shown when Debug.ShowError is on); the button pressed or 1.
  int Error(bool saving, const std::string& path, const std::string& message) const;

 private:
  void WriteConductorTrack(const std::shared_ptr<Stave>& firstStave, MidiWriteContext& write);
  void WriteKeySignature(const KeySig& keySig, MidiWriteContext& write);
  void WriteTimeSignature(const MusicObjectImpl& global, MidiWriteContext& write);
  void WriteTrack(const std::shared_ptr<Track>& track, MidiWriteContext& write);
  void WriteControllerEvent(const MusicObjectImpl& object, MidiWriteContext& write);
  void WriteSysEx(const MusicObjectImpl& object, MidiWriteContext& write);
  // A lyric meta event with the text and a terminating zero, when the filter takes lyrics.
  void WriteLyric(const Lyric& lyric, MidiWriteContext& write);
  void WriteMidiNote(const Note& note, MidiWriteContext& write);
  void WriteNoteEnds(Tick before, MidiWriteContext& write);
  void WriteShort(Tick time, std::initializer_list<std::uint8_t> bytes, MidiWriteContext& write);
  void WriteMeta(std::uint8_t type, Tick time, std::span<const std::uint8_t> data,
                 MidiWriteContext& write);
  void Check(Expected<void> result, MidiWriteContext& write);
  [[nodiscard]] std::uint32_t DeltaTo(Tick time, const MidiWriteContext& write) const;
  // The key the note sounds in the song (SoundingKeys), with the track's pitch offset.
  [[nodiscard]] std::int32_t KeyOf(const Note& note, const Track& track) const;

  IQVContext* context_;
  std::string caption_;
  std::shared_ptr<ISong> song_;
  SoundingKeys::Keys keys_;
  std::unordered_set<ObjectId> writtenNotes_;
  // The channels that notes of the exported tracks sound on: a track gives one of these its
  // program only with notes of its own there.
  std::bitset<16> channelsWithNotes_;
  double beatFactor_ = 1.0;
  Tick crotchet_ = 240;
};

}  // namespace qv
