/*
 * Carries document values such as texts, page set-up and fonts between the context and the record
 * a song holds. CurrentSongDocument reads the context into a new record, while TakeSongDocument
 * passes a song's record to the context's setters one value at a time. An empty optional means
 * "not given" throughout, and the context then keeps what it has. EmptyTextsNotGiven has to run
 * before the record is taken, because taking empties it.
 */
#include "qvcore/model/songdocument.h"

#include <utility>

#include "notifier/inotifier.h"
#include "qvcore/model/ipagesize.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

// Calls set only for a value that is given. A text given as "" still reaches the setter and clears
// the old one, while a missing text calls nothing.
template <typename T, typename Setter>
void Take(const std::optional<T>& value, Setter set) {
  if (value) set(*value);
}

}  // namespace

void EmptyTextsNotGiven(SongDocument& document) {
  // The list holds pointers to the record's own fields, so emplace changes the record and not
  // copies.
  for (auto* text : {&document.title, &document.composer, &document.userString1,
                     &document.userString2, &document.userString3, &document.copyright}) {
    // emplace makes an empty string that counts as given, so a later Take passes it on. A text
    // already present is left alone.
    if (!*text) text->emplace();
  }
}

SongDocument CurrentSongDocument(IQVContext& context) {
  IPageSize& page = context.GetPageSize();
  // The values fill SongDocument by position, so they must follow the order of its fields.
  // Swapping neighbours of one type, such as line gap and width factor, would still compile; the
  // nullopt stands in the place of currentPage.
  return {context.GetSongTitle(),
          context.GetComposer(),
          context.GetUserString1(),
          context.GetUserString2(),
          context.GetUserString3(),
          context.GetCopyright(),
          context.GetLineGap(),
          context.GetWidthFactor(),
          context.GetTicksPerDivision(),
          context.GetTitlePosition(),
          std::nullopt,
          page.GetPaperSize(),
          page.GetMargins(),
          context.GetCurrentFont(),
          context.GetGuitarTabFont()};
}

void MarkDocumentEdited(IQVContext& context) {
  context.GetUndoManager()->MarkChangedOutsideUndo();
  context.GetNotifier()->Notify(kModifiedTopic, "true");
}

void TakeSongDocument(IQVContext& context, ISong& song) {
  // The record is moved out before the first setter runs, so the song already holds an empty one
  // during the calls below, and a second call finds nothing to set.
  const SongDocument document = std::exchange(song.GetDocument(), SongDocument{});
  Take(document.title, [&](const std::string& text) { context.SetSongTitle(text); });
  Take(document.composer, [&](const std::string& text) { context.SetComposer(text); });
  Take(document.userString1, [&](const std::string& text) { context.SetUserString1(text); });
  Take(document.userString2, [&](const std::string& text) { context.SetUserString2(text); });
  Take(document.userString3, [&](const std::string& text) { context.SetUserString3(text); });
  Take(document.copyright, [&](const std::string& text) { context.SetCopyright(text); });
  Take(document.lineGap, [&](int gap) { context.SetLineGap(gap); });
  Take(document.widthFactor, [&](int percent) { context.SetWidthFactor(percent); });
  Take(document.ticksPerDivision, [&](Tick ticks) { context.SetTicksPerDivision(ticks); });
  Take(document.titlePosition, [&](int position) { context.SetTitlePosition(position); });
  Take(document.currentPage, [&](int page) { context.SetCurrentPage(page); });
  Take(document.paperSize, [&](geom::Size<int> size) { context.GetPageSize().SetPaperSize(size); });
  Take(document.margins,
       [&](geom::Rect<int> margins) { context.GetPageSize().SetMargins(margins); });
  Take(document.currentFont, [&](const LogFont& font) { context.SetCurrentFont(font); });
  Take(document.guitarTabFont, [&](const LogFont& font) { context.SetGuitarTabFont(font); });
}

}  // namespace qv
