/*
 * Aligns all lyrics of a song on one pitch, or copies the lyrics editor's fields onto the selected
 * lyrics. AlignLyrics opens its own operation, while EditSelectedLyrics relies on one being open
 * already.
 */
#include "qvcore/edits/lyricedits.h"

#include <algorithm>

#include "qvcore/model/ilyric.h"
#include "qvcore/model/iscoredisplay.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/objectlistutils.h"
#include "qvcore/model/selectedlyricseditdata.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

namespace {

constexpr const char* kAlignLyricsName = "Align Lyrics";
// The editor's pitch position counts from the stave's middle C.
constexpr int kPitchPositionBase = 35;

// An empty string or unset optional leaves that property alone, so an empty text cannot blank a
// lyric.
void ApplyFields(IQVContext& context, ILyric& lyric, const SelectedLyricsEditData& args) {
  if (!args.trackName.empty()) lyric.SetTrackFromName(args.trackName);
  if (!args.staveName.empty()) lyric.SetStaveFromName(args.staveName);
  if (args.alignment) lyric.SetAlignment(*args.alignment);
  if (!args.text.empty()) lyric.SetText(args.text);
  // Position 0 becomes pitch 35, and position 5 becomes 40.
  if (args.pitchPosition) lyric.SetPitch(*args.pitchPosition + kPitchPositionBase);
  if (args.xOffset) lyric.SetXAdjust(*args.xOffset * context.ActiveUnitsToQvUnits());
  if (args.font) lyric.SetFont(*args.font);
}

}  // namespace

void LyricEdits::AlignLyrics(ISong& song) {
  auto lyrics = bl::ObjectListUtils::CollectLyrics(song.GetNoteList());
  // Nulls must go first, because the search for the earliest lyric and the loop below dereference
  // every entry.
  std::erase(lyrics, nullptr);
  if (lyrics.empty()) return;
  const auto earliest =
      std::ranges::min_element(lyrics, {}, [](const auto& lyric) { return lyric->GetTick(); });
  const int pitch = (*earliest)->GetPitch();
  song.StartNewOperation(kAlignLyricsName, kUndoableOperation);
  for (const auto& lyric : lyrics) lyric->SetPitch(pitch);
}

void LyricEdits::EditSelectedLyrics(ISong& song, const SelectedLyricsEditData& args) {
  IQVContext& context = *song.GetContext();
  for (const auto& lyric : bl::ObjectListUtils::CollectSelectedLyrics(song.GetSelectList())) {
    if (lyric) ApplyFields(context, *lyric, args);
  }
  // One rebuild follows the whole loop, even when no lyric was selected.
  context.GetScoreDisplay().RebuildAndRepaint();
}

}  // namespace qv
