#include "support/session/songnotes.h"

#include <stdexcept>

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

int PrintedPageCount(const std::filesystem::path& file) {
  PrintedScore score;
  UseProgramPage(score.Context());
  if (const auto refused = score.Read(file)) throw std::runtime_error(*refused);
  return score.CountPages();
}

}  // namespace qv::test
