#include "qvcore/display/songdisplay.h"

#include <map>
#include <unordered_map>
#include <vector>

#include "qvcore/display/pagedisplayobjects.h"
#include "qvcore/layout/ilayoutholder.h"
#include "qvcore/layout/layout.h"
#include "qvcore/model/iplaymarkers.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/objectlistutils.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/song.h"
#include "qvcore/model/track.h"
#include "qvcore/model/trackpositions.h"
#include "qvcore/services/idisplayable.h"
#include "qvcore/services/idisplaylist.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

namespace {

void AppendTo(DisplayObjects& objects, const DisplayObjects& more) {
  objects.insert(objects.end(), more.begin(), more.end());
}

// What a page shows of one track: its notes, its extras and its texts.
struct TrackShare {
  const DisplayObjects* notes = nullptr;
  const DisplayObjects* extras = nullptr;
  const std::vector<MusicObjectImpl*>* texts = nullptr;
};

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
// track's objects are then its notes, its extras and its texts, as its own walk gives them,
// track by track in list order. Only the tracks with something on the page are looked at.
void AddSongToPage(const Song& song, IQVContext& context, graphics::OutputDeviceType device) {
  const PageRangeFn pageRange = [&context] {
    const PageRange page = context.GetPageDetails().GetPage(context.GetCurrentPage());
    return std::pair<Tick, Tick>{page.startTick, page.endTick};
  };
  DisplayObjects objects =
      bl::ObjectListUtils::CollectDisplayObjectsInRange(song.GetGlobalsList(), device, pageRange);
  const Layout& layout = LayoutOf(context);
  const auto shown = [device](const Track& track) { return track.IsShownOn(device); };
  const auto notes = bl::ObjectListUtils::CollectPageDisplayObjectsByTrack(
      layout, pageRange, song.GetNoteList(), device, shown);
  const auto extras = bl::ObjectListUtils::CollectPageDisplayObjectsByTrack(
      layout, pageRange, song.GetExtrasList(), device, shown);
  const auto texts = TextsByTrack(song.GetTextList());

  thread_local TrackPositions positions;
  const TrackList& tracks = song.GetTracks();
  std::map<std::size_t, TrackShare> shares;
  for (const auto& [track, own] : notes) {
    if (const auto at = positions.Find(tracks, track)) shares[*at].notes = &own;
  }
  for (const auto& [track, own] : extras) {
    if (const auto at = positions.Find(tracks, track)) shares[*at].extras = &own;
  }
  for (const auto& [track, own] : texts) {
    if (const auto at = positions.Find(tracks, track)) shares[*at].texts = &own;
  }
  for (const auto& [position, share] : shares) {
    if (share.notes) AppendTo(objects, *share.notes);
    if (share.extras) AppendTo(objects, *share.extras);
    if (!share.texts) continue;
    for (auto* text : *share.texts) AppendTo(objects, text->CreateDisplayObjects(device));
  }
  AppendTo(objects, song.GetPlayMarkers().CreateDisplayObjects(device));
  context.GetDisplayList().AddObjects(objects);
}

}  // namespace qv
