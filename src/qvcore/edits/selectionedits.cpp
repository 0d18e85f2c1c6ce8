/*
 * Runs the quantise, edit and shift commands over a copy of the selection, so changes to the live
 * list do not disturb the walk. EditSelected makes its checks and asks its question before it
 * opens the operation, then sets fields, pitches and keys and ends in AutoBeam, which drops
 * connectors that no longer fit and cuts beams that cross systems. Shift hands its objects to
 * MovePlaced, which orders them and moves them as one group; RegionEdits uses the same method with
 * lists of its own. The audio and visual passes and the detaching open no operation themselves.
 */
#include "qvcore/edits/selectionedits.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "common/log.h"
#include "notifier/inotifier.h"
#include "qvcore/edits/beamsystemedits.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/foundation/stringutils.h"
#include "qvcore/model/ibeam.h"
#include "qvcore/model/ipagemeasure.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/itie.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/quantisesettings.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/scorepitchlimits.h"
#include "qvcore/records/editselectedargs.h"
#include "qvcore/records/iqvcontext.h"

namespace qv {

namespace {

constexpr int kQuantiseName = 380;
constexpr int kEditSelectedName = 381;
constexpr int kShiftName = 384;
constexpr int kNoteClass = static_cast<int>(ObjectClass::Note);
constexpr int kSelectionDurationFromTable = 1;
// A link whose fix reports at least one of these bits is taken out of the song by AutoBeam.
constexpr int kFixRemovesConnector = MusicObjectImpl::kStaveMismatchRemoved |
                                     MusicObjectImpl::kTrackMismatchRemoved |
                                     MusicObjectImpl::kConnectorOrphaned;
constexpr std::uint32_t kYesNoQuestion = 0x04 | 0x20;
constexpr int kYes = 6;
constexpr int kRecordedDetach = 0;
constexpr std::string_view kStaveChangeQuestion =
    "Some notes have attachments. Do you wish to remove the notes from the attachments so that "
    "they can be changed to different staves?";

template <typename Object>
std::shared_ptr<MusicObjectImpl> AsMusicObject(const std::shared_ptr<Object>& object) {
  return std::dynamic_pointer_cast<MusicObjectImpl>(object);
}

bool IsNote(const MusicObjectImpl& object) {
  return static_cast<const IPersistable&>(object).GetObjectClass() == kNoteClass;
}

// The snapshot keeps every object alive, so the walk needs no further ownership.
template <typename Step>
void ForEachMusicObject(const SelectedObjects& objects, Step step) {
  for (const auto& object : objects) {
    if (auto* musicObject = dynamic_cast<MusicObjectImpl*>(object.get())) step(*musicObject);
  }
}

// Durations taken from the table need no grid, so that mode is never idle. Otherwise a grid of 0
// does nothing, and neither does a real grid when positions and durations are both left alone.
bool QuantiseChangesNothing(const QuantiseSettings& settings) {
  if (settings.durationMode == kSelectionDurationFromTable) return false;
  return settings.grid == 0 || (!settings.quantisePositions && settings.durationMode == 0);
}

// The notes the texts would move to a step a score file does not keep are refused, counted.
Expected<void> CheckPitchKept(const SelectedObjects& objects,
                              const records::EditSelectedArgs& args) {
  if (!records::AppliesPitch(args)) return {};
  std::optional<ScorePitchLimits> limits;
  std::size_t outside = 0;
  for (const auto& object : objects) {
    const auto note = std::dynamic_pointer_cast<BaseNoteImpl>(object);
    if (!note || !IsNote(*note)) continue;
    // Filled at the first note met. A count above 0 needs such a note, so the limits are set
    // wherever the message below reads them.
    if (!limits) limits = ScorePitchLimits::Of(*note->GetContext()->GetConfig());
    const auto target = note->PitchTarget(args.octave, args.noteName, args.accidental);
    // A note that keeps its present step is not counted, even if that step already lies outside
    // the limits.
    if (!target || !*target || (*target)->step == note->GetPitch()) continue;
    if (!limits->Contains((*target)->step)) ++outside;
  }
  if (outside == 0) return {};
  return std::unexpected(Error::Make(limits->MovesOutside("The chosen pitch", outside)));
}

bool HasNoteWithUnselectedAttachments(const SelectedObjects& objects) {
  return std::ranges::any_of(objects, [](const auto& object) {
    const auto note = AsMusicObject(object);
    return note && IsNote(*note) && !note->CheckIfAllNotesSelected(false);
  });
}

// The links of a note in the order AutoBeam visits them.
std::array<std::shared_ptr<MusicObjectImpl>, 7> LinksInBeamOrder(const MusicObjectImpl& note) {
  // A missing link comes back as null, which the caller has to skip. The array shares ownership,
  // so a link stays alive while the caller works on it.
  const Links& links = note.GetLinks();
  return {links.slurLeft,   links.slurRight,   links.tieLeft, links.tieRight,
          links.tupletLeft, links.tupletRight, links.beam};
}

}  // namespace

// Returns a copy that also keeps the objects alive if an edit takes them out of the song or the
// selection.
SelectedObjects SelectionEdits::Snapshot(const ISong& song) {
  return song.GetSelectList().GetObjects();
}

void SelectionEdits::Quantise(ISong& song, const QuantiseSettings& settings, int passOn) {
  // Leaves before the operation opens, so settings without effect add no undo step.
  if (QuantiseChangesNothing(settings)) return;
  song.StartNewOperation(ResourceStrings::GetString(kQuantiseName), kUndoableOperation);
  ForEachMusicObject(Snapshot(song), [&](MusicObjectImpl& object) {
    RunningOperation::StopPoint();
    if (IsNote(object)) object.Quantise(settings, passOn);
  });
}

// An error comes from the checks alone, before anything has changed. Declining the question counts
// as success with nothing done.
Expected<void> SelectionEdits::EditSelected(ISong& song, const records::EditSelectedArgs& args,
                                            int /*passOn*/) {
  const SelectedObjects objects = Snapshot(song);
  if (auto checked = CheckEditSelected(objects, args); !checked) return checked;
  // This tests whether there is an answer, not its value: false (no need to ask) and true (agreed)
  // both go on, and only a refusal stops here.
  if (args.staveChange && !AskToDetachNotes(song, objects, kStaveChangeQuestion)) return {};
  // Once asked: a signal stops the edit between two objects, and the guard undoes it whole.
  const RunningOperation running("Edit Selected");
  song.StartNewOperation(ResourceStrings::GetString(kEditSelectedName), kUndoableOperation);
  std::vector<std::shared_ptr<IPersistable>> group;
  for (const auto& object : objects) {
    if (auto musicObject = AsMusicObject(object)) group.push_back(musicObject);
  }
  // A position typed for several signatures or tempos moves them together: none replaces another.
  song.MoveTogether(group, [&] {
    ForEachMusicObject(objects, [&](MusicObjectImpl& object) {
      // Connectors never take the Edit Selected fields themselves.
      if (IsConnectorType(object.GetObjectType())) return;
      RunningOperation::StopPoint();
      // One object's failure is logged and the others are still edited, so it does not show in the
      // returned result.
      if (auto edited = object.EditSelected(args); !edited) {
        QV_LOG_ERROR("edit selected of {} failed: {}", object.GetTypeName(),
                     edited.error().description);
      }
    });
  });
  if (records::AppliesPitch(args)) {
    // Later notes first: a note moves from what it sounds, which only the notes before it in
    // its bar decide.
    std::vector<MusicObjectImpl*> notes;
    ForEachMusicObject(objects, [&](MusicObjectImpl& object) {
      if (IsNote(object)) notes.push_back(&object);
    });
    // Runs after the fields are set, so it sorts by the new ticks. Notes at 0, 480 and 960 are
    // visited as 960, 480, 0, and notes of one chord keep their selection order.
    std::ranges::stable_sort(notes, std::ranges::greater{}, &MusicObjectImpl::GetTick);
    for (MusicObjectImpl* note : notes) {
      RunningOperation::StopPoint();
      note->EditSelectedPitch(args);
    }
    // Key signatures wait until the notes are done, so each note's pitch is changed before
    // EditSelectedKey touches a signature.
    ForEachMusicObject(objects, [&](MusicObjectImpl& object) {
      if (object.GetObjectType() == static_cast<int>(ObjectType::KeySig)) {
        object.EditSelectedKey(args);
      }
    });
  }
  AutoBeam(song);
  return {};
}

// Changes nothing and returns the first refusal. Connectors are passed over because the edit does
// not give them the fields either; the pitch limits are checked last, over the whole selection at
// once.
Expected<void> SelectionEdits::CheckEditSelected(const SelectedObjects& objects,
                                                 const records::EditSelectedArgs& args) {
  for (const auto& object : objects) {
    const auto musicObject = AsMusicObject(object);
    if (!musicObject || IsConnectorType(musicObject->GetObjectType())) continue;
    if (auto checked = musicObject->CheckEditSelected(args); !checked) return checked;
  }
  return CheckPitchKept(objects, args);
}

void SelectionEdits::Shift(ISong& song, int bars, Tick ticks) {
  if (bars == 0 && ticks == 0) return;
  song.StartNewOperation(ResourceStrings::GetString(kShiftName), kUndoableOperation);
  // Bars decide the direction whenever they are not 0: 1 bar with -10 ticks counts as forward.
  const bool forward = bars != 0 ? bars > 0 : ticks > 0;
  MovePlaced(song, Snapshot(song), forward,
             [&](MusicObjectImpl& object) { object.Shift(bars, ticks); });
}

// Has three results: false when no selected note has unselected attachments and nothing was asked,
// true when the user agreed, and empty when the user declined.
std::optional<bool> SelectionEdits::AskToDetachNotes(const ISong& song,
                                                     const SelectedObjects& objects,
                                                     std::string_view question) {
  if (!HasNoteWithUnselectedAttachments(objects)) return false;
  IQVContext* context = song.GetContext();
  const int answer = context->GetResourceStrings().MessageBoxText(
      context->GetFrameWindow(), question, ResourceStrings::kMessageBoxCaption, kYesNoQuestion);
  if (answer != kYes) return std::nullopt;
  return true;
}

void SelectionEdits::DetachSelectedNotes(ISong& song, const SelectedObjects& objects) {
  for (const auto& object : objects) {
    const auto note = std::dynamic_pointer_cast<Note>(object);
    if (!note) continue;
    note->LeaveBeam();
    // A copy, taken after the note has left its beam, so detaching one connector cannot change the
    // set still being worked through.
    const Links links = note->GetLinks();
    for (const auto& link : {links.tieLeft, links.tieRight, links.slurLeft, links.slurRight}) {
      if (const auto connector = AsMusicObject(link)) {
        song.DetachFromList(connector, kRecordedDetach);
      }
    }
    for (const auto& link : {links.tupletLeft, links.tupletRight}) {
      const auto tuplet = AsMusicObject(link);
      if (!tuplet) continue;
      // Both end notes lose their triplet flag, including one outside the selection. The ends are
      // read from the link, so this comes before the tuplet is detached.
      for (const auto& end : {link->GetTieFrom(), link->GetTieTo()}) {
        if (const auto endObject = AsMusicObject(end)) endObject->SetTripletFlag(0);
      }
      song.DetachFromList(tuplet, kRecordedDetach);
    }
  }
}

void SelectionEdits::MovePlaced(ISong& song, const SelectedObjects& objects, bool forward,
                                const std::function<void(MusicObjectImpl&)>& move) {
  std::vector<std::shared_ptr<MusicObjectImpl>> placed;
  for (const auto& object : objects) {
    auto musicObject = AsMusicObject(object);
    // A negative tick marks an object without a place in time; it is left out of the move.
    if (musicObject && musicObject->GetTick() >= 0) placed.push_back(std::move(musicObject));
  }
  // Orders the walk by two keys. False sorts before true, so objects of the globals list go last
  // and the others move while the globals still stand at their old ticks. Within each part a
  // forward move takes the latest first and a backward move the earliest: forward, notes at 0 and
  // 480 with a global at 0 go as 480, 0, global. With an equal shift, no object then lands on one
  // still waiting to move.
  const auto walkKey = [forward](const std::shared_ptr<MusicObjectImpl>& object) {
    const bool global = static_cast<const IPersistable&>(*object).GetListType() ==
                        static_cast<int>(ListType::Globals);
    return std::pair{global, forward ? -object->GetTick() : object->GetTick()};
  };
  std::ranges::stable_sort(placed, {}, walkKey);
  std::vector<std::shared_ptr<IPersistable>> group(placed.begin(), placed.end());
  song.MoveTogether(group, [&] {
    for (const auto& object : placed) move(*object);
  });
}

// Works in two passes: the walk over the notes only marks bad connectors, and they are detached
// afterwards, so no link is pulled from a note while its links are being read.
void SelectionEdits::AutoBeam(ISong& song) {
  std::vector<std::shared_ptr<MusicObjectImpl>> removals;
  std::vector<std::shared_ptr<Beam>> beams;
  ForEachMusicObject(Snapshot(song), [&](MusicObjectImpl& note) {
    if (!IsNote(note)) return;
    for (const auto& link : LinksInBeamOrder(note)) {
      // Neighbouring notes share connectors, so one marked from the first note is skipped at the
      // second. A beam that stays is visited again from each of its selected notes.
      if (!link || std::ranges::find(removals, link) != removals.end()) continue;
      if (link->FixStaveAndTrack() & kFixRemovesConnector) {
        removals.push_back(link);
      } else if (auto beam = std::dynamic_pointer_cast<IBeam>(link)) {
        beam->AutoBeam();
        // KeepOnOneSystem needs the concrete Beam, so only those are kept for the last step.
        if (auto owned = std::dynamic_pointer_cast<Beam>(link)) beams.push_back(std::move(owned));
      }
    }
  });
  ISelectList& selection = song.GetSelectList();
  for (const auto& link : removals) {
    // Deselected before it is detached, so the selection does not go on holding a connector that
    // has left the song.
    if (selection.Contains(static_cast<const ISelectable*>(link.get()))) {
      selection.Remove(static_cast<const ISelectable*>(link.get()));
    }
    song.DetachFromList(link, 0);
  }
  // Moved or re-beamed notes may now lie on two systems.
  const IPageMeasure& page = song.GetContext()->GetPageMeasure();
  for (const auto& beam : beams) {
    // A beam noted earlier may have left the song since, through the removals above or an earlier
    // turn of this loop.
    if (song.Contains(beam)) bl::BeamSystems::KeepOnOneSystem(*beam, page);
  }
}

// Takes every music object in the selection, connectors included, and leaves it to each type what
// to do.
void SelectionEdits::AudioQuantise(ISong& song, const SmartQuantiseSettings& settings,
                                   int crotchet) {
  ForEachMusicObject(Snapshot(song),
                     [&](MusicObjectImpl& object) { object.AudioQuantise(settings, crotchet); });
}

void SelectionEdits::VisualQuantise(ISong& song, const SmartQuantiseSettings& settings,
                                    int crotchet) {
  INotifier* notifier = song.GetContext()->GetNotifier();
  // One work list for the whole pass: each note appends the ids of the notes and ties it makes.
  std::vector<ObjectId> created;
  ForEachMusicObject(Snapshot(song), [&](MusicObjectImpl& object) {
    // Progress is reported once per object, before its work, and only if the context has a
    // notifier.
    if (notifier) notifier->Notify(ProgressType::ObjectDone);
    // Notes need the overload that takes the work list; other objects create no entries in it.
    if (auto* note = dynamic_cast<Note*>(&object)) {
      note->VisualQuantise(settings, crotchet, created);
    } else {
      object.VisualQuantise(settings, crotchet);
    }
  });
}

}  // namespace qv
