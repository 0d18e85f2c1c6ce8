#pragma once
// A song whose system is taller than the printable page is shown with smaller staves, so that a
// system fits one page where the Layout dialog's stave sizes allow it: its tallest system, with
// the room the song's farthest notes and words take, where some size holds that one; else its
// staves in their own spaces. The size depends on the song alone: the fit starts from the
// default size, not from the size of the song before.

#include "qvcore/context/headwidth.h"
#include "qvcore/layout/systemroom.h"
#include "qvcore/model/ipagesize.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/records/layoutargs.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

inline void FitStaveSizeToPage(IQVContext& context, const ISong& song) {
  const IPageSize& page = context.GetPageSize();
  const int usable = page.GetPaperSize().height - page.GetMargins().top - page.GetMargins().bottom;
  constexpr auto kPrinter = graphics::OutputDeviceType::Printer;
  int gap = records::kDefaultLineGap;
  while (gap > records::kSmallestLineGap && SystemRoom::TallestSystem(song, kPrinter, gap) > usable)
    gap -= records::kLineGapStep;
  if (SystemRoom::TallestSystem(song, kPrinter, gap) > usable) {
    gap = bl::StaveListUtils::LineGapForOnePageSystems(song.GetStaves(), usable,
                                                       records::kDefaultLineGap, kPrinter);
  }
  context.SetLineGap(gap);
  FitHeadWidthToLineGap(context);
}

}  // namespace qv
