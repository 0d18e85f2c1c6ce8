#pragma once
// What a file says about the document besides its music: the song texts, the page set-up and
// the fonts. A reader fills the record of the song it reads; the context takes the record
// over only when it takes that song, so a failed open or a merge leaves the open document's
// texts and pages as they were. A value the file does not give stays empty and is not taken.

#include <optional>
#include <string>

#include "qvcore/foundation/geometry.h"
#include "qvcore/foundation/logfont.h"
#include "qvcore/foundation/types.h"

namespace qv {

class IQVContext;
class ISong;

struct SongDocument {
  std::optional<std::string> title;
  std::optional<std::string> composer;
  std::optional<std::string> userString1;
  std::optional<std::string> userString2;
  std::optional<std::string> userString3;
  std::optional<std::string> copyright;
  std::optional<int> lineGap;
  std::optional<int> widthFactor;  // percent
  std::optional<Tick> ticksPerDivision;
  std::optional<int> titlePosition;
  std::optional<int> currentPage;
  std::optional<geom::Size<int>> paperSize;
  std::optional<geom::Rect<int>> margins;
  std::optional<LogFont> currentFont;
  std::optional<LogFont> guitarTabFont;

  bool operator==(const SongDocument&) const = default;
};

// A song opened or made new has texts of its own: the six texts the file did not give become
// empty instead of leaving the previous song's in place.
void EmptyTextsNotGiven(SongDocument& document);

// What a save would write of the context's document now, every value given except the page
// shown, which is where the user looks rather than what the score holds.
[[nodiscard]] SongDocument CurrentSongDocument(IQVContext& context);

// A change of the document that no undo takes back: the song counts as edited until the next
// save, and the caption says so.
void MarkDocumentEdited(IQVContext& context);

// Hands the song's record to the context and leaves the record empty, so taking the same
// song again changes nothing.
void TakeSongDocument(IQVContext& context, ISong& song);

}  // namespace qv
