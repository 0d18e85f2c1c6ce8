#pragma once
// Free functions over the song's vector of tracks: add and remove with undo, look-ups by
// name, default names, filtering.

#include <functional>
#include <memory>
#include <string>

#include "qvcore/model/isong.h"

namespace qv {
class INotifier;
class IUndoManager;
}  // namespace qv

namespace qv::bl::TrackListUtils {

// Gives the track an id when it has none, appends it, records the addition for undo and fires
// the track-list signal. Notifier and undo manager must not be null.
void Add(TrackList& tracks, INotifier* notifier, IUndoManager* undoManager,
         const std::shared_ptr<Track>& track);
// Erases the track, recording the deletion for undo. When the song's current track is gone or
// was the removed one, the first remaining track (or none) becomes current.
void Remove(TrackList& tracks, INotifier* notifier, IUndoManager* undoManager, ISong& song,
            const std::shared_ptr<Track>& track);
// Exact, case-sensitive name match.
[[nodiscard]] bool ContainsName(const TrackList& tracks, const std::string& name);
// The first track whose name matches ignoring letter case; empty when none.
[[nodiscard]] std::shared_ptr<Track> FindByName(const TrackList& tracks, const std::string& name);
// Makes the track of that name current (none when no track has it).
void SelectTrackByName(const TrackList& tracks, ISong& song, const std::string& name);
// base + " " + n for the first n from firstNumber on that no track's name equals exactly;
// the base is "Untitled Track" when empty.
[[nodiscard]] std::string MakeDefaultName(const TrackList& tracks, const std::string& base,
                                          int firstNumber);
[[nodiscard]] TrackList Filter(const TrackList& tracks,
                               const std::function<bool(const std::shared_ptr<Track>&)>& keep);
[[nodiscard]] std::shared_ptr<Track> First(const TrackList& tracks);
// Erases every track that also stands in `remove`, keeping the order of the rest.
void RemoveAll(TrackList& tracks, const TrackList& remove);

}  // namespace qv::bl::TrackListUtils
