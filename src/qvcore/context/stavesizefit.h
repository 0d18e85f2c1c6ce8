#pragma once
// A song whose system is taller than the printable page is shown with smaller staves, so that a
// system fits one page where the Layout dialog's stave sizes allow it: its tallest system, with
// the room the song's farthest notes and words take, where some size holds that one; else its
// staves in their own spaces. Where one step smaller lets a page hold two such systems instead
// of one, it takes that step, so a page is not left half blank. The size depends on the song
// alone: the fit starts from the default size, not from the size of the song before.

#include <map>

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
  // Each size's tallest system is a walk of the whole song: measured once.
  std::map<int, int> measured;
  const auto tallest = [&](int gap) {
    auto [size, added] = measured.try_emplace(gap, 0);
    if (added) size->second = SystemRoom::TallestSystem(song, kPrinter, gap);
    return size->second;
  };
  int gap = records::kDefaultLineGap;
  while (gap > records::kSmallestLineGap && tallest(gap) > usable) gap -= records::kLineGapStep;
  if (tallest(gap) > usable) {
    gap = bl::StaveListUtils::LineGapForOnePageSystems(song.GetStaves(), usable,
                                                       records::kDefaultLineGap, kPrinter);
  } else if (const int smaller = gap - records::kLineGapStep;
             smaller >= records::kSmallestLineGap && 2 * tallest(gap) > usable &&
             2 * tallest(smaller) <= usable) {
    gap = smaller;
  }
  context.SetLineGap(gap);
  FitHeadWidthToLineGap(context);
}

}  // namespace qv
