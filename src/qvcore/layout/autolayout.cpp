/*
 * Runs the switched-on layout steps over a song's selection, one after another from a fixed table.
 * Execute first measures the sounding keys, then fills the use list from the selection and walks
 * the table. Steps that replace or add objects append the new ids to the use list;
 * RebuildSelectionFromUseFlag turns that list into the selection and empties it, and Restart fills
 * it again. After a step that may change how notes read, the song is checked against the measured
 * keys. The song is held weakly and locked anew for each piece of work.
 */
#include "qvcore/layout/autolayout.h"

#include <map>
#include <unordered_set>
#include <utility>

#include "common/log.h"
#include "notifier/inotifier.h"
#include "qvcore/edits/selectionedits.h"
#include "qvcore/foundation/notedurationnames.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/model/ipersistable.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/quantisesettings.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/stave.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/stavemiddlec.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/clef.h"

namespace qv {
namespace {

constexpr int kMiddleC = 35;

}  // namespace

// One row of the table. Plain function pointers carry no state, so `run` gets the job as an
// argument and one static table serves every job.
struct AutoLayout::Step {
  bool (*enabled)(const records::AutoLayoutArgs&);
  const char* text;
  void (*run)(AutoLayout&);
  // Moves notes, makes new ones or shows accidentals, so that other notes may read other
  // accidentals.
  bool changesReading = false;
};

// `args` and `durationNames` are kept as bare pointers and have to outlive the job's run. `args`
// must not be null; `durationNames` may be, and Quantise then uses resolution 0.
AutoLayout::AutoLayout(const std::weak_ptr<ISong>& song, Tick crotchet, int numerator,
                       int denominator, const NoteDurationNames* durationNames,
                       const records::AutoLayoutArgs* args, bool allowDoubleDotted,
                       OrnamentFactory ornamentFactory, BeamWarning beamWarning)
    : song_(song),
      crotchet_(crotchet),
      numerator_(numerator),
      denominator_(denominator),
      durationNames_(durationNames),
      args_(args),
      allowDoubleDotted_(allowDoubleDotted),
      ornamentFactory_(std::move(ornamentFactory)),
      beamWarning_(std::move(beamWarning)) {}

const std::vector<AutoLayout::Step>& AutoLayout::Steps() {
  using Args = records::AutoLayoutArgs;
  using Job = AutoLayout;
  // The order matters: old rests are cleared before new ones are made under the same option, and
  // beams come after the quantise and split steps, which change the notes to be joined.
  static const std::vector<Step> kSteps{
      {[](const Args& a) { return a.ConcatenateNotes; }, "Concatenating tied notes...",
       [](Job& job) {
         job.CollapseConsecutiveNotes(job.allowDoubleDotted_);
         job.Restart();
       }},
      {[](const Args& a) { return a.AudioQuantise; }, "Audio quantising...",
       [](Job& job) { job.Quantise(false); }, true},
      {[](const Args& a) { return a.VisualQuantise; }, "Visual quantising...",
       [](Job& job) {
         // Quantise(true) leaves the selection empty and only the use list filled, so the rebuild
         // has to come next; that empties the list in turn, and Restart fills it for the following
         // step.
         job.Quantise(true);
         job.RebuildSelectionFromUseFlag();
         job.Restart();
       },
       true},
      {[](const Args& a) { return a.AutoSplit; }, "Splitting overlapping notes...",
       [](Job& job) {
         job.SplitOverlaps();
         job.RebuildSelectionFromUseFlag();
         job.Restart();
       },
       true},
      {[](const Args& a) { return a.AutoRest; }, "Clearing old rests...",
       [](Job& job) { job.RemoveSelectedRests(); }},
      {[](const Args& a) { return a.AutoRest; }, "Generating new rests...",
       [](Job& job) { job.AddRests(); }},
      {[](const Args& a) { return a.AutoOrient; }, "Setting stem orientations...",
       [](Job& job) { job.AutoOrientation(); }},
      {[](const Args& a) { return a.AutoFlip; }, "Flipping note heads...",
       [](Job& job) { job.AutoHeadFlip(); }},
      {[](const Args& a) { return a.AutoAccident; }, "Setting note accidentals...",
       [](Job& job) { job.AutoAccidentals(); }, true},
      {[](const Args& a) { return a.AutoBeam; }, "Beaming notes...",
       [](Job& job) {
         // AutoBeams swaps the selection away and enters its beams in the use list, so without the
         // rebuild nothing would stay selected. No Restart follows: the one step after this takes
         // its beams from the selection.
         job.AutoBeams();
         job.RebuildSelectionFromUseFlag();
       }},
      {[](const Args& a) { return a.AutoBeam && a.AutoOrient; }, "Setting beam orientations...",
       [](Job& job) { job.AutoBeamOrientation(); }},
  };
  return kSteps;
}

// Returns 0 whether the song is gone, the user cancelled or the steps finished. The box is asked
// about cancelling only between steps, so steps already run keep their effect.
int AutoLayout::Execute() {
  if (const auto song = LockSong("Execute")) {
    // Taken before the first step, because once notes have moved, the keys they first sounded can
    // no longer be read from the song.
    soundingKeys_ = Sounding(*song).Measure();
  } else {
    return 0;
  }
  Restart();
  if (progressBox_) box_ = progressBox_();
  for (const auto& step : Steps()) {
    if (!step.enabled(*args_)) continue;
    if (box_) {
      box_->PumpMessages();
      if (box_->IsCancelled()) break;
    }
    RunningOperation::StopPoint();
    Emit(step.text);
    step.run(*this);
    if (step.changesReading) KeepSoundingKeys();
  }
  box_.reset();
  return 0;
}

void AutoLayout::ConnectProgress(const ProgressSink& sink) { progress_.connect(sink); }

void AutoLayout::SetProgressBox(ProcessDlgFactory factory) { progressBox_ = std::move(factory); }

void AutoLayout::Emit(const std::string& text) {
  progress_(text);
  if (box_) box_->SetText(text);
}

std::shared_ptr<ISong> AutoLayout::LockSong(const char* where) const {
  auto song = song_.lock();
  if (!song) QV_LOG_ERROR("{} (AutoLayout::{})", kLockSongFailed, where);
  return song;
}

void AutoLayout::Restart() {
  useList_.clear();
  SetUseFlagOnSelectedObjects();
}

// The audio form hands the work to SelectionEdits and returns. The visual form rewrites the
// objects one by one and leaves the selection empty, for the caller to rebuild.
void AutoLayout::Quantise(bool visual) {
  const auto song = LockSong(visual ? "VisualQuantise" : "AudioQuantise");
  if (!song) return;
  SmartQuantiseSettings settings;
  settings.autoResolution = args_->AutoResolution;
  settings.resolution = durationNames_ ? durationNames_->DurationOfName(args_->Resolution) : 0;
  settings.dotsOrTiesIndex = args_->DotsOrTiesIndex;
  settings.staccatoIndex = args_->StaccatoIndex;
  const int crotchet = static_cast<int>(crotchet_);
  if (!visual) {
    SelectionEdits::AudioQuantise(*song, settings, crotchet);
    return;
  }
  // Planned while the selection is still in place, since the spans are for selected notes. The map
  // is keyed by bare note pointers; the local `selection` below keeps those notes alive through
  // the loop, so no new note can take a replaced one's address.
  const auto spans = PlanVisualSpans(*song, settings);
  // A note is replaced by its quantised pieces and their ties: their ids go to the use list so
  // that the later steps still find the music selected.
  // Emptied quietly first, since each replaced note would otherwise be searched for in it; the
  // selection is rebuilt from the use list right after.
  SelectedObjects selection;
  song->GetSelectList().Swap(selection);
  for (const auto& object : selection) {
    RunningOperation::StopPoint();
    if (const auto note = std::dynamic_pointer_cast<Note>(object)) {
      const std::size_t firstNew = useList_.size();
      if (const auto span = spans.find(note.get()); span != spans.end()) {
        note->WriteOver(span->second, settings, crotchet, useList_);
      } else {
        note->VisualQuantise(settings, crotchet, useList_);
      }
      InheritSoundingKey(note->GetId(), firstNew);
    } else if (const auto music = std::dynamic_pointer_cast<MusicObjectImpl>(object)) {
      music->VisualQuantise(settings, crotchet);
    }
  }
}

SoundingKeys AutoLayout::Sounding(const ISong& song) const {
  return SoundingKeys(song, crotchet_, {numerator_, denominator_});
}

void AutoLayout::InheritSoundingKey(ObjectId from, std::size_t firstNew) {
  const auto found = soundingKeys_.find(from);
  if (found == soundingKeys_.end()) return;
  const std::int32_t key = found->second;
  // The ids from `firstNew` on were all appended for one note: with 8 ids before it was written
  // and 11 after, entries 8, 9 and 10 get its key.
  for (std::size_t i = firstNew; i < useList_.size(); ++i) soundingKeys_[useList_[i]] = key;
}

void AutoLayout::KeepSoundingKeys() {
  const auto song = LockSong("KeepSoundingKeys");
  if (!song) return;
  if (const int changed = Sounding(*song).Keep(soundingKeys_); changed > 0) {
    QV_LOG_DEBUG("{} notes given the accidental of their key", changed);
  }
}

void AutoLayout::SetUseFlagOnSelectedObjects() {
  const auto song = LockSong("SetUseFlagOnSelectedObjects");
  if (!song) return;
  for (const auto& object : song->GetSelectList().GetObjects()) {
    if (const auto persistable = std::dynamic_pointer_cast<IPersistable>(object)) {
      useList_.push_back(persistable->GetId());
    }
  }
}

// An id listed twice selects its object once, as `taken` remembers the objects already added. The
// new selection follows the order of the use list.
void AutoLayout::RebuildSelectionFromUseFlag() {
  const auto song = LockSong("RebuildSelectionFromUseFlag");
  if (!song) return;
  // Built aside and swapped in: adding one by one would search the selection for every object.
  SelectedObjects rebuilt;
  std::unordered_set<const ISelectable*> taken;
  for (const ObjectId id : useList_) {
    RunningOperation::StopPoint();
    auto found = song->GetNoteList().FindById(id);
    if (found == song->GetNoteList().end()) found = song->GetExtrasList().FindById(id);
    if (found == song->GetExtrasList().end()) continue;
    auto selectable = std::dynamic_pointer_cast<ISelectable>(found->second);
    if (selectable && taken.insert(selectable.get()).second)
      rebuilt.push_back(std::move(selectable));
  }
  // Swapped in before the notices go out, so that a listener finds the whole new selection in
  // place.
  song->GetSelectList().Swap(rebuilt);
  if (INotifier* notifier = song->GetContext()->GetNotifier()) {
    for (const auto& object : song->GetSelectList().GetObjects()) {
      RunningOperation::StopPoint();
      notifier->Notify(ActionType::Selected, dynamic_cast<const IPersistable*>(object.get()));
    }
  }
  useList_.clear();
}

// Gathers all runs before the first call, so `run` may change the note list or the selection
// without upsetting the walk. Walking the note list, not the selection, is what gives each run its
// order.
void AutoLayout::ForEachNoteRun(const ISong& song,
                                const std::function<void(const NoteRun&)>& run) const {
  const auto& selected = song.GetSelectList().GetObjects();
  std::unordered_set<const ISelectable*> chosen;
  for (const auto& object : selected) chosen.insert(object.get());
  std::map<std::pair<const Stave*, const Track*>, NoteRun> runs;
  for (const auto& [key, object] : song.GetNoteList()) {
    RunningOperation::StopPoint();
    auto note = std::dynamic_pointer_cast<Note>(object);
    if (!note || !chosen.contains(note.get())) continue;
    runs[{note->GetStave().get(), note->GetTrack().get()}].push_back(std::move(note));
  }
  if (runs.empty()) return;
  // Runs are handed out in the song's stave and track order; the map sorts by pointer, and that
  // order could differ from one start of the program to the next.
  for (const auto& stave : song.GetStaves()) {
    for (const auto& track : song.GetTracks()) {
      const auto found = runs.find({stave.get(), track.get()});
      if (found != runs.end()) run(found->second);
    }
  }
}

// Gives no value when the clef lookup fails, after logging why, so callers have to test the
// result. A clef offset of 6 gives 41, which is B4.
std::optional<int> AutoLayout::MiddleLine(const ISong& song, const Stave& stave, Tick tick) {
  const auto clef = bl::KeySigUtils::ClefForTick(song.GetKeySigList(), tick, &stave);
  if (!clef) {
    QV_LOG_ERROR("{}", clef.error().description);
    return std::nullopt;
  }
  return kMiddleC + MidCOffsetOn(stave, (*clef)->GetClefType(), tick);
}

std::shared_ptr<IAutoLayout> MakeAutoLayout(const std::weak_ptr<ISong>& song, Tick crotchet,
                                            int numerator, int denominator,
                                            const NoteDurationNames* durationNames,
                                            const records::AutoLayoutArgs* args,
                                            bool allowDoubleDotted,
                                            AutoLayout::OrnamentFactory ornamentFactory,
                                            AutoLayout::BeamWarning beamWarning) {
  return std::make_shared<AutoLayout>(song, crotchet, numerator, denominator, durationNames, args,
                                      allowDoubleDotted, std::move(ornamentFactory),
                                      std::move(beamWarning));
}

}  // namespace qv
