/*
 * Collects the beams among a song's extras and holds them against the systems of the layout,
 * counting those that lost notes. One entry point uses the rulers already there; the other first
 * has the pages laid out afresh, because without rulers there is nothing to compare with and the
 * answer is 0.
 */
#include "qvcore/layout/beamsystems.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "qvcore/edits/beamsystemedits.h"
#include "qvcore/layout/ilayoutholder.h"
#include "qvcore/layout/layout.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/note.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/services/outputdevicetype.h"

namespace qv::bl::BeamSystems {
namespace {

std::vector<std::shared_ptr<Beam>> BeamsOf(const ISong& song) {
  std::vector<std::shared_ptr<Beam>> beams;
  for (const auto& [key, object] : song.GetExtrasList()) {
    if (auto beam = std::dynamic_pointer_cast<Beam>(object)) beams.push_back(std::move(beam));
  }
  return beams;
}

// The number of the beams that lost notes.
int KeepEachOnOneSystem(const std::vector<std::shared_ptr<Beam>>& beams, const Layout& layout) {
  int mended = 0;
  for (const auto& beam : beams) mended += KeepOnOneSystem(*beam, layout) ? 1 : 0;
  return mended;
}

}  // namespace

int KeepAllOnOneSystem(ISong& song, const Layout& layout) {
  return layout.HasRulers() ? KeepEachOnOneSystem(BeamsOf(song), layout) : 0;
}

int LayOutAndKeepAllOnOneSystem(IQVContext& context) {
  const auto song = context.GetSong();
  if (!song) return 0;
  const auto beams = BeamsOf(*song);
  // Stays kNoTick when no beam has a live note, and then the layout is left untouched.
  Tick lastBeamed = kNoTick;
  for (const auto& beam : beams) {
    for (const auto& note : LiveNotesOf(*beam)) lastBeamed = std::max(lastBeamed, note->GetTick());
  }
  if (lastBeamed == kNoTick) return 0;
  // Laying the pages out from the first adds the systems of each page to the layout.
  Layout& layout = LayoutOf(context);
  // The old rulers go before the pages are invalidated, so the new walk does not add its systems
  // beside stale ones.
  layout.Clear();
  PageDetails& pages = context.GetPageDetails();
  pages.InvalidateFrom(0);
  // Asked for the laying out it causes; the page number itself matters only when negative, as no
  // page was found.
  if (pages.PageForTick(graphics::OutputDeviceType::Display, lastBeamed) < 0) return 0;
  return layout.HasRulers() ? KeepEachOnOneSystem(beams, layout) : 0;
}

}  // namespace qv::bl::BeamSystems
