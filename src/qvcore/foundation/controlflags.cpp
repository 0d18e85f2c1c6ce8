/*
 * Fills the ControlFlags record from the settings store when it is built and writes a chosen part
 * of it back when it is destroyed. Tables pair each setting's key with a pointer to the field, and
 * short loops in Read and WriteBack run over them, so a plain setting needs a row and no code.
 * Read comes first, then ApplyReadRules corrects values that are out of range or exclude each
 * other. The record keeps a pointer to the store and uses it again in the destructor, so the store
 * must outlive it.
 */
#include "qvcore/foundation/controlflags.h"

#include <array>
#include <string_view>
#include <variant>

#include "qvcore/foundation/fontutils.h"
#include "qvcore/foundation/iconfig.h"

namespace qv {
namespace {

using BoolField = bool ControlFlags::*;
using IntField = int ControlFlags::*;
using UnsignedField = unsigned ControlFlags::*;
using PathField = std::filesystem::path ControlFlags::*;

// One setting to read. The rows are grouped in arrays by field type, because the type decides
// which getter is called.
template <typename Field>
struct ReadRow {
  std::string_view key;
  // A pointer to a member, not an address: the table can be a compile-time constant and is applied
  // to whichever object runs Read.
  Field field;
};

// Each setting is read with the field's initial value as its default.
constexpr std::array kBoolRows{
    ReadRow<BoolField>{"Play.ShowPlayPosition", &ControlFlags::showPlayPosition},
    ReadRow<BoolField>{"Record.ShowNotes", &ControlFlags::showNotesWhileRecording},
    ReadRow<BoolField>{"Preferences.ShowBarBeatTick", &ControlFlags::showBarBeatTick},
    ReadRow<BoolField>{"Preferences.OneBasedPatches", &ControlFlags::oneBasedPatches},
    ReadRow<BoolField>{"Preferences.OneBasedChannels", &ControlFlags::oneBasedChannels},
    ReadRow<BoolField>{"Modes.DisplayPitchAsMidi", &ControlFlags::displayMidiMode},
    ReadRow<BoolField>{"PassThrough.On", &ControlFlags::passThrough},
    ReadRow<BoolField>{"Play.AllMidiOutput", &ControlFlags::allMidiOutput},
    ReadRow<BoolField>{"Play.AutoRepeat", &ControlFlags::playAutoRepeat},
    ReadRow<BoolField>{"Record.UseDodgyChannelFix", &ControlFlags::useDodgyChannelFix},
    ReadRow<BoolField>{"Record.UsePresetChannel", &ControlFlags::usePresetChannel},
    ReadRow<BoolField>{"Preferences.UseHexForMidiEvents", &ControlFlags::useHexForMidiEvents},
    ReadRow<BoolField>{"Play.PlayEmptyTracks", &ControlFlags::playEmptyTracks},
    ReadRow<BoolField>{"Play.WriteVelocityChanges", &ControlFlags::writeVelocityChanges},
    ReadRow<BoolField>{"Preferences.UseMidiForNoteComparison",
                       &ControlFlags::useMidiForNoteComparison},
    ReadRow<BoolField>{"Preferences.UseTemplates", &ControlFlags::useTemplates},
    ReadRow<BoolField>{"Preferences.UseVariableVelocity", &ControlFlags::useVariableVelocity},
    ReadRow<BoolField>{"Debug.Velka", &ControlFlags::cheat},
    ReadRow<BoolField>{"Display.VerticalLineFix", &ControlFlags::verticalLineFix},
    ReadRow<BoolField>{"Record.SpeedRecord", &ControlFlags::speedRecord},
    ReadRow<BoolField>{"Preferences.ShowLeftDropOnRepeatMarkers",
                       &ControlFlags::showLeftDropOnRepeatMarkers},
    ReadRow<BoolField>{"Display.UseMetaOutput", &ControlFlags::useMetaOutputForScreen},
    ReadRow<BoolField>{"Modes.SelectBeamEnds", &ControlFlags::selectBeamEnds},
    ReadRow<BoolField>{"Debug.UseNewGraphics", &ControlFlags::useNewGraphics},
    ReadRow<BoolField>{"Debug.UseDebugNote", &ControlFlags::useDebugNote},
    ReadRow<BoolField>{"Display.JustifyLastSystem", &ControlFlags::justifyLastSystem},
    ReadRow<BoolField>{"Debug.ClipRulers", &ControlFlags::clipRulers},
    ReadRow<BoolField>{"Debug.ResizeRulers", &ControlFlags::resizeRulers},
    ReadRow<BoolField>{"Display.UseDoubleSharpSymbol", &ControlFlags::useDoubleSharpSymbol},
    ReadRow<BoolField>{"Print.AllColorsToBlack", &ControlFlags::allColoursToBlack},
    ReadRow<BoolField>{"Warnings.Transpose", &ControlFlags::showTransposeWarning},
    ReadRow<BoolField>{"Preferences.RightButtonSetPointer", &ControlFlags::rightButtonSetPointer},
    ReadRow<BoolField>{"Preferences.ShowUndoTrim", &ControlFlags::showUndoTrim},
    ReadRow<BoolField>{"Preferences.Scroller.Scroller.UseTrackMode",
                       &ControlFlags::ScrollerUseTrackMode},
};

// Read as signed 32-bit numbers. The dots in a key lead through nested tables, so
// "Defaults.TimeSig.Numerator" lies two tables deep. The clef, the note heads and the time
// signature are corrected afterwards in ApplyReadRules.
constexpr std::array kIntRows{
    ReadRow<IntField>{"Metronome.Mode", &ControlFlags::metronomeMode},
    ReadRow<IntField>{"Play.VerboseLevel", &ControlFlags::verboseLevel},
    ReadRow<IntField>{"Play.SingleChannelPatch", &ControlFlags::channel},
    ReadRow<IntField>{"Preferences.DefaultNoteVelocity", &ControlFlags::defaultNoteVelocity},
    ReadRow<IntField>{"Preferences.DefaultClef", &ControlFlags::defaultClef},
    ReadRow<IntField>{"Preferences.DefaultTrackVelocity", &ControlFlags::defaultTrackVelocity},
    ReadRow<IntField>{"Preferences.RoundNote", &ControlFlags::roundNote},
    ReadRow<IntField>{"Notes.DrumHead", &ControlFlags::drumHead},
    ReadRow<IntField>{"Notes.BreveHead", &ControlFlags::breveHead},
    ReadRow<IntField>{"Notes.SemiBreveHead", &ControlFlags::semiBreveHead},
    ReadRow<IntField>{"Notes.MinimHead", &ControlFlags::minimHead},
    ReadRow<IntField>{"Notes.CrotchetHead", &ControlFlags::crotchetHead},
    ReadRow<IntField>{"Preferences.ShowTab", &ControlFlags::showTab},
    ReadRow<IntField>{"Display.StaveDefaultDistance", &ControlFlags::staveDefaultDistance},
    ReadRow<IntField>{"Display.StaveFactor", &ControlFlags::staveFactor},
    ReadRow<IntField>{"Play.UsePatchCaches", &ControlFlags::usePatchCaches},
    ReadRow<IntField>{"Play.PatchBank", &ControlFlags::patchBank},
    ReadRow<IntField>{"Play.DrumPatchBank", &ControlFlags::drumPatchBank},
    ReadRow<IntField>{"MidiFile.WriteMidiTime1", &ControlFlags::writeMidiTime1},
    ReadRow<IntField>{"MidiFile.WriteMidiTime2", &ControlFlags::writeMidiTime2},
    ReadRow<IntField>{"Debug.ShowObjectExtents", &ControlFlags::showObjectExtents},
    ReadRow<IntField>{"MetaFile.PageSize.x", &ControlFlags::nMetaFilePageSizeX},
    ReadRow<IntField>{"MetaFile.PageSize.y", &ControlFlags::nMetaFilePageSizeY},
    ReadRow<IntField>{"MetaFile.SizeMethod", &ControlFlags::nMetaFileSizeMethod},
    ReadRow<IntField>{"MetaFile.PageSizeMM.x", &ControlFlags::nMetaFilePageSizeXMM},
    ReadRow<IntField>{"MetaFile.PageSizeMM.y", &ControlFlags::nMetaFilePageSizeYMM},
    ReadRow<IntField>{"Limits.MaxNoOfPages", &ControlFlags::maxNumPages},
    ReadRow<IntField>{"Preferences.PickArea", &ControlFlags::pickArea},
    ReadRow<IntField>{"Preferences.MouseMoveTolerance", &ControlFlags::mouseMoveTolerance},
    ReadRow<IntField>{"Midi.TieTolerance", &ControlFlags::tieTolerance},
    ReadRow<IntField>{"Defaults.Tempo", &ControlFlags::defaultTempo},
    ReadRow<IntField>{"Defaults.TimeSig.Numerator", &ControlFlags::defaultNumerator},
    ReadRow<IntField>{"Defaults.TimeSig.Denominator", &ControlFlags::defaultDenominator},
};

// Unsigned fields whose settings are signed numbers.
constexpr std::array kSignedUnsignedRows{
    ReadRow<UnsignedField>{"Play.ControlPlayer", &ControlFlags::controlPlayer},
    ReadRow<UnsignedField>{"Play.DrumPatch", &ControlFlags::drumPatch},
};

// Device numbers are read with the unsigned getter, so every number written back reads back.
constexpr std::array kDeviceRows{
    ReadRow<UnsignedField>{"PassThrough.Device", &ControlFlags::passThroughDevice},
    ReadRow<UnsignedField>{"Play.Device", &ControlFlags::playerDevice},
    ReadRow<UnsignedField>{"Record.Device", &ControlFlags::recorderDevice},
    ReadRow<UnsignedField>{"Metronome.Device", &ControlFlags::metronomeDevice},
    ReadRow<UnsignedField>{"NotePlayer.Device", &ControlFlags::notePlayerDevice},
};

// These fields are also rows of kIntRows. A further note head needs an entry in both arrays, or
// its code is used without the symbol check.
constexpr std::array kNoteHeadFields{&ControlFlags::drumHead, &ControlFlags::breveHead,
                                     &ControlFlags::semiBreveHead, &ControlFlags::minimHead,
                                     &ControlFlags::crotchetHead};

// Clef numbers run from 0 to this one, inclusive.
constexpr int kLastClef = 6;
// Mask that keeps the part of a time signature number that fits one byte.
constexpr int kLowByte = 0xFF;
// Used when the setting is missing. It is a name, not an index, because the setting itself holds
// the name.
constexpr std::string_view kDefaultKeySigName = "C Major/A Minor";

using WrittenField = std::variant<BoolField, IntField, UnsignedField, PathField>;

// One setting to write back. Unlike the read tables, a single array mixes all field types, which
// is what lets it fix one order for all writes.
struct WriteRow {
  std::string_view key;
  // The alternative held here picks the setter in WriteBack. Pointers to bool, int and unsigned
  // members are distinct types, so a row cannot end up with the wrong one.
  WrittenField field;
};

// Written back in this order when the record is destroyed.
constexpr std::array kWriteBackRows{
    WriteRow{"Play.ShowPlayPosition", &ControlFlags::showPlayPosition},
    WriteRow{"Record.ShowNotes", &ControlFlags::showNotesWhileRecording},
    WriteRow{"Preferences.ShowBarBeatTick", &ControlFlags::showBarBeatTick},
    WriteRow{"Preferences.OneBasedPatches", &ControlFlags::oneBasedPatches},
    WriteRow{"Preferences.OneBasedChannels", &ControlFlags::oneBasedChannels},
    WriteRow{"PassThrough.On", &ControlFlags::passThrough},
    WriteRow{"Play.AllMidiOutput", &ControlFlags::allMidiOutput},
    WriteRow{"Metronome.Mode", &ControlFlags::metronomeMode},
    WriteRow{"PassThrough.Device", &ControlFlags::passThroughDevice},
    WriteRow{"Play.Device", &ControlFlags::playerDevice},
    WriteRow{"Record.Device", &ControlFlags::recorderDevice},
    WriteRow{"Metronome.Device", &ControlFlags::metronomeDevice},
    WriteRow{"NotePlayer.Device", &ControlFlags::notePlayerDevice},
    WriteRow{"Play.AutoRepeat", &ControlFlags::playAutoRepeat},
    WriteRow{"Play.VerboseLevel", &ControlFlags::verboseLevel},
    WriteRow{"Directories.LoadData", &ControlFlags::dataFolder},
    WriteRow{"Directories.SaveData", &ControlFlags::dataFolder},
    WriteRow{"Warnings.Transpose", &ControlFlags::showTransposeWarning},
};

// Joins several lambdas into one object whose call operators form a single overload set, as
// std::visit needs. A variant alternative without a matching lambda then fails to compile.
template <typename... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};

}  // namespace

