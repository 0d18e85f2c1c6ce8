/*
 * Decides which page or position the view goes to and leaves the scrolling, zooming and marker to
 * the page view. Commands that may change the page end in Refresh, which has the display list
 * rebuilt, while scrolling within a page and zooming only repaint. Pages and bars are counted from
 * 1 here. PageForTick answers where a tick lies, and a negative answer means it was not found
 * within the pages searched. Several methods give it a page limit so that no more pages are laid
 * out than the question needs.
 */
#include "qvcore/frame/viewnavigation.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>

#include "qvcore/foundation/controlflags.h"
#include "qvcore/frame/inavigationdialogs.h"
#include "qvcore/frame/ipageview.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/songutils.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/records/editstate.h"
#include "qvcore/services/idisplaylist.h"
#include "qvcore/services/ipagewindow.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/ipagetext.h"

namespace qv {
namespace {

constexpr int kZoomOutStep = 4;
constexpr int kMiddleC = 35;

// The highest page a text of the song is bound to; 0 when none is bound to a page.
int LastTextPage(const ISong& song) {
  // Starting from 0 means that a text with a page number of 0 or less does not count as bound.
  // Objects that are not page texts are passed over by the cast.
  int last = 0;
  for (const auto& object : song.GetTextList()) {
    if (const auto* text = dynamic_cast<const IPageText*>(object.get())) {
      last = std::max(last, text->GetOnPages());
    }
  }
  return last;
}

// A number as a message repeats it: a long one shortened, so the box stays narrow.
std::string ShownNumber(const std::string& text) {
  constexpr std::size_t kShownDigits = 12;
  if (text.size() <= kShownDigits) return text;
  return fmt::format("{}... ({} digits)", text.substr(0, kShownDigits), text.size());
}

}  // namespace

ViewNavigation::ViewNavigation(gsl::not_null<IQVContext*> context, gsl::not_null<IPageView*> view,
                               gsl::not_null<INavigationDialogs*> dialogs)
    : context_(context), view_(view), dialogs_(dialogs) {}

std::optional<int> ViewNavigation::GotoNumber(std::string_view digits) {
  // The digit check comes first because std::from_chars would accept a minus sign and would stop
  // quietly at a trailing letter.
  if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // "2147483647" is taken, "2147483648" fails as out of range, and "000" parses but is refused as
  // zero.
  if (error != std::errc() || end != digits.data() + digits.size() || number == 0) {
    return std::nullopt;
  }
  return number;
}

void ViewNavigation::CMGoto() {
  // The text has to come back from the dialog as digits alone, with the choice of page or bar in
  // isPage: GotoNumber finds no number in "p1" itself.
  records::GotoArgs args{"p1", false};
  if (!dialogs_->RunGoto(args) || args.text.empty()) return;
  const auto number = GotoNumber(args.text);
  // An empty number always yields a message here, so number holds a value wherever it is
  // dereferenced below.
  if (const auto missing = MissingPosition(args, number)) {
    dialogs_->ShowNavigationWarning(*missing);
    // Looking for the page laid out the pages after the one shown: show it again.
    Refresh();
    return;
  }
  if (args.isPage) {
    GotoPage(*number);
  } else {
    GotoBar(*number);
  }
  Refresh();
}

std::optional<std::string> ViewNavigation::MissingPosition(const records::GotoArgs& args,
                                                           std::optional<int> number) {
  const char* kind = args.isPage ? "page" : "bar";
  if (!number) return fmt::format("There is no {} {}.", kind, ShownNumber(args.text));
  // Asked before LastBarBefore, because an empty bar after the music may still be on a page and is
  // then a valid goal.
  if (!args.isPage && PageShowsBar(*number)) return std::nullopt;
  const std::optional<int> last = args.isPage ? LastPageBefore(*number) : LastBarBefore(*number);
  // No last position means that the page or bar exists or that no end could be determined; either
  // way the command goes ahead.
  if (!last) return std::nullopt;
  return fmt::format("There is no {} {}: the song ends {} {} {}.", kind, *number,
                     args.isPage ? "on" : "in", kind, *last);
}

std::optional<int> ViewNavigation::LastPageBefore(int page) {
  const auto song = context_->GetSong();
  if (!song) return std::nullopt;
  const int textPage = LastTextPage(*song);
  // A text bound to the asked page or a later one proves that the page exists, without laying
  // anything out.
  if (textPage >= page) return std::nullopt;
  // Pages are laid out no further than the one asked for.
  const int musicPage = context_->GetPageDetails().PageForTick(graphics::OutputDeviceType::Display,
                                                               song->GetEndOfSongTick(), page);
  // The end was not found up to the asked page, so that page is not beyond the song.
  if (musicPage < 0) return std::nullopt;
  // With page 9 asked, music ending on page 3 and a text on page 5, the song ends on page 5. The 1
  // makes sure that page 1 is never reported missing.
  const int last = std::max({musicPage, textPage, 1});
  return last < page ? std::optional<int>(last) : std::nullopt;
}

std::optional<int> ViewNavigation::LastBarBefore(int bar) {
  const auto song = context_->GetSong();
  const Tick end = song ? song->GetEndOfSongTick() : kNoTick;
  if (end == kNoTick) return std::nullopt;
  const auto meter = bl::TimeSigUtils::DefaultMeter(context_);
  // The end mark is where the last bar stops: the bar holding the tick before it is the last.
  const Bar last = bl::TimeSigUtils::BarForTick(song->GetGlobalsList(), std::max<Tick>(end - 1, 0),
                                                context_->GetCrotchetDuration(), meter.numerator,
                                                meter.denominator) +
                   1;
  return last < bar ? std::optional<int>(static_cast<int>(last)) : std::nullopt;
}

void ViewNavigation::GotoPage(int page) {
  context_->GetPageDetails().GotoPage(graphics::OutputDeviceType::Display, page);
}

Tick ViewNavigation::BarStartTick(int bar) {
  const auto song = context_->GetSong();
  if (!song) return kNoTick;
  const auto meter = bl::TimeSigUtils::DefaultMeter(context_);
  // TickForBar counts bars from 0, so bar 1 is asked for as 0.
  return bl::TimeSigUtils::TickForBar(song->GetGlobalsList(), bar - 1,
                                      context_->GetCrotchetDuration(), meter.numerator,
                                      meter.denominator);
}

bool ViewNavigation::PageShowsBar(int bar) {
  const auto song = context_->GetSong();
  if (!song) return false;
  const Tick endMark = bl::SongUtils::EndOfSongTick(song->GetGlobalsList());
  const Tick tick = BarStartTick(bar);
  // A bar starting at or after the end mark is not shown. Without an end mark only the pages
  // decide.
  if (tick == kNoTick || (endMark != kNoTick && tick >= endMark)) return false;
  PageDetails& pages = context_->GetPageDetails();
  const int page = pages.PageForTick(graphics::OutputDeviceType::Display, tick);
  if (page < 1) return false;
  const PageRange range = pages.GetPage(page);
  // The first beat must end before the page does. On a page from 0 to 3840 with a crotchet of 240,
  // a bar starting at 2880 passes, while one at 3600 fails because 3840 is not less than 3840.
  return range.startTick <= tick && tick + context_->GetCrotchetDuration() < range.endTick;
}

void ViewNavigation::GotoBar(int bar) {
  const auto song = context_->GetSong();
  if (!song) return;
  const Tick tick = BarStartTick(bar);
  // The marker's stave is held weakly and may be gone. The marker stays on its stave if the song
  // still has it, otherwise it goes to the first stave; a song without staves passes a null one.
  std::shared_ptr<Stave> stave = context_->GetEditState().markerPosition.stave.lock();
  // A stave of the song before (after File > New or Open) is no stave of this one.
  if (stave && std::ranges::find(song->GetStaves(), stave) == song->GetStaves().end())
    stave.reset();
  if (!stave && !song->GetStaves().empty()) stave = song->GetStaves().front();
  view_->SetMarkerPosBP(tick, kMiddleC, stave);
}

void ViewNavigation::CMGotoStart() {
  if (context_->GetCurrentPage() > 1) GotoPage(1);
  view_->ScrollToTop();
  Refresh();
}

int ViewNavigation::LastMusicPage() {
  const auto song = context_->GetSong();
  const Tick end = song ? song->GetEndOfSongTick() : -1;
  if (end == -1) return 1;
  // No page limit is given, so the search may lay out everything up to the song's end. MusicEndsBy
  // is the cheaper question when only one page matters.
  const int page = context_->GetPageDetails().PageForTick(graphics::OutputDeviceType::Display, end);
  // Music beyond the page table runs to the last page there is.
  return page < 0 ? PageLimit() : std::max(page, 1);
}

bool ViewNavigation::MusicEndsBy(int page) {
  const auto song = context_->GetSong();
  const Tick end = song ? song->GetEndOfSongTick() : -1;
  if (end == -1) return page >= 1;
  // For page 3 the search stops at page 4: an end found on page 3 answers true, one found on page
  // 4 answers false.
  const int found =
      context_->GetPageDetails().PageForTick(graphics::OutputDeviceType::Display, end, page + 1);
  // Not found by the next page: the music runs past this page, or past the page table.
  return found < 0 ? page >= PageLimit() : page >= std::max(found, 1);
}

void ViewNavigation::CMGotoEnd() {
  const auto song = context_->GetSong();
  const int textPage = song ? LastTextPage(*song) : 0;
  // A text bound to a page after the music counts as the end, too: with music to page 4 and a text
  // on page 6 this goes to page 6.
  GotoPage(std::max(textPage, LastMusicPage()));
  view_->ScrollToBottom();
  Refresh();
}

void ViewNavigation::CMPageDown() {
  // While the view can still scroll within the page, a repaint is enough; the page is turned only
  // when it cannot.
  if (view_->PageDown()) return Repaint();
  const int current = context_->GetCurrentPage();
  // Only the music counts here, so paging down stops where it ends. CMNextPage goes on to empty
  // pages up to the limit.
  if (MusicEndsBy(current)) return;
  view_->ScrollToTop();
  if (current < PageLimit()) GotoPage(current + 1);
  Refresh();
}

void ViewNavigation::CMPageUp() {
  if (view_->PageUp()) return Repaint();
  const int current = context_->GetCurrentPage();
  if (current < 2) return;
  // The previous page is entered at its bottom, so that paging up reads on backwards without a
  // jump.
  view_->ScrollToBottom();
  GotoPage(current - 1);
  Refresh();
}

void ViewNavigation::CMPreviousPage() {
  const int current = context_->GetCurrentPage();
  if (current < 2) return;
  GotoPage(current - 1);
  Refresh();
}

void ViewNavigation::CMNextPage() {
  const int current = context_->GetCurrentPage();
  // The page limit is the only bound, so pages after the music can be reached.
  if (current >= PageLimit()) return;
  GotoPage(current + 1);
  Refresh();
}

void ViewNavigation::CMZoom100() {
  view_->Zoom100();
  Repaint();
}

void ViewNavigation::CMZoomOut() {
  view_->ZoomOut(kZoomOutStep);
  Repaint();
}

void ViewNavigation::CMZoomPage() {
  view_->ZoomPage();
  Repaint();
}

void ViewNavigation::CMZoomPageWidth() {
  view_->ZoomPageWidth();
  Repaint();
}

// The arrow keys are handed straight to the view, with no rebuild or repaint requested from here.
void ViewNavigation::CMCursorLeft() { view_->OnLeftArrow(); }
void ViewNavigation::CMCursorRight() { view_->OnRightArrow(); }
void ViewNavigation::CMCursorUp() { view_->OnUpArrow(); }
void ViewNavigation::CMCursorDown() { view_->OnDownArrow(); }

int ViewNavigation::PageLimit() const { return context_->GetControlFlags().maxNumPages; }

void ViewNavigation::Refresh() {
  // Marked before the repaint is requested, so that the paint that follows finds the display list
  // due for rebuilding.
  context_->GetDisplayList().SetNeedsRebuild(true);
  Repaint();
}

void ViewNavigation::Repaint() {
  if (IPageWindow* page = context_->GetPageWindow()) page->Invalidate(false);
}

}  // namespace qv
