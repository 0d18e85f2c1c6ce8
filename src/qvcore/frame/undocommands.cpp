/*
 * Steps through the undo history, builds a selection, and clears or edits what is selected. Select
 * and Edit Selected work in two stages: a record of texts is prepared for a dialog, and the texts
 * it returns are then turned into criteria for SongSelector or arguments for SelectionEdits, with
 * a message when that fails. The song's select list is the state they share: the select commands
 * fill it, while clear and the edit commands act on it. Clear and both edit commands do nothing
 * during playback. Batches and busy cursors close before the display is rebuilt or repainted.
 */
#include "qvcore/frame/undocommands.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <gsl/util>
#include <limits>
#include <set>
#include <string_view>
#include <utility>

#include "notifier/inotifier.h"
#include "qvcore/dlg/makeeditselectedargs.h"
#include "qvcore/dlg/selectedlyricseditor.h"
#include "qvcore/edits/lyricedits.h"
#include "qvcore/edits/selectionedits.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/constants.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/notedurationnames.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/frame/batchedit.h"
#include "qvcore/frame/busycursor.h"
#include "qvcore/frame/commandrouter.h"
#include "qvcore/frame/displayupdates.h"
#include "qvcore/model/iselectable.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/largedeleteflag.h"
#include "qvcore/model/notepitch.h"
#include "qvcore/model/parseposition.h"
#include "qvcore/model/selectcriteria.h"
#include "qvcore/model/selectionreadout.h"
#include "qvcore/model/songselector.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/model/track.h"
#include "qvcore/model/tracklistutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/records/editselectedargs.h"
#include "qvcore/records/editselecteddlgargs.h"
#include "qvcore/records/selectargs.h"
#include "qvcore/records/selectedlyricsargs.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

// Used as the key when a pitch limit is turned into a MIDI pitch, and as the dialog's key type
// when the selection does not have exactly one.
constexpr int kKeyWithoutAccidentals = 8;
// These are the dialog's choice numbers, not accidental codes; AccidentalOfChoice translates them,
// so the flat choice 0 becomes code 2.
constexpr int kNaturalChoice = 2;
constexpr int kFlatChoice = 0;
constexpr int kSharpChoice = 1;
constexpr int kDoubleFlatChoice = 3;
constexpr int kDoubleSharpChoice = 4;
constexpr std::int32_t kAccidentalFlat = 2;
constexpr std::int32_t kAccidentalSharp = 3;
// Special values of the patch criterion, which otherwise holds a position in the patch list.
constexpr std::int32_t kAnyPatch = 65534;
constexpr std::int32_t kPatchFromLayer = 65535;
// The fallback handed to the config lookup in CMClear for the size above which a deletion counts
// as large.
constexpr int kDefaultClearCount = 100;
// The number of note letters in an octave, by which MakeCriteria turns octave and letter into a
// stored pitch; it has nothing to do with undo.
constexpr std::int32_t kUndoStepsPerOctave = 7;
constexpr std::string_view kNothingSelected =
    "Nothing is selected. Edit Selected changes what the Pointer tool has selected (click an "
    "object, or drag a box round several): the values of notes, the position, track and stave of "
    "other marks, or the selected lyrics. To change one tempo or time signature, double-click it.";

// The list's items with "[all]" after them, shown.
records::ComboData AllOf(std::vector<std::string> items) {
  // The added entry comes last, so the items before it keep their positions. An empty list still
  // offers "[all]".
  items.emplace_back(records::kAllValues);
  return records::ComboData::WithText(std::move(items), records::kAllValues);
}

// An emptied box limits nothing, just like "[all]".
bool IsAll(const std::string& text) { return text.empty() || text == records::kAllValues; }

// A text the model leaves alone: "[multiple]" for an empty box.
std::string OrUnchanged(const std::string& text) {
  return text.empty() ? std::string(records::kMultipleValues) : text;
}

std::vector<std::string> StaveTitles(const ISong& song) {
  std::vector<std::string> titles;
  for (const auto& stave : song.GetStaves()) titles.push_back(stave->GetName());
  return titles;
}

