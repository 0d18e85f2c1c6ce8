#pragma once
// The commands that move the view of the score: go to a page or a bar, to the start or the
// end, page up and down (turning the page at the top and bottom of the view), previous and
// next page within the page limit, the zoom commands and the arrow keys. The page window
// scrolls, zooms and moves the marker; this decides which page or position to go to.
// Window thread only.
//
//   ViewNavigation navigation(&context, &pageView, &dialogs);
//   router.SetHandler(cmd::PageDown, [&](int) { navigation.CMPageDown(); });

#include <gsl/pointers>
#include <optional>
#include <string>
#include <string_view>

#include "qvcore/foundation/types.h"
#include "qvcore/records/gotoargs.h"

namespace qv {

class INavigationDialogs;
class IPageView;
class IQVContext;

class ViewNavigation {
 public:
  // Nothing is owned; all three outlive the commands.
  ViewNavigation(gsl::not_null<IQVContext*> context, gsl::not_null<IPageView*> view,
                 gsl::not_null<INavigationDialogs*> dialogs);

  void CMGoto();
  void CMGotoStart();
  void CMGotoEnd();
  void CMPageUp();
  void CMPageDown();
  void CMPreviousPage();
  void CMNextPage();
  void CMZoom100();
  void CMZoomOut();
  void CMZoomPage();
  void CMZoomPageWidth();
  void CMCursorLeft();
  void CMCursorRight();
  void CMCursorUp();
  void CMCursorDown();

  // The number of a Go To text's digits: empty for an empty text, a character that is not a
  // decimal digit, zero, or a number beyond a 32-bit signed integer.
  [[nodiscard]] static std::optional<int> GotoNumber(std::string_view digits);

 private:
  // Why the song has no such page or bar, to tell the user; nothing when it has it.
  [[nodiscard]] std::optional<std::string> MissingPosition(const records::GotoArgs& args,
                                                           std::optional<int> number);
  void GotoPage(int page);
  void GotoBar(int bar);
  [[nodiscard]] Tick BarStartTick(int bar);
  // Whether a page shows at least the first beat of the bar (counted from 1), music or not:
  // the empty bars after a song's music are there to be written in.
  [[nodiscard]] bool PageShowsBar(int bar);
  // The page that holds the song's end: 1 without an end, the page limit past the table.
  [[nodiscard]] int LastMusicPage();
  // The song's last page when the song ends before `page` (its music and the texts bound to
  // pages); nothing when the page is there.
  [[nodiscard]] std::optional<int> LastPageBefore(int page);
  // The bar (counted from 1) in which the song ends, when it ends before `bar`.
  [[nodiscard]] std::optional<int> LastBarBefore(int bar);
  // Whether the music ends on `page` or before it; looks no further than the page after it.
  [[nodiscard]] bool MusicEndsBy(int page);
  [[nodiscard]] int PageLimit() const;
  // The display list rebuilt and the page window repainted without erasing.
  void Refresh();
  void Repaint();

  gsl::not_null<IQVContext*> context_;
  gsl::not_null<IPageView*> view_;
  gsl::not_null<INavigationDialogs*> dialogs_;
};

}  // namespace qv
