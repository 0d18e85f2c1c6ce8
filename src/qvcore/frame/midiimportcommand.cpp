/*
 * Shows the MIDI import choices in a dialog and stores the answer. The stave and clef choices
 * travel as a small bit mask, unpacked for the dialog and packed again afterwards, while the
 * text-event choice goes straight to and from the Default filter. Nothing is stored unless the
 * dialog is accepted.
 */
#include "qvcore/frame/midiimportcommand.h"

#include "qvcore/foundation/filter.h"
#include "qvcore/foundation/filterlist.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/frame/imidiimportdialogs.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

constexpr const char* kFixStaves = "MidiFile.FixStaves";
constexpr const char* kStavePerTrack = "MidiFile.CreateStavePerTrack";
constexpr const char* kBassInTrackName = "MidiFile.ChangeClefIfBassInTrackName";
constexpr const char* kMoreLowNotes = "MidiFile.ChangeClefIfMoreLowNotesThanHigh";
// Cannot be 0, because 0 is a real choice: one stave and clefs left alone.
constexpr std::int32_t kMissing = -1;
// The Default filter's bit that the dialog shows as "Patches from Text".
constexpr auto kPatchesFromText = static_cast<std::size_t>(FilterBit::TextEvents);

}  // namespace

MidiImportCommand::MidiImportCommand(gsl::not_null<IQVContext*> context,
                                     gsl::not_null<IMidiImportDialogs*> dialogs)
    : context_(context), dialogs_(dialogs) {}

std::int32_t MidiImportCommand::ReadFixStaves(const IConfig& config) {
  const std::int32_t stored = config.GetInt32(kFixStaves, kMissing);
  if (stored != kMissing) return stored;
  // The reader's own defaults: a stave per track, bass clefs by track name.
  std::int32_t bits = config.GetBool(kStavePerTrack, true) ? kMultipleStaves : 0;
  // The track name wins and the low-note key is then not even read. With none of the keys set the
  // result is 1 + 2 = 3.
  if (config.GetBool(kBassInTrackName, true)) {
    bits |= kBassByTrackName;
  } else if (config.GetBool(kMoreLowNotes, true)) {
    bits |= kBassByAveragePitch;
  }
  return bits;
}

records::MidiFilePreferencesArgs MidiImportCommand::ArgsOf(std::int32_t fixStaves,
                                                           bool patchesFromText) {
  using Args = records::MidiFilePreferencesArgs;
  Args args;
  args.createMultipleStaves = (fixStaves & kMultipleStaves) != 0;
  args.patchesFromText = patchesFromText;
  // The dialog has one bass choice, so a stored 6 or 7, with both clef bits set, shows as the
  // track name choice.
  args.bassChoice = (fixStaves & kBassByTrackName)      ? Args::kByTrackName
                    : (fixStaves & kBassByAveragePitch) ? Args::kByAveragePitch
                                                        : Args::kLeaveAlone;
  return args;
}

// Sets at most one clef bit and no unknown ones, so a stored 7 that passes through the dialog
// unchanged comes back as 3.
std::int32_t MidiImportCommand::FixStavesOf(const records::MidiFilePreferencesArgs& args) {
  using Args = records::MidiFilePreferencesArgs;
  std::int32_t bits = args.createMultipleStaves ? kMultipleStaves : 0;
  if (args.bassChoice == Args::kByTrackName) bits |= kBassByTrackName;
  if (args.bassChoice == Args::kByAveragePitch) bits |= kBassByAveragePitch;
  return bits;
}

void MidiImportCommand::WriteFixStaves(IConfig& config, std::int32_t fixStaves) {
  config.SetInt32(kFixStaves, fixStaves);
  config.SetBool(kStavePerTrack, (fixStaves & kMultipleStaves) != 0);
  config.SetBool(kBassInTrackName, (fixStaves & kBassByTrackName) != 0);
  // Keeps the two clef keys from both being true: a mask of 5 writes true, false, true to the
  // three keys, and 7 writes true, true, false.
  config.SetBool(kMoreLowNotes,
                 (fixStaves & kBassByTrackName) == 0 && (fixStaves & kBassByAveragePitch) != 0);
}

void MidiImportCommand::CMMidiImport() {
  const auto config = context_->GetConfig();
  Filter& defaults = context_->GetFilters()[FilterList::Type::Default];
  records::MidiFilePreferencesArgs args =
      ArgsOf(ReadFixStaves(*config), defaults.flags.test(kPatchesFromText));
  // On cancel both the filter and the keys stay as they were.
  if (!dialogs_->RunMidiFilePreferences(args)) return;
  defaults.flags.set(kPatchesFromText, args.patchesFromText);
  WriteFixStaves(*config, FixStavesOf(args));
}

}  // namespace qv
