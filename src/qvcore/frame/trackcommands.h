#pragma once
// The commands on the song's tracks: add an untitled track, delete a track with everything on
// it, and merge a track into another chosen in the "Select Track" dialog. Each is one undo
// step. Window thread only.

#include <memory>

#include "qvcore/frame/editcommandservices.h"

namespace qv::records {
struct ChooseTrackArgs;
}  // namespace qv::records

namespace qv {

class CommandRouter;
class Track;

class TrackCommands {
 public:
  class IDialogs {
   public:
    virtual ~IDialogs() = default;
    // The "Select Track" dialog: true for OK.
    virtual bool RunChooseTrack(records::ChooseTrackArgs& args) = 0;
  };

  // The notifier's keyed signal of a changed track list.
  static constexpr int kTrackListChanged = 1;

  TrackCommands(EditCommandServices services, IDialogs* dialogs);

  void Register(CommandRouter& router);

  void CMAddTrack();
  void CMMergeCurrentTrack();
  void CMDeleteCurrentTrack();
  // Nothing while the player plays.
  void DeleteTrack(const std::shared_ptr<Track>& track);
  // Moves the track's objects to the chosen track and deletes it, as one step; nothing for a
  // track that is not editable or when the dialog is cancelled.
  void ReassignTrack(const std::shared_ptr<Track>& track);

 private:
  // Deletes the track and its objects within the operation already open.
  void DeleteWithin(const std::shared_ptr<Track>& track);

  EditCommandServices services_;
  IDialogs* dialogs_;
};

}  // namespace qv
