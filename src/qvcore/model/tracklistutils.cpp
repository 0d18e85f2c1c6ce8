/*
 * Edits and searches a track list that the caller owns; nothing is kept between calls. Add and
 * Remove change the list, record the change with the undo manager while recording is on, and
 * notify last, so listeners find the finished state. The other functions neither record nor
 * notify, so a caller of RemoveAll must handle undo, the signal and the current track itself.
 */
#include "qvcore/model/tracklistutils.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_set>

#include "notifier/inotifier.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/stringutils.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/model/track.h"

namespace qv::bl::TrackListUtils {

namespace {

constexpr int kTrackListChangedSignal = 1;

}  // namespace

void Add(TrackList& tracks, INotifier* notifier, IUndoManager* undoManager,
         const std::shared_ptr<Track>& track) {
  if (track->GetId() == 0) track->SetId(NewObjectId());
  tracks.push_back(track);
  // An object without a snapshot is recorded as added. No entry is made when the track reports a
  // change in the current operation.
  if (!track->ChangedInOperation(undoManager->GetOperation()) && undoManager->IsEnabled()) {
    undoManager->GetUndo().Register(track, nullptr, "");
  }
  notifier->Notify(kTrackListChangedSignal);
}

void Remove(TrackList& tracks, INotifier* notifier, IUndoManager* undoManager, ISong& song,
            const std::shared_ptr<Track>& track) {
  const bool present = std::ranges::find(tracks, track) != tracks.end();
  // A snapshot without an object is recorded as deleted. A track not in the list leaves no entry,
  // though the signal still goes out.
  if (present && undoManager->IsEnabled()) undoManager->GetUndo().Register(nullptr, track, "");
  std::erase(tracks, track);
  const auto current = song.GetCurrentTrack().lock();
  // The erasure comes first, so First cannot pick the removed track again.
  if (!current || current == track) song.SetCurrentTrack(First(tracks));
  notifier->Notify(kTrackListChangedSignal);
}

bool ContainsName(const TrackList& tracks, const std::string& name) {
  return std::ranges::any_of(tracks, [&](const auto& track) { return track->GetName() == name; });
}

std::shared_ptr<Track> FindByName(const TrackList& tracks, const std::string& name) {
  const auto found = std::ranges::find_if(
      tracks, [&](const auto& track) { return EqualsIgnoringAsciiCase(track->GetName(), name); });
  return found == tracks.end() ? nullptr : *found;
}

void SelectTrackByName(const TrackList& tracks, ISong& song, const std::string& name) {
  song.SetCurrentTrack(FindByName(tracks, name));
}

std::string MakeDefaultName(const TrackList& tracks, const std::string& base, int firstNumber) {
  const std::string stem = base.empty() ? "Untitled Track" : base;
  // With "Untitled Track 1" taken, an empty base and firstNumber 1 give "Untitled Track 2". The
  // 64-bit counter can pass the largest int without overflowing.
  for (std::int64_t number = firstNumber;; ++number) {
    std::string candidate = fmt::format("{} {}", stem, number);
    if (!ContainsName(tracks, candidate)) return candidate;
  }
}

TrackList Filter(const TrackList& tracks,
                 const std::function<bool(const std::shared_ptr<Track>&)>& keep) {
  TrackList kept;
  std::ranges::copy_if(tracks, std::back_inserter(kept), keep);
  return kept;
}

std::shared_ptr<Track> First(const TrackList& tracks) {
  return tracks.empty() ? nullptr : tracks.front();
}

void RemoveAll(TrackList& tracks, const TrackList& remove) {
  // Tracks are matched by identity, not by name, and the set spares a walk through `remove` for
  // each track.
  const std::unordered_set<const Track*> removed = [&remove] {
    std::unordered_set<const Track*> set;
    for (const auto& track : remove) set.insert(track.get());
    return set;
  }();
  std::erase_if(tracks, [&](const auto& track) { return removed.contains(track.get()); });
}

}  // namespace qv::bl::TrackListUtils
