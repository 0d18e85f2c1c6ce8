/*
 * Adds, deletes and merges tracks of the open song, each as one undoable operation. The delete and
 * merge commands look up the song's current track and pass it to DeleteTrack or ReassignTrack, and
 * both of these end in DeleteWithin, which does the removal through the song's selection. The
 * operation has to be opened before the first change, and DeleteWithin relies on its caller for
 * that. While the song is playing, none of these changes is made.
 */
#include "qvcore/frame/trackcommands.h"

#include <utility>

#include "common/log.h"
#include "notifier/inotifier.h"
#include "qvcore/edits/selectionedits.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/frame/batchedit.h"
#include "qvcore/frame/commandrouter.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/song.h"
#include "qvcore/model/track.h"
#include "qvcore/model/tracklistutils.h"
#include "qvcore/records/choosetrackargs.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/records/editselectedargs.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

constexpr int kAddTrackName = 25;
constexpr int kDeleteTrackName = 306;
constexpr const char* kMergeTrackName = "Merge Track";

// An Edit Selected record that changes only the track.
records::EditSelectedArgs MoveToTrack(const std::string& name) {
  records::EditSelectedArgs args;
  // These five fields get the mark for mixed values, which leaves them unchanged in the edit;
  // trackName is the one that carries a real value.
  args.position = args.staveName = args.channel = args.octave = args.noteName =
      records::kMultipleValues;
  args.trackName = name;
  return args;
}

}  // namespace

TrackCommands::TrackCommands(EditCommandServices services, IDialogs* dialogs)
    : services_(std::move(services)), dialogs_(dialogs) {}

// Two ids lead to CMAddTrack, so both add a track in the same way. The handlers capture this, so
// the router must not run them once this object is gone.
void TrackCommands::Register(CommandRouter& router) {
  router.SetHandler(cmd::AddTrack, [this](int) { CMAddTrack(); });
  router.SetHandler(cmd::AddTrackFromPalette, [this](int) { CMAddTrack(); });
  router.SetHandler(cmd::MergeCurrentTrack, [this](int) { CMMergeCurrentTrack(); });
  router.SetHandler(cmd::DeleteCurrentTrack, [this](int) { CMDeleteCurrentTrack(); });
}

void TrackCommands::CMAddTrack() {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  if (!song || editcommand::IsPlaying(context)) return;
  // Opened only after the checks, so a refused command leaves no empty operation behind, and
  // before Add, so that the new track belongs to it.
  song->StartNewOperation(ResourceStrings::GetString(kAddTrackName), kUndoableOperation);
  const std::string name = bl::TrackListUtils::MakeDefaultName(song->GetTracks(), "", 0);
  const auto track =
      MakeTrack(&context, song, services_.notifier.get(), context.GetUndoManager(), name, 0, 0, "",
                kNewTrackColour, 0, kNewTrackVelocity, ObjectAttributes{}, 0);
  bl::TrackListUtils::Add(song->GetTracks(), services_.notifier.get(), context.GetUndoManager(),
                          track);
  services_.notifier->Notify(kTrackListChanged);
}

void TrackCommands::CMMergeCurrentTrack() {
  const auto song = services_.context->GetSong();
  const auto track = song ? Song::CurrentTrack(*song) : nullptr;
  if (!track) return;
  ReassignTrack(track);
  services_.notifier->Notify(kTrackListChanged);
}

void TrackCommands::CMDeleteCurrentTrack() {
  const auto song = services_.context->GetSong();
  const auto track = song ? Song::CurrentTrack(*song) : nullptr;
  if (!track) return;
  DeleteTrack(track);
  services_.notifier->Notify(kTrackListChanged);
}

// Opens an operation of its own, so it is not for use inside another one; code that already has
// one open calls DeleteWithin.
void TrackCommands::DeleteTrack(const std::shared_ptr<Track>& track) {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  if (!song || !track || editcommand::IsPlaying(context)) return;
  song->StartNewOperation(ResourceStrings::GetString(kDeleteTrackName), kUndoableOperation);
  DeleteWithin(track);
}

// The song is used here without a check: the caller must have made sure that one is open and must
// have started the operation.
void TrackCommands::DeleteWithin(const std::shared_ptr<Track>& track) {
  IQVContext& context = *services_.context;
  ISelectList& selection = context.GetSong()->GetSelectList();
  {
    BatchEdit batch(&context, services_.showBusy);
    // Everything selected is about to be deleted, so the old selection is dropped first and only
    // the track and what is attached to it are put in.
    selection.DeselectAll();
    selection.Add(track);
    track->SelectAttached();
    selection.ClearObjects();
  }
  services_.notifier->Notify(kTrackListChanged);
  editcommand::RebuildAndRepaint(context);
}

void TrackCommands::ReassignTrack(const std::shared_ptr<Track>& track) {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  if (!song || !track || !track->IsEditable() || !dialogs_) return;
  if (editcommand::IsPlaying(context)) return;
  records::ChooseTrackArgs args;
  // The second argument is true for the first name only, as the list is still empty then: for
  // tracks A and B it is true, then false.
  for (const auto& each : song->GetTracks())
    args.tracks.Add(each->GetName(), args.tracks.strings.empty());
  // Nothing in the song has changed up to here, so cancelling leaves neither an edit nor an undo
  // step.
  if (!dialogs_->RunChooseTrack(args)) return;
  const auto& names = args.tracks.strings;
  const int chosen = args.tracks.selection;
  // With three names, 0 to 2 pass; -1 and 3 are turned down before the cast to an unsigned index.
  if (chosen < 0 || chosen >= static_cast<int>(names.size())) return;
  const auto edit = MoveToTrack(names[static_cast<std::size_t>(chosen)]);
  // The move and the deletion are one step, so one undo brings the track back whole.
  song->StartNewOperation(kMergeTrackName, kUndoableOperation);
  ISelectList& selection = song->GetSelectList();
  selection.DeselectAll();
  track->SelectAttached();
  {
    BatchEdit batch(&context);
    for (const auto& object : SelectedObjects(selection.GetObjects())) {
      const auto music = std::dynamic_pointer_cast<MusicObjectImpl>(object);
      // Selected objects that are not music objects, and connectors, are passed over; only the
      // others are given the new track name.
      if (!music || IsConnectorType(music->GetObjectType())) continue;
      // A failed move is logged and the loop goes on, so one object doesn't stop the others from
      // moving.
      if (const auto moved = music->EditSelected(edit); !moved) {
        QV_LOG_ERROR("merge track: {} kept its track: {}", music->GetTypeName(),
                     moved.error().description);
      }
    }
    // Runs after the loop, so that beaming sees the notes where the moves have put them, and
    // within the same batch.
    SelectionEdits::AutoBeam(*song);
  }
  // Not DeleteTrack, which would start a second operation and split the merge into two undo steps.
  DeleteWithin(track);
}

}  // namespace qv
