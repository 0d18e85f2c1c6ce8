/*
 * Lets the user change a song through a dialog and applies the answer to it. Quantise, shift,
 * compress and transpose go on only with a song, a dialog provider and a stopped player; they fill
 * an argument record, hand it to the dialog and pass the result to the editing classes. Quantise,
 * shift and transpose edit inside a batch that has to close before the display is rebuilt, whereas
 * compress opens the undo step itself. Region commands are passed to the RegionCommands member,
 * whose error text is shown. For compress and transpose the dialog also gets a check that counts
 * the notes a choice would push outside the pitch limits.
 */
#include "qvcore/frame/transformcommands.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "qvcore/edits/selectionedits.h"
#include "qvcore/edits/transposer.h"
#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/notedurationnames.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/frame/batchedit.h"
#include "qvcore/frame/commandrouter.h"
#include "qvcore/layout/compressor.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/keysigdetails.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/quantisesettings.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/scorepitchlimits.h"
#include "qvcore/records/compressargs.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/records/editstate.h"
#include "qvcore/records/quantiseargs.h"
#include "qvcore/records/shiftargs.h"
#include "qvcore/records/transposeargs.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/keysig.h"

namespace qv {
namespace {

// Index of the resource string that names the undo step opened in CMCompress.
constexpr int kCompressName = 383;
// CurrentKeyIndex falls back on this when it finds no song, no stave or no key signature.
constexpr int kCMajor = 8;
// This accidentals choice makes the last value of the DeltaKeySig false; any other choice makes it
// true.
constexpr int kFlatAccidentals = 1;
constexpr const char* kTransposeCaption = "Transpose without Key Signatures";
constexpr const char* kTransposeWarning =
    "You have not selected any key signatures. To transpose notes you need to select both key "
    "signatures and notes. Select Ok to change the note pitches anyway, or Cancel to exit and "
    "select key signatures.";

// Stops at the first match; an empty selection gives false, so Transpose then counts as having no
// key signatures.
bool SelectionHolds(const ISong& song, ObjectType type) {
  return std::ranges::any_of(song.GetSelectList().GetObjects(), [type](const auto& object) {
    return object->GetObjectType() == static_cast<int>(type);
  });
}

// Semitones when chromatic, scale steps otherwise: an octave is twelve of the one, seven of
// the other.
int TransposeAmount(const records::TransposeArgs& args) {
  // One octave and 2 give 1 * 12 + 2 = 14 semitones when chromatic, but 1 * 7 + 2 = 9 steps
  // otherwise. The signs may differ: -1 octave and 2 give -10 semitones.
  const int octave = args.method == Transposer::kChromatic ? 12 : 7;
  return args.octaves * octave + args.semitones;
}

// Serves both the dialog's check and the edit itself, so the amount that was checked is the amount
// applied.
DeltaKeySig TransposeDelta(const records::TransposeArgs& args) {
  return {TransposeAmount(args), 0, args.accidentals != kFlatAccidentals};
}

// "Transposing by 120 semitones", or by steps within the scale.
std::string TransposeChange(const records::TransposeArgs& args) {
  // A move down keeps its sign: one octave down reads "Transposing by -12 semitones".
  return fmt::format("Transposing by {} {}", TransposeAmount(args),
                     args.method == Transposer::kChromatic ? "semitones" : "steps");
}

// The song's quantise step: mode 1 and 2 as chosen, anything else leaves lengths alone.
int QuantiseMode(int radioIndex) { return radioIndex == 1 || radioIndex == 2 ? radioIndex : 0; }

}  // namespace

// regions_ reads services_.context, not the parameter, which has been moved from by then;
// services_ must therefore stay declared before regions_ in the class.
TransformCommands::TransformCommands(EditCommandServices services, IDialogs* dialogs,
                                     WarningDialog warning)
    : services_(std::move(services)),
      dialogs_(dialogs),
      warning_(std::move(warning)),
      regions_(services_.context) {}

void TransformCommands::Register(CommandRouter& router) {
  // The handlers hold this object's address, so it must live as long as the router can call them.
  // The router's int argument is dropped.
  const auto bind = [this](void (TransformCommands::*command)()) {
    return [this, command](int) { (this->*command)(); };
  };
  router.SetHandler(cmd::Quantise, bind(&TransformCommands::CMQuantise));
  router.SetHandler(cmd::Shift, bind(&TransformCommands::CMShift));
  router.SetHandler(cmd::Compress, bind(&TransformCommands::CMCompress));
  router.SetHandler(cmd::Transpose, bind(&TransformCommands::CMTranspose));
  router.SetHandler(cmd::InsertRegion, bind(&TransformCommands::CMInsertRegion));
  router.SetHandler(cmd::DeleteRegion, bind(&TransformCommands::CMDeleteRegion));
}

// Only the value 1 allows double dots; any other setting counts as no.
bool TransformCommands::AllowsDoubleDots() const {
  return services_.context->GetDisplaySettings().allowDoubleDottedNotes == 1;
}

void TransformCommands::CMQuantise() {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  if (!song || !dialogs_ || editcommand::IsPlaying(context)) return;
  records::QuantiseArgs args;
  const NoteDurationNames* durations = context.GetNoteDurationNames();
  // Without a duration table the dialog's list gets no entries from here and the grid below is 0.
  if (durations) {
    for (const auto& entry : durations->GetEntries()) args.quantiseValue.Add(entry.name);
  }
  if (!dialogs_->RunQuantise(args)) return;
  // The dialog hands back a name, which is looked up in the same table that filled the list.
  const Tick grid = durations ? durations->DurationOfName(args.quantiseValue.selectionText) : 0;
  {
    // This scope ends the batch first and the running operation second, both before the rebuild
    // that follows it.
    const RunningOperation running("Quantise");
    BatchEdit batch(&context, services_.showBusy);
    SelectionEdits::Quantise(*song,
                             QuantiseSettings{static_cast<int>(grid), args.adjustNotePosition,
                                              QuantiseMode(args.noteLengthMode)},
                             AllowsDoubleDots() ? 1 : 0);
  }
  editcommand::RebuildAndRepaint(context);
}

void TransformCommands::CMShift() {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  if (!song || !dialogs_ || editcommand::IsPlaying(context)) return;
  records::ShiftArgs args;
  if (!dialogs_->RunShift(args)) return;
  {
    // With a crotchet of 480 ticks, 1 bar and 2 beats are passed on as 1 and 2 * 480 = 960.
    BatchEdit batch(&context, services_.showBusy);
    // The song moves by bars and ticks; a beat is a crotchet.
    SelectionEdits::Shift(*song, args.bars, args.beats * song->GetCrotchetDuration());
  }
  editcommand::RebuildAndRepaint(context);
}

void TransformCommands::CMCompress() {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  if (!song || !dialogs_ || editcommand::IsPlaying(context)) return;
  records::CompressArgs args;
  // Tries the dialog's current values without applying them: a temporary Compressor with no
  // notifier only counts the notes that would land outside the limits. The shared song pointer
  // keeps the song alive as long as the check exists.
  const auto keepsPitches = [this, song, in = &context](
                                const records::CompressArgs& wanted) -> std::optional<std::string> {
    const ScorePitchLimits limits = ScorePitchLimits::Of(*in->GetConfig());
    const int outside =
        Compressor(song, nullptr, wanted, AllowsDoubleDots(), in->GetControlFlags().defaultKeySig)
            .NotesPutOutside(limits.lowest, limits.highest);
    // An empty result means no objection, so OK is accepted.
    if (outside == 0) return std::nullopt;
    return limits.MovesOutside(fmt::format("Pitch % {}", wanted.pitchPercent),
                               static_cast<std::size_t>(outside));
  };
  if (!dialogs_->RunCompress(args, keepsPitches)) return;
  const RunningOperation running("Compress/Expand");
  // The step is opened only after OK, so a cancelled dialog leaves nothing new to undo.
  song->StartNewOperation(ResourceStrings::GetString(kCompressName), kUndoableOperation);
  BatchEdit batch(&context);
  MakeCompressor(song, context.GetNotifier(), args, AllowsDoubleDots(),
                 context.GetControlFlags().defaultKeySig)
      ->Execute();
}

// Takes the key at the earliest selected note, on that note's stave. With no note selected it asks
// for the key at the largest possible tick on the marker's stave.
int TransformCommands::CurrentKeyIndex() const {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  if (!song) return kCMajor;
  std::shared_ptr<MusicObjectImpl> first;
  for (const auto& object : song->GetSelectList().GetObjects()) {
    if (object->GetObjectType() != static_cast<int>(ObjectType::Note)) continue;
    const auto note = std::dynamic_pointer_cast<MusicObjectImpl>(object);
    // The strict comparison keeps the first note in selection order when several share the
    // earliest tick.
    if (note && (!first || note->GetTick() < first->GetTick())) first = note;
  }
  const Tick tick = first ? first->GetTick() : std::numeric_limits<Tick>::max();
  const auto stave = first ? first->GetStave() : context.GetEditState().markerPosition.stave.lock();
  if (!stave) return kCMajor;
  const auto keySig = bl::KeySigUtils::KeySigForTick(song->GetKeySigList(), tick, stave.get());
  return keySig ? keySig->GetKeySigDetails().keySigType : kCMajor;
}

void TransformCommands::CMTranspose() {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  if (!song || !dialogs_ || editcommand::IsPlaying(context)) return;
  records::TransposeArgs args;
  // Starts the dialog with key signatures included exactly when the selection has one; the same
  // value decides below whether the warning is due.
  args.transposeKeySignatures = SelectionHolds(*song, ObjectType::KeySig);
  ControlFlags& flags = context.GetControlFlags();
  // The warning is due only when no key signature is selected and the user has not switched it
  // off.
  const auto isOn = [&args, &flags] {
    return !args.transposeKeySignatures && flags.showTransposeWarning;
  };
  const auto setOn = [&flags](bool on) { flags.showTransposeWarning = on; };
  // With no warning function set the command goes straight to the dialog; Cancel in the warning
  // ends it before the dialog opens.
  if (warning_ && !warning_(kTransposeCaption, kTransposeWarning, isOn, setOn)) return;
  const auto keepsPitches =
      [song, in = &context](const records::TransposeArgs& wanted) -> std::optional<std::string> {
    const ScorePitchLimits limits = ScorePitchLimits::Of(*in->GetConfig());
    // Works on the values still being tried in the dialog, not on args, and counts with the method
    // and key signature choice that would be used.
    const std::size_t outside = Transposer::NotesPutOutside(
        *song, TransposeDelta(wanted), wanted.transposeKeySignatures, wanted.method, limits);
    if (outside == 0) return std::nullopt;
    return limits.MovesOutside(TransposeChange(wanted), outside);
  };
  if (!dialogs_->RunTranspose(args, CurrentKeyIndex(), keepsPitches)) return;
  // Computed again because the dialog has changed args since they were filled.
  const DeltaKeySig delta = TransposeDelta(args);
  {
    const RunningOperation running("Transpose");
    BatchEdit batch(&context, services_.showBusy);
    Transposer::Transpose(*song, delta, args.transposeKeySignatures, args.method);
  }
  editcommand::RebuildAndRepaint(context);
}

// An empty optional means the region command had nothing to report, so no message appears.
void TransformCommands::ShowRegionError(const std::optional<std::string>& error) {
  if (error) editcommand::ShowMessage(services_, *error);
}

void TransformCommands::CMInsertRegion() {
  if (!dialogs_) return;
  records::InsertArgs args = RegionCommands::MakeRegionArgs();
  if (dialogs_->RunInsertRegion(args)) ShowRegionError(regions_.InsertRegion(args));
}

void TransformCommands::CMDeleteRegion() {
  if (!dialogs_) return;
  records::DeleteArgs args = RegionCommands::MakeRegionArgs();
  if (dialogs_->RunDeleteRegion(args)) ShowRegionError(regions_.DeleteRegion(args));
}

}  // namespace qv
