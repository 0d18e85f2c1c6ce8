#pragma once
// The song's lyric edits: putting every lyric of the song on one line, and applying the
// lyrics editor's fields to the selected lyrics.

namespace qv {

struct SelectedLyricsEditData;

class ISong;

class LyricEdits {
 public:
  // One operation "Align Lyrics": every lyric takes the pitch of the earliest one (the first
  // of equal ticks). Nothing when the song has no lyric.
  static void AlignLyrics(ISong& song);
  // Applies the given fields to every selected lyric within the operation already open, then
  // has the page rebuilt.
  static void EditSelectedLyrics(ISong& song, const SelectedLyricsEditData& args);
};

}  // namespace qv