// The key signature function is needed only during construction and is not kept, while the store
// is kept for the write-back.
ControlFlags::ControlFlags(IQVContext* context, gsl::not_null<IConfig*> config,
                           KeySigIndexFromName keySigIndexFromName)
    : context_(context), config_(config) {
  Read(keySigIndexFromName);
  // Must follow Read: the rules look at the loaded values, and reading again would overwrite the
  // corrections.
  ApplyReadRules();
}

ControlFlags::~ControlFlags() {
  // With doNotSaveConfig set, the store keeps the values it had, whatever changed in the record.
  // The write-back only calls setters of the store; saving a file is left to others.
  if (config_ != nullptr && !doNotSaveConfig) WriteBack();
}

// Each field passes its current value as the default, so a missing setting leaves it unchanged.
// That makes the initial values of the fields the program's defaults, and they must be set before
// this runs.
void ControlFlags::Read(const KeySigIndexFromName& keySigIndexFromName) {
  const IConfig& config = *config_;
  for (const auto& row : kBoolRows) {
    // The expression means this->*(row.field), as the member access with a dot binds tighter. The
    // key is copied because the getters take a std::string.
    this->*row.field = config.GetBool(std::string(row.key), this->*row.field);
  }
  for (const auto& row : kIntRows) {
    this->*row.field = config.GetInt32(std::string(row.key), this->*row.field);
  }
  for (const auto& row : kSignedUnsignedRows) {
    // A stored -1 arrives as -1 and becomes 4294967295 in the field, whereas an unsigned getter
    // that checks its range, as Config's does, would answer with the default. Casting the default
    // to int and back leaves it unchanged.
    this->*row.field = static_cast<unsigned>(
        config.GetInt32(std::string(row.key), static_cast<int>(this->*row.field)));
  }
  for (const auto& row : kDeviceRows) {
    // A field of 4294967295 is written back as that number, which GetInt32 in Config would refuse
    // as too large.
    this->*row.field = config.GetUInt32(std::string(row.key), this->*row.field);
  }
  // Kept out of the tables because the field takes 1 or 0 from a boolean setting, and its default
  // is fixed to false instead of coming from the field.
  setDeletedMarkerToZero = config.GetBool("Debug.SetDeletedMarkerToZero", false) ? 1 : 0;
  // The path goes through text in both directions, since the store has no path type. WriteBack
  // later puts this folder under the load key and the save key alike.
  dataFolder = config.GetString("Directories.LoadData", dataFolder.string());
  // The store holds the key signature by name, and the function passed in turns that name into the
  // index kept in the field.
  defaultKeySig =
      keySigIndexFromName(config.GetString("Defaults.KeySignature", kDefaultKeySigName));
  musicFontName = config.GetString("Defaults.MusicFontName", musicFontName);
  musicFontName2 = config.GetString("Defaults.MusicFontName2", musicFontName2);
  // With Config as the store, a point is two integers under ".x" and ".y", and each falls back on
  // its own default.
  ScrollerUnits = config.GetPoint("Preferences.Scroller.Unit", ScrollerUnits);
  ScrollerLine = config.GetPoint("Preferences.Scroller.Line", ScrollerLine);
}

