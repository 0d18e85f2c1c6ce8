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
  // Hidden tracks stay as empty entries, so the walks' lists line up with the tracks.
  const TrackList& tracks = GetTracks();
  TrackList shown;
  shown.reserve(tracks.size());
  for (const auto& track : tracks) {
    shown.push_back(track && track->IsShownOn(device) ? track : nullptr);
  }
  const Layout& layout = context->GetLayout();
  const auto notes = bl::ObjectListUtils::CollectTracksDisplayObjects(layout, pageRange,
                                                                      GetNoteList(), device, shown);
  const auto extras = bl::ObjectListUtils::CollectTracksDisplayObjects(
      layout, pageRange, GetExtrasList(), device, shown);
  const auto texts = TextsByTrack(GetTextList());
  for (std::size_t index = 0; index < tracks.size(); ++index) {
    if (!tracks[index]) continue;
    AppendTo(objects, notes[index]);
    AppendTo(objects, extras[index]);
    const auto own = texts.find(tracks[index].get());
    if (own == texts.end()) continue;
    for (auto* text : own->second) AppendTo(objects, text->CreateDisplayObjects(device));
  }
  AppendTo(objects, GetPlayMarkers().CreateDisplayObjects(device));
  context->GetDisplayList().AddObjects(objects);
}

}  // namespace qv
