#pragma once
// The auto-layout job. It runs the steps the options switch on, in a fixed order, over the
// selection, announcing each step. Between steps a use list of object ids carries the
// selection across: what was selected and still exists, plus the notes, ties, rests and beams
// the steps made. Steps: autolayout.cpp (job), autolayoutnotes.cpp (ties and overlaps),
// autolayoutquantise.cpp (where the visual quantise writes notes), autolayoutrests.cpp,
// autolayoutengraving.cpp (stems, heads, accidentals), autolayoutbeams.cpp.
// A termination signal stops the job at its next stop point (RunningOperation): before each
// step and before each object a step takes on, so that a large selection stops at once.
// No step changes what the music sounds: the key of every note is taken before the first step,
// and after each step that moves notes or shows accidentals, one that would sound another key
// gets the accidental it needs.

#include <boost/signals2/signal.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "qvcore/foundation/fontutils.h"
#include "qvcore/foundation/types.h"
#include "qvcore/layout/iautolayout.h"
#include "qvcore/model/itieable.h"
#include "qvcore/model/notepitch.h"
#include "qvcore/model/quantisesettings.h"
#include "qvcore/notes/soundingkeys.h"
#include "qvcore/records/autolayoutargs.h"

namespace qv {

class ISong;
class Note;
class Ornament;
class Stave;
class Track;
class NoteDurationNames;

class AutoLayout final : public IAutoLayout {
 public:
  using OrnamentFactory = std::function<std::shared_ptr<Ornament>(
      const std::shared_ptr<Track>&, const std::shared_ptr<Stave>&, Tick, NotePitch, SymbolIndex)>;
  using BeamWarning = LinkWarningFn;
  // The selected notes of one stave and track, in note-list order.
  using NoteRun = std::vector<std::shared_ptr<Note>>;

  AutoLayout(const std::weak_ptr<ISong>& song, Tick crotchet, int numerator, int denominator,
             const NoteDurationNames* durationNames, const records::AutoLayoutArgs* args,
             bool allowDoubleDotted, OrnamentFactory ornamentFactory, BeamWarning beamWarning);

  int Execute() override;
  void ConnectProgress(const ProgressSink& sink) override;
  void SetProgressBox(ProcessDlgFactory factory) override;

  // The steps, in the order Execute runs them.
  void CollapseConsecutiveNotes(bool allowDoubleDotted);
  void SplitOverlaps();
  void RemoveSelectedRests();
  void AddRests();
  void AutoOrientation();
  void AutoHeadFlip();
  void AutoAccidentals();
  void AutoBeams();
  void AutoBeamOrientation();
  // Turns each selected slur to the heads' side and each selected tuplet to the stems' (or
  // beam's) side of its first note, as they were made, once the stems have turned.
  void OrientCurves();

  void SetUseFlagOnSelectedObjects();
  void RebuildSelectionFromUseFlag();
  [[nodiscard]] const std::vector<ObjectId>& GetUseList() const { return useList_; }

  // The length of a rest symbol (plain, dotted or double-dotted); none for another symbol.
  [[nodiscard]] static std::optional<Tick> RestLength(SymbolIndex code, Tick crotchet);

  // The middle-line pitch of the stave at the tick (35 plus the clef's middle-C offset).
  [[nodiscard]] static std::optional<int> MiddleLine(const ISong& song, const Stave& stave,
                                                     Tick tick);

 private:
  struct Step;
  [[nodiscard]] static const std::vector<Step>& Steps();
  [[nodiscard]] std::shared_ptr<ISong> LockSong(const char* where) const;
  void Emit(const std::string& text);
  // Calls `run` with the selected notes of every stave and track pair.
  void ForEachNoteRun(const ISong& song, const std::function<void(const NoteRun&)>& run) const;
  void Restart();
  void Quantise(bool visual);
  // Where the visual quantise writes each selected note it rewrites. Notes of one stave and
  // track that start a 64th or more apart are written apart, in the order they sound, and a
  // note that stops before the next onset is not written on past it.
  [[nodiscard]] std::unordered_map<const Note*, WrittenSpan> PlanVisualSpans(
      const ISong& song, const SmartQuantiseSettings& settings) const;
  [[nodiscard]] SoundingKeys Sounding(const ISong& song) const;
  // The notes and ties a step made for `from`, entered in the use list from `firstNew` on,
  // sound its key.
  void InheritSoundingKey(ObjectId from, std::size_t firstNew);
  void KeepSoundingKeys();
  // Cuts the notes of the pending group (all starting together) where the shortest of them
  // ends, again and again, up to the limit; parts starting at the limit stay pending.
  void SplitPending(NoteRun& pending, std::optional<Tick> limit);
  void DetachAbsorbed(ISong& song, const std::shared_ptr<Note>& note,
                      const std::shared_ptr<ITie>& joining);
  // Rests from start to end (rounded to the 64th grid), each on a multiple of its own length
  // within its bar and ending within the bar; in compound time one on a beat lasts at most the
  // beat (a dotted rest) and one off the beat stays within it, aligned from the beat.
  void FillGapWithRests(Tick start, Tick end, const std::shared_ptr<Track>& track,
                        const std::shared_ptr<Stave>& stave);
  // A span of one stave and track that rests fill where no note or rest stands.
  struct RestGap {
    std::shared_ptr<Track> track;
    std::shared_ptr<Stave> stave;
    Tick start = 0;
    Tick end = 0;
  };
  void FillWhereNothingStands(const ISong& song, const std::vector<RestGap>& gaps);
  // The start and length of the bar that holds the tick.
  [[nodiscard]] std::pair<Tick, Tick> BarAround(const ISong& song, Tick tick) const;

  std::weak_ptr<ISong> song_;
  Tick crotchet_;
  int numerator_;
  int denominator_;
  const NoteDurationNames* durationNames_;
  const records::AutoLayoutArgs* args_;
  bool allowDoubleDotted_;
  OrnamentFactory ornamentFactory_;
  BeamWarning beamWarning_;
  boost::signals2::signal<void(const std::string&)> progress_;
  ProcessDlgFactory progressBox_;
  std::unique_ptr<IProcessDlg> box_;
  std::vector<ObjectId> useList_;
  // Where the rests the rest step took out stood, to be filled again where nothing else does.
  std::vector<RestGap> clearedRests_;
  SoundingKeys::Keys soundingKeys_;
};

[[nodiscard]] std::shared_ptr<IAutoLayout> MakeAutoLayout(
    const std::weak_ptr<ISong>& song, Tick crotchet, int numerator, int denominator,
    const NoteDurationNames* durationNames, const records::AutoLayoutArgs* args,
    bool allowDoubleDotted, AutoLayout::OrnamentFactory ornamentFactory,
    AutoLayout::BeamWarning beamWarning);

}  // namespace qv