std::vector<std::string> TrackNames(const ISong& song) {
  std::vector<std::string> names;
  for (const auto& track : song.GetTracks()) names.push_back(track->GetName());
  return names;
}

// The natural choice has no branch of its own: it ends in the last line together with any unknown
// number.
std::int32_t AccidentalOfChoice(int choice) {
  if (choice == kFlatChoice) return kAccidentalFlat;
  if (choice == kSharpChoice) return kAccidentalSharp;
  if (choice == kDoubleFlatChoice) return accidental::kDoubleFlat;
  if (choice == kDoubleSharpChoice) return accidental::kDoubleSharp;
  return NotePitch::kAccidentalNone;
}

// The number the whole text spells, else empty.
std::optional<int> ReadWholeNumber(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  // from_chars skips no spaces and takes no plus sign. "4" gives 4, while "4a" stops before the
  // end and is refused, as are an empty text and a number too large for int.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

UndoCommands::UndoCommands(EditCommandServices services, IDialogs* dialogs)
    : services_(std::move(services)), dialogs_(dialogs) {}

void UndoCommands::Register(CommandRouter& router) {
  // The router keeps these handlers, which point back to this object, so it must outlive their
  // use.
  const auto bind = [this](void (UndoCommands::*command)()) {
    return [this, command](int) { (this->*command)(); };
  };
  router.SetHandler(cmd::Undo, bind(&UndoCommands::CMUndo));
  router.SetHandler(cmd::Redo, bind(&UndoCommands::CMRedo));
  router.SetHandler(cmd::SelectAll, bind(&UndoCommands::CMSelectAll));
  router.SetHandler(cmd::AlignSelectedLyrics, bind(&UndoCommands::CMAlignSelectedLyrics));
  router.SetHandler(cmd::Clear, bind(&UndoCommands::CMClear));
  router.SetHandler(cmd::Select, bind(&UndoCommands::CMSelect));
  router.SetHandler(cmd::EditSelected, bind(&UndoCommands::CMEditSelected));
  router.SetHandler(cmd::EditSelectedLyrics, bind(&UndoCommands::CMEditSelectedLyrics));
}

// The song is fetched inside the callback, at the moment the step runs. With no song the operation
// is skipped, though RebuildAround is still called.
template <typename Operation>
void UndoCommands::RunUndoStep(Operation operation) {
  editcommand::RebuildAround(*services_.context, *services_.displayUpdates, [this, &operation] {
    if (const auto song = services_.context->GetSong()) operation(*song);
  });
}

void UndoCommands::CMUndo() {
  RunUndoStep([](ISong& song) { song.Undo(); });
}

void UndoCommands::CMRedo() {
  RunUndoStep([](ISong& song) { song.Redo(); });
}

void UndoCommands::CMSelectAll() {
  const auto song = services_.context->GetSong();
  if (!song) return;
  {
    // The inner scope takes the busy cursor away before the window is repainted.
    BusyCursor busy(services_.showBusy);
    SongSelector::SelectAll(*song);
  }
  editcommand::Repaint(*services_.context);
}

void UndoCommands::CMAlignSelectedLyrics() {
  if (const auto song = services_.context->GetSong()) LyricEdits::AlignLyrics(*song);
}

void UndoCommands::CMClear() {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  if (!song || editcommand::IsPlaying(context)) return;
  // A signal stops a large deletion between two objects; the guard then undoes it whole.
  const RunningOperation running("Clear");
  // Opened before the deletion starts, so that whatever is removed belongs to this one step.
  song->StartNewOperation("Clear", kUndoableOperation);
  song->ClearSaveFlags();
  ISelectList& selection = song->GetSelectList();
  const auto config = context.GetConfig();
  const auto limit = config->GetInt32("Performance.waitToClearCount", kDefaultClearCount);
  // Compares the unsigned size with the signed limit by value. At a limit of 100, 100 objects are
  // an ordinary deletion and 101 a large one; a negative limit makes every deletion large, where a
  // plain comparison would convert it to a huge number.
  const bool large = std::cmp_greater(selection.Size(), limit);
  {
    BatchEdit batch(&context, services_.showBusy);
    if (large) {
      // One rebuild afterwards instead of an update per deleted object.
      LargeDeleteFlag::Guard flag;
      DisplayUpdates& updates = *services_.displayUpdates;
      updates.SetSuppressed(true);
      // Lifts the suppression however the block is left, also by an exception; otherwise the
      // display would stay frozen. It is declared after the flag, so it runs before the flag is
      // dropped.
      const auto restore = gsl::finally([&updates] { updates.SetSuppressed(false); });
      selection.ClearObjects();
    } else {
      selection.ClearObjects();
    }
  }
  // Waits until the batch has closed and updates are allowed again. A small deletion needs no
  // rebuild here, as its updates were not suppressed.
  if (large) editcommand::RebuildAndRepaint(context);
}

// Also works without a song: the track and stave lists then offer only "[all]".
records::SelectArgs UndoCommands::MakeSelectArgs() const {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  records::SelectArgs args;
  // The last choices, "Add to existing selection" among them.
  args.settings = context.GetSelectFilterSettings();
  // Only a track or stave with an empty name matches the empty selection text of a fresh list.
  const auto preselectEmpty = [](std::vector<std::string> names) {
    // Must be read before the names are moved into the box on the next line.
    const bool hasEmpty = std::ranges::find(names, std::string()) != names.end();
    records::ComboData box = AllOf(std::move(names));
    if (hasEmpty) box.selectionText.clear();
    return box;
  };
  args.tracks = preselectEmpty(song ? TrackNames(*song) : std::vector<std::string>{});
  args.staves = preselectEmpty(song ? StaveTitles(*song) : std::vector<std::string>{});
  std::vector<std::string> patches = context.GetPatchList();
  // Added after the real patches, so their positions in the list stay those that MakeCriteria
  // later looks up.
  patches.emplace_back(records::kUsePatchFromLayer);
  args.patch = AllOf(std::move(patches));
  args.duration = AllOf(NamesOf(context.GetNoteDurationNames()));
  std::vector<std::string> octaves;
  for (int octave = 2; octave <= 11; ++octave) octaves.push_back(fmt::format("{}", octave));
  args.lowOctave = args.highOctave = AllOf(octaves);
  std::vector<std::string> letters;
  for (int letter = 0; letter < 7; ++letter) letters.emplace_back(constants::NoteLetter(letter));
  args.lowPitch = args.highPitch = AllOf(letters);
  // The accidentals are not carried over with the other remembered settings: both start at natural
  // each time.
  args.settings.lowAccidental = args.settings.highAccidental = kNaturalChoice;
  args.lowMidi = args.highMidi = AllOf({});
  return args;
}

// Returns nothing and fills error at the first text it cannot read. The caller must make sure
// there is a song, since positions, tracks and staves are looked up in it.
std::optional<SelectCriteria> UndoCommands::MakeCriteria(const records::SelectArgs& args,
                                                         std::string& error) const {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  const ControlFlags& flags = context.GetControlFlags();
  const auto meter = bl::TimeSigUtils::DefaultMeter(&context);
  // Starts wide open: from tick 0 to the largest tick, any pitch, no track or stave, duration 0
  // and any patch. The boxes below then narrow it one by one, and one that is left empty keeps its
  // starting value.
  SelectCriteria criteria{0,
                          std::numeric_limits<Tick>::max(),
                          std::numeric_limits<std::int32_t>::min(),
                          std::numeric_limits<std::int32_t>::max(),
                          nullptr,
                          nullptr,
                          0,
                          kAnyPatch};
  // Reads a position as one-based bar, beat and tick and converts it to a song tick. On failure it
  // has already set the error, so its callers only need to return.
  const auto tickOf = [&](const std::string& text) -> std::optional<Tick> {
    const auto position = ParsePosition(text, BarBeatTick::kOneBased);
    if (!position) {
      error = fmt::format("\"{}\" is not a position (bar:beat:tick).", text);
      return std::nullopt;
    }
    return bl::TimeSigUtils::TickForBarBeatTick(song->GetGlobalsList(), *position,
                                                song->GetCrotchetDuration(), meter.numerator,
                                                meter.denominator);
  };
  if (!args.settings.lowBeat.empty()) {
    const auto tick = tickOf(args.settings.lowBeat);
    if (!tick) return std::nullopt;
    criteria.tickFrom = *tick;
  }
  if (!args.settings.highBeat.empty()) {
    const auto tick = tickOf(args.settings.highBeat);
    if (!tick) return std::nullopt;
    criteria.tickTo = *tick;
  }
  // A pair counts as given when both its boxes hold text. "[all]" is text too, so the dialog's
  // starting values do reach the bounds below and stand there for the widest octaves.
  const bool lowGiven =
      !args.lowOctave.selectionText.empty() && !args.lowPitch.selectionText.empty();
  const bool highGiven =
      !args.highOctave.selectionText.empty() && !args.highPitch.selectionText.empty();
  if (lowGiven || highGiven) {
    const bool useMidi = flags.useMidiForNoteComparison;
    // Turns one octave and letter pair into a pitch limit. Octave and letter fall back separately
    // when set to "[all]", so a low limit of "[all]" and "D" means D in octave 0.
    const auto bound = [&](const records::ComboData& octaveBox, const records::ComboData& pitchBox,
                           int allOctave, const char* allLetter,
                           int accidentalChoice) -> std::optional<std::int32_t> {
      int octave = allOctave;
      if (octaveBox.selectionText != records::kAllValues) {
        const auto parsed = ReadWholeNumber(octaveBox.selectionText);
        if (!parsed) {
          error = fmt::format("\"{}\" is not an octave.", octaveBox.selectionText);
          return std::nullopt;
        }
        octave = *parsed;
      }
      // Only the first character of the pitch text is used; an empty text stays empty and has to
      // pass the letter lookup below.
      const std::string letter = pitchBox.selectionText == records::kAllValues
                                     ? std::string(allLetter)
                                     : pitchBox.selectionText.substr(0, 1);
      const int index = constants::NoteLetterIndex(letter);
      if (index < 0) {
        error = fmt::format("\"{}\" is not a pitch letter.", pitchBox.selectionText);
        return std::nullopt;
      }
      // Octaves count from middle C in octave 4 (stored pitch 35).
      const std::int32_t step = (octave + 1) * kUndoStepsPerOctave + index;
      // Without MIDI comparison the accidental plays no part and the stored step is the limit: C
      // in octave 5 is (5 + 1) * 7 + 0 = 42. With it, the accidental is added before the
      // conversion to a MIDI pitch.
      if (!useMidi) return step;
      return PitchUtils::MidiPitchForNotePitch(
          kKeyWithoutAccidentals, NotePitch{step, AccidentalOfChoice(accidentalChoice)});
    };
    // Left at "[all]", the low limit is C in octave 0, which is step (0 + 1) * 7 + 0 = 7, and the
    // high limit is B in octave 11.
    const auto low = bound(args.lowOctave, args.lowPitch, 0, "C", args.settings.lowAccidental);
    if (!low) return std::nullopt;
    const auto high = bound(args.highOctave, args.highPitch, 11, "B", args.settings.highAccidental);
    if (!high) return std::nullopt;
    criteria.pitchFrom = *low;
    criteria.pitchTo = *high;
  }
  if (!IsAll(args.tracks.selectionText)) {
    criteria.track = bl::TrackListUtils::FindByName(song->GetTracks(), args.tracks.selectionText);
  }
  if (!IsAll(args.staves.selectionText)) {
    criteria.stave = bl::StaveListUtils::FindByName(song->GetStaves(), args.staves.selectionText);
  }
  if (!IsAll(args.duration.selectionText)) {
    // Without a duration table the criterion stays 0, as if no duration had been chosen.
    if (const NoteDurationNames* table = context.GetNoteDurationNames()) {
      criteria.extra1 =
          static_cast<std::int32_t>(table->DurationOfName(args.duration.selectionText));
    }
  }
  // Tested before the search because this entry was added for the dialog and is not expected in
  // the context's patch list.
  if (args.patch.selectionText == records::kUsePatchFromLayer) {
    criteria.extra2 = kPatchFromLayer;
  } else if (!IsAll(args.patch.selectionText)) {
    const auto patches = context.GetPatchList();
    // The criterion is the zero-based position, so the third patch gives 2. Of patches with equal
    // names the first is taken, and a name not found leaves any patch allowed.
    const auto found = std::ranges::find(patches, args.patch.selectionText);
    if (found != patches.end())
      criteria.extra2 = static_cast<std::int32_t>(found - patches.begin());
  }
  return criteria;
}

void UndoCommands::CMSelect() {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  if (!song || !dialogs_) return;
  records::SelectArgs args = MakeSelectArgs();
  if (!dialogs_->RunSelect(args)) return;
  // Stored before the texts are checked, so a mistyped position is still there to correct when the
  // dialog is next opened.
  context.SetSelectFilterSettings(args.settings);
  std::string error;
  const auto criteria = MakeCriteria(args, error);
  // Returns before the old selection is touched, so a text that cannot be read costs the user
  // nothing.
  if (!criteria) return editcommand::ShowMessage(services_, error);
  {
    BusyCursor busy(services_.showBusy);
    // Without this the new matches would join the objects already selected, which is what the "add
    // to existing" choice asks for.
    if (!args.settings.addToExistingSelection) song->GetSelectList().DeselectAll();
    SongSelector::SelectSpecial(*song, *criteria);
  }
  editcommand::Repaint(context);
}

records::EditSelectedDlgArgs UndoCommands::MakeEditSelectedArgs() const {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  if (!song) return {};
  return dlg::MakeEditSelectedArgs(song->GetSelectList().CollectReadout(),
                                   context.GetNoteDurationNames(), context.GetDrumList(),
                                   context.GetPatchList(), TrackNames(*song), StaveTitles(*song));
}

void UndoCommands::CMEditSelected() {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  if (!song || editcommand::IsPlaying(context)) return;
  const auto& selected = song->GetSelectList().GetObjects();
  // Has to come before the lyrics test: all_of is true for an empty list, which would send an
  // empty selection to the lyrics editor.
  if (selected.empty()) return editcommand::ShowMessage(services_, std::string(kNothingSelected));
  const bool onlyLyrics = std::ranges::all_of(selected, [](const auto& object) {
    return object->GetObjectType() == static_cast<int>(ObjectType::Lyric);
  });
  // A selection of nothing but lyrics has its own dialog; one lyric among other objects stays with
  // the general one.
  if (onlyLyrics) return CMEditSelectedLyrics();
  if (!dialogs_) return;
  const SelectionReadout readout = song->GetSelectList().CollectReadout();
  // The key type is taken over only when the selected objects agree on one; with none or several
  // the key without accidentals is used.
  const int keyType =
      readout.keySigTypes.size() == 1 ? *readout.keySigTypes.begin() : kKeyWithoutAccidentals;
  records::EditSelectedDlgArgs args = MakeEditSelectedArgs();
  // Kept to tell afterwards whether the track or stave box was changed.
  const records::EditSelectedDlgArgs before = args;
  if (!dialogs_->RunEditSelected(args, keyType)) return;
  using Box = records::EditSelectedDlgArgs::Box;
  records::EditSelectedSettings& settings = args.settings;
  // Compares the texts before and after, so choosing another track and then the first one again
  // counts as no change.
  settings.trackHasChanged =
      args.boxes[Box::Track].selectionText != before.boxes[Box::Track].selectionText;
  settings.staveHasChanged =
      args.boxes[Box::Stave].selectionText != before.boxes[Box::Stave].selectionText;
  // The box texts are copied into the settings because these are what ApplyEditSelected reads and
  // what the context remembers.
  settings.track = args.boxes[Box::Track].selectionText;
  settings.stave = args.boxes[Box::Stave].selectionText;
  settings.patch = args.boxes[Box::Patch].selectionText;
  settings.type = args.boxes[Box::Duration].selectionText;
  settings.channel = args.boxes[Box::Channel].selectionText;
  settings.beatValue = args.boxes[Box::Beat].selectionText;
  settings.velocity = args.boxes[Box::Velocity].selectionText;
  settings.octave = args.boxes[Box::Octave].selectionText;
  settings.pitch = args.boxes[Box::Note].selectionText;
  settings.midiPitch = args.boxes[Box::Midi].selectionText;
  settings.accent = args.boxes[Box::Accent].selectionText;
  settings.horizontalOffset = args.boxes[Box::Horizontal].selectionText;
  settings.playStartOffset = args.boxes[Box::PlayStart].selectionText;
  settings.durationOffset = args.boxes[Box::DurationOffset].selectionText;
  // Done before the edit is applied, so that it also reaches the notes this selects. Objects that
  // are not notes fail the cast and are passed over.
  if (settings.selectAttached) {
    for (const auto& object : SelectedObjects(selected)) {
      if (const auto note = std::dynamic_pointer_cast<Note>(object)) note->SelectAttachedNotes();
    }
  }
  // Remembered even if applying the edit then fails.
  context.SetEditSelectedSettings(settings);
  ApplyEditSelected(args);
}

// Translates the dialog's settings into edit arguments in which "[multiple]" means leave alone. It
// relies on the caller having checked that there is a song.
void UndoCommands::ApplyEditSelected(const records::EditSelectedDlgArgs& args) {
  IQVContext& context = *services_.context;
  const records::EditSelectedSettings& settings = args.settings;
  records::EditSelectedArgs edit;
  edit.position = OrUnchanged(settings.beatValue);
  // Track and stave depend on the change flags and not on an empty text, so an untouched box
  // cannot move objects.
  edit.trackName = settings.trackHasChanged ? settings.track : records::kMultipleValues;
  edit.staveName = settings.staveHasChanged ? settings.stave : records::kMultipleValues;
  edit.staveChange = settings.staveHasChanged;
  edit.channel = OrUnchanged(settings.channel);
  edit.octave = OrUnchanged(settings.octave);
  edit.noteName = OrUnchanged(settings.pitch);
  edit.accidental = dlg::AccidentalCodeOfIndex(settings.accidentIndex);
  edit.velocity = OrUnchanged(settings.velocity);
  edit.patchName = OrUnchanged(settings.patch);
  edit.duration = OrUnchanged(settings.type);
  edit.accentName = OrUnchanged(settings.accent);
  edit.horizontalOffset = OrUnchanged(settings.horizontalOffset);
  edit.playStartOffset = OrUnchanged(settings.playStartOffset);
  edit.durationOffset = OrUnchanged(settings.durationOffset);
  edit.stemDown = settings.isStemDown;
  edit.headFlipped = settings.isHeadFlipped;
  edit.drumHead = settings.isDrumNote;
  edit.tripletNote = settings.isTriplet;
  edit.graceNote = settings.isGraceNote;
  edit.detachBeam = settings.detachBeam;
  const auto song = context.GetSong();
  // Declared outside the scope so the result outlives the batch, which must be closed before the
  // message or the rebuild.
  Expected<void> edited;
  {
    BatchEdit batch(&context, services_.showBusy, true);
    edited = SelectionEdits::EditSelected(*song, edit,
                                          context.GetDisplaySettings().allowDoubleDottedNotes == 1);
  }
  // A refused edit ends with its description on screen and without the rebuild below.
  if (!edited) return editcommand::ShowMessage(services_, edited.error().description);
  editcommand::RebuildAndRepaint(context);
}

// Reached both from its own menu command and from CMEditSelected, so it makes its own checks for a
// song and for playback.
void UndoCommands::CMEditSelectedLyrics() {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  if (!song || editcommand::IsPlaying(context)) return;
  // A missing dialog provider gives false, the same answer as a cancelled dialog.
  const auto runDialog = [this](records::SelectedLyricsArgs& args) {
    return dialogs_ && dialogs_->RunEditSelectedLyrics(args);
  };
  // The editor is given the dialog, message and busy cursor as functions or services, so it needs
  // to know nothing of this class. It lives only for this call.
  dlg::SelectedLyricsEditor editor(
      runDialog, &context, song, services_.notifier,
      [this](const std::string& text) { editcommand::ShowMessage(services_, text); },
      services_.showBusy);
  editor.Edit(song->GetSelectList());
}

}  // namespace qv
