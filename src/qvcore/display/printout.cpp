#include "qvcore/display/printout.h"

#include <algorithm>
#include <limits>

#include "common/log.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/surface.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/model/ipagesize.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/services/idisplaylist.h"
#include "qvcore/services/ipagewindow.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/services/outputdevicetype.h"
#include "qvcore/symbols/ipagetext.h"

namespace qv {

using Device = graphics::OutputDeviceType;

Printout::Printout(gsl::not_null<IQVContext*> context)
    : context_(context), savedPage_(context->GetCurrentPage()) {
  context_->SetAbortPrint(false);
}

Printout::~Printout() { ShowSavedPage(); }

// Counting and printing lay out the printer's pages: the window's page and its rulers come back.
void Printout::ShowSavedPage() {
  context_->GetPageDetails().GotoPage(Device::Display, savedPage_);
  context_->SetCurrentPage(savedPage_);
  context_->GetDisplayList().SetNeedsRebuild(true);
  if (IPageWindow* window = context_->GetPageWindow()) window->Invalidate(false);
}

geom::Size<int> Printout::GetPageSize() const {
  const auto paper = context_->GetPageSize().GetPaperSize();
  return {paper.width / 2, paper.height / 2};
}

Printout::DialogInfo Printout::GetDialogInfo() { return {1, CountPages(), 0, 0}; }

bool Printout::HasPage(int page) {
  if (context_->GetAbortPrint()) return false;
  return page <= CountPages();
}

int Printout::CountPages() {
  if (pageCount_) return *pageCount_;
  const int texts = LastPageOfTexts();
  // A text bound to a page past the limit is on no page the job lays out.
  const int limit = context_->GetControlFlags().maxNumPages;
  if (texts > limit) pastPageLimit_ = true;
  pageCount_ = std::max(LastPageOfMusic(), std::min(texts, limit));
  // The print dialog shows over the window's page, not over the last one counted.
  ShowSavedPage();
  return *pageCount_;
}

int Printout::LastPageOfMusic() {
  const auto song = context_->GetSong();
  if (!song) return 0;
  // The end is the first tick after the music.
  const Tick last = std::max<Tick>(song->GetEndOfSongTick() - 1, 0);
  PageDetails& pages = context_->GetPageDetails();
  const int page = pages.LastPageForTick(Device::Printer, last);
  if (page >= 0) return page;
  QV_LOG_WARN("the song runs past the page limit: printing the pages laid out");
  pastPageLimit_ = true;
  return pages.GotoPage(Device::Printer, std::numeric_limits<int>::max()) - 1;
}

int Printout::LastPageOfTexts() const {
  const auto song = context_->GetSong();
  if (!song) return 0;
  int highest = 0;
  for (const auto& text : song->GetTextList()) {
    if (const auto* onPage = dynamic_cast<const IPageText*>(text.get())) {
      highest = std::max(highest, onPage->GetOnPages());
    }
  }
  return highest;
}

void Printout::PrintPage(int page, gdi::DeviceContext& dc) {
  if (context_->GetAbortPrint()) return;
  IPageWindow* window = context_->GetPageWindow();
  if (window == nullptr) {
    QV_LOG_ERROR("no page window to build page {} on", page);
    return;
  }
  context_->GetPageDetails().GotoPage(Device::Printer, page);
  context_->SetCurrentPage(page);
  // A PDF surface records every drawn area as a region of rectangles; a white page first
  // keeps that region one rectangle.
  dc.GetSurface().PaintWhite();
  window->SetWorld(dc);
  window->DoPage(dc);
  context_->GetDisplayList().ShowObjects(dc);
}

}  // namespace qv