// Corrects the record only. None of the fields changed here is in kWriteBackRows, so the settings
// themselves keep what the user stored.
void ControlFlags::ApplyReadRules() {
  // The two options exclude each other, and the preset channel wins when both are set.
  if (usePresetChannel) useDodgyChannelFix = false;
  // 6 is still accepted, while 7 and -1 fall back to clef 0.
  if (defaultClef < 0 || defaultClef > kLastClef) defaultClef = 0;
  // Each code is replaced by what the check returns, so later code does not see the number as it
  // was stored.
  for (auto field : kNoteHeadFields) this->*field = FontUtils::CheckSymbolCode(this->*field);
  // Keeps the low eight bits: 4 stays 4, 260 becomes 4 and -1 becomes 255. The result lies between
  // 0 and 255, and 0 itself is possible.
  defaultNumerator &= kLowByte;
  defaultDenominator &= kLowByte;
}

// Changes the store and not the record, hence const. Settings without a row in kWriteBackRows are
// left as they are in the store.
void ControlFlags::WriteBack() const {
  IConfig& config = *config_;
  // The order matters only if two rows share a key, where the later one would win; the data folder
  // has two rows with different keys.
  for (const auto& row : kWriteBackRows) {
    const std::string key(row.key);
    // Calls the lambda for the pointer type held in the row, so each value goes back through the
    // setter of its own type. Paths are written as text, the form in which Read takes them.
    std::visit(Overloaded{
                   [&](BoolField field) { config.SetBool(key, this->*field); },
                   [&](IntField field) { config.SetInt32(key, this->*field); },
                   [&](UnsignedField field) { config.SetUInt32(key, this->*field); },
                   [&](PathField field) { config.SetString(key, (this->*field).string()); },
               },
               row.field);
  }
}

}  // namespace qv
