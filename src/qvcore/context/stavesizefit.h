#pragma once
// A song whose system is taller than the printable page is shown with smaller staves, so that a
// system fits one page where the Layout dialog's stave sizes allow it. The size depends on the
// song alone: the fit starts from the default size, not from the size of the song before.

#include "qvcore/context/headwidth.h"
#include "qvcore/model/ipagesize.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/records/layoutargs.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

inline void FitStaveSizeToPage(IQVContext& context, const ISong& song) {
  const IPageSize& page = context.GetPageSize();
  const int usable = page.GetPaperSize().height - page.GetMargins().top - page.GetMargins().bottom;
  context.SetLineGap(bl::StaveListUtils::LineGapForOnePageSystems(
      song.GetStaves(), usable, records::kDefaultLineGap, graphics::OutputDeviceType::Printer));
  FitHeadWidthToLineGap(context);
}

}  // namespace qv
