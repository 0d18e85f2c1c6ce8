// The song's part of a page build.

#include <unordered_map>
#include <vector>

#include "qvcore/context/iqvcontext.h"
#include "qvcore/display/idisplayable.h"
#include "qvcore/display/idisplaylist.h"
#include "qvcore/layout/layout.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/objectlistutils.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/playmarkerset.h"
#include "qvcore/model/song.h"
#include "qvcore/model/track.h"

namespace qv {

namespace {

void AppendTo(DisplayObjects& objects, const DisplayObjects& more) {
  objects.insert(objects.end(), more.begin(), more.end());
}

// Each track's texts in text-list order, found in one pass over the texts.
std::unordered_map<const Track*, std::vector<MusicObjectImpl*>> TextsByTrack(
    const TextList& texts) {
  std::unordered_map<const Track*, std::vector<MusicObjectImpl*>> byTrack;
  for (const auto& text : texts) {
    if (text) byTrack[text->GetTrack().get()].push_back(text.get());
  }
  return byTrack;
}

}  // namespace

// Every track's notes and extras come from one walk of each list shared by the tracks; a
// track's objects are then its notes, its extras and its texts, as its own walk gives them.
void Song::CreateDisplayObjects(graphics::OutputDeviceType device) const {
  const PageRangeFn pageRange = [this] {
    const PageRange page = context->GetPageDetails().GetPage(context->GetCurrentPage());
    return std::pair<Tick, Tick>{page.startTick, page.endTick};
  };
  DisplayObjects objects =
      bl::ObjectListUtils::CollectDisplayObjectsInRange(GetGlobalsList(), device, pageRange);
  TrackList shown;
  for (const auto& track : GetTracks()) {
    if (track && track->IsShownOn(device)) shown.push_back(track);
  }
  const Layout& layout = context->GetLayout();
  const auto notes = bl::ObjectListUtils::CollectTracksDisplayObjects(layout, pageRange,
                                                                      GetNoteList(), device, shown);
  const auto extras = bl::ObjectListUtils::CollectTracksDisplayObjects(
      layout, pageRange, GetExtrasList(), device, shown);
  const auto texts = TextsByTrack(GetTextList());
  std::size_t next = 0;
  for (const auto& track : GetTracks()) {
    if (!track) continue;
    if (track->IsShownOn(device)) {
      AppendTo(objects, notes[next]);
      AppendTo(objects, extras[next]);
      ++next;
    }
    const auto own = texts.find(track.get());
    if (own == texts.end()) continue;
    for (auto* text : own->second) AppendTo(objects, text->CreateDisplayObjects(device));
  }
  AppendTo(objects, GetPlayMarkers().CreateDisplayObjects(device));
  context->GetDisplayList().AddObjects(objects);
}

}  // namespace qv
