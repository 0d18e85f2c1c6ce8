/*
 * Reads a score file into a fresh PrintedScore on each call and turns the objects in the song's
 * lists into plain values a test can compare. The readers go the same way: read, throw the refusal
 * text as std::runtime_error if the read is refused, then walk a list and copy out what was asked
 * for. No state passes between calls, so asking two functions about one file parses it twice. Some
 * results keep the order of the song's list and others are sorted, so only the sorted ones compare
 * equal when two files hold the same items in another order.
 */
#include "support/session/songnotes.h"

#include <algorithm>
#include <stdexcept>

#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/soundingkeys.h"
#include "qvcore/symbols/ornament.h"
#include "support/printedscore.h"
#include "support/session/screenpage.h"

namespace qv::test {

std::vector<NoteAt> SongNotes(const std::filesystem::path& file) {
  PrintedScore score;
  if (const auto refused = score.Read(file)) throw std::runtime_error(*refused);
  std::vector<NoteAt> notes;
  for (const auto& [key, object] : score.Context().GetSong()->GetNoteList()) {
    if (const auto note = std::dynamic_pointer_cast<MusicObjectImpl>(object)) {
      notes.push_back({note->GetTick(), note->GetPitch()});
    }
  }
  return notes;
}

std::vector<NoteOnTrack> SongNotesByTrack(const std::filesystem::path& file) {
  PrintedScore score;
  if (const auto refused = score.Read(file)) throw std::runtime_error(*refused);
  const auto song = score.Context().GetSong();
  // Measures the whole song once and gives a map from note id to sounding key, which the loop
  // below looks up note by note.
  const auto keys = SoundingKeys(*song, song->GetCrotchetDuration(),
                                 bl::TimeSigUtils::DefaultMeter(&score.Context()))
                        .Measure();
  std::vector<NoteOnTrack> notes;
  for (const auto& [listKey, object] : song->GetNoteList()) {
    const auto note = std::dynamic_pointer_cast<Note>(object);
    // An object that is no Note takes the end iterator, so the single check below drops it
    // together with a note that has no measured key.
    const auto sounding = note ? keys.find(note->GetId()) : keys.end();
    if (sounding == keys.end()) continue;
    const auto track = note->GetTrack();
    // A note without a track is kept under an empty name, which sorts ahead of the named ones.
    notes.push_back({track ? track->GetName() : "", note->GetTick(), sounding->second});
  }
  // Compares members in the order they are declared: {"Alto", 480, 60} comes before {"Alto", 480,
  // 64}, and both before {"Bass", 0, 40}.
  std::ranges::sort(notes);
  return notes;
}

void PrintTo(const NoteOnTrack& note, std::ostream* out) {
  *out << '[' << note.track << " tick " << note.tick << " key " << note.key << ']';
}

std::vector<Tick> SongRestTicks(const std::filesystem::path& file) {
  PrintedScore score;
  if (const auto refused = score.Read(file)) throw std::runtime_error(*refused);
  std::vector<Tick> ticks;
  for (const auto& [key, object] : score.Context().GetSong()->GetNoteList()) {
    const auto ornament = std::dynamic_pointer_cast<Ornament>(object);
    if (ornament && ornament->IsRest()) ticks.push_back(ornament->GetTick());
  }
  return ticks;
}

void PrintTo(const RestAt& rest, std::ostream* out) {
  *out << "[rest " << rest.symbol << " tick " << rest.tick << ']';
}

std::vector<RestAt> SongRests(const std::filesystem::path& file) {
  PrintedScore score;
  if (const auto refused = score.Read(file)) throw std::runtime_error(*refused);
  std::vector<RestAt> rests;
  for (const auto& [key, object] : score.Context().GetSong()->GetNoteList()) {
    const auto ornament = std::dynamic_pointer_cast<Ornament>(object);
    if (ornament && ornament->IsRest())
      rests.push_back({ornament->GetTick(), static_cast<int>(ornament->GetCharCode())});
  }
  std::ranges::sort(rests);
  return rests;
}

std::map<std::string, int> SongObjectCounts(const std::filesystem::path& file) {
  PrintedScore score;
  if (const auto refused = score.Read(file)) throw std::runtime_error(*refused);
  const auto song = score.Context().GetSong();
  std::map<std::string, int> counts;
  // The parameter is generic because the lists may hold different pointer types. A kind enters the
  // map when its first object is met, so a kind the file lacks has no entry, not a zero.
  const auto count = [&counts](const auto& object) {
    if (const auto music = std::dynamic_pointer_cast<MusicObjectImpl>(object)) {
      ++counts[std::string(ObjectTypeName(static_cast<ObjectType>(music->GetObjectType())))];
    }
  };
  for (const auto& [key, object] : song->GetNoteList()) count(object);
  for (const auto& [key, object] : song->GetExtrasList()) count(object);
  for (const auto& object : song->GetTextList()) count(object);
  return counts;
}

std::map<std::string, int> SongGlobalCounts(const std::filesystem::path& file) {
  PrintedScore score;
  if (const auto refused = score.Read(file)) throw std::runtime_error(*refused);
  std::map<std::string, int> counts;
  for (const auto& [key, object] : score.Context().GetSong()->GetGlobalsList()) {
    if (const auto music = std::dynamic_pointer_cast<MusicObjectImpl>(object))
      ++counts[std::string(ObjectTypeName(static_cast<ObjectType>(music->GetObjectType())))];
  }
  return counts;
}

int PrintedPageCount(const std::filesystem::path& file) {
  PrintedScore score;
  // The page is set on this score's context before the read, and the count is taken from the same
  // score afterwards.
  UseProgramPage(score.Context());
  if (const auto refused = score.Read(file)) throw std::runtime_error(*refused);
  return score.CountPages();
}

}  // namespace qv::test
