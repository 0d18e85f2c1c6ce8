/*
 * Turns the state of a context into a map from key text to value text. Dump checks that the
 * records it dereferences exist, passes one Entries collector through the Add helpers, adds the
 * remaining fields itself and moves the finished map out. Entries fixes how each kind of value
 * reads, so the helpers mainly pair keys with values. Their order does not matter, because no key
 * is written twice and the map sorts by key. A gap reads as text too: "" for a number outside its
 * name table, "nullopt" for an unset optional, kUnknown for an absent object.
 */
#include "qvcore/context/contextstatedump.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "qvcore/context/qvcontext.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/guitartabdefinition.h"
#include "qvcore/foundation/notedurationnames.h"
#include "qvcore/foundation/symboldefinition.h"
#include "qvcore/io/foldermanager.h"
#include "qvcore/layout/layout.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/symbols/symbolnames.h"

namespace qv {
namespace {

// In this table and the name tables below, the position of a name is the number that Enums of that
// kind are stored as: edit mode 1 reads "Current". A name put in the middle would relabel the
// values after it, so the order has to follow the stored numbers.
constexpr std::array<std::string_view, 3> kPrintFlags{"Nothing", "MidiData", "All"};
constexpr std::array<std::string_view, 3> kEditModes{"Null", "Current", "Selected"};
constexpr std::array<std::string_view, 4> kTitlePositions{"Above", "Below", "Left", "Disabled"};
constexpr std::array<std::string_view, 2> kSnapModes{"Off", "On"};
// The order matches the numbers of GetPlayerStatus: 0 playing, 1 paused, 2 stopped.
constexpr std::array<std::string_view, 3> kPlayerStatuses{"Playing", "Paused", "Stopped"};
constexpr std::array<std::string_view, 7> kClefs{
    "Treble", "Bass", "Alto", "Tenor", "Drum", "BarberShopTreble", "BarberShopBass"};
// Stands for an object that is not there, which keeps it apart from an object whose own text is
// empty.
constexpr const char* kUnknown = "<unknown>";
// Paired by position with ToolPropertyTexts in AddToolProperties, so the order here and the order
// in which the view layer fills its array must change together.
constexpr std::array<std::string_view, 7> kToolPropertyKeys{
    "currentTool_noteType", "currentTool_dot",        "currentTool_orientation",
    "currentTool_accent",   "currentTool_accidental", "currentTool_headType",
    "currentTool_timeSig"};

// Collects the entries with the text form of each kind of field.
class Entries {
 public:
  // The other methods end here. A key written a second time replaces the earlier value without
  // notice, so each field needs a key of its own.
  void Text(std::string key, std::string value) { map_[std::move(key)] = std::move(value); }
  void Int(std::string key, long long value) { Text(std::move(key), fmt::format("{}", value)); }
  // Separate from Int so that large unsigned values stay positive: a 32-bit value with all bits
  // set reads "4294967295", not "-1".
  void Unsigned(std::string key, unsigned long long value) {
    Text(std::move(key), fmt::format("{}", value));
  }
  void Bool(std::string key, bool value) { Text(std::move(key), value ? "true" : "false"); }
  // Three states give three texts, so an unset value is not mistaken for false.
  void OptionalBool(std::string key, std::optional<bool> value) {
    Text(std::move(key), value ? (*value ? "true" : "false") : "nullopt");
  }
  // Fixed notation with six decimals: 0.5 reads "0.500000", and a value such as 0.0000001 reads
  // "0.000000".
  void Double(std::string key, double value) { Text(std::move(key), fmt::format("{:f}", value)); }
  // string() keeps the separators and the narrow encoding of the platform, so the same folder can
  // read differently from one system to another. An empty path gives an empty text.
  void Path(std::string key, const std::filesystem::path& value) {
    Text(std::move(key), value.string());
  }
  // Both coordinates share one entry: x 8 and y 16 read "(8, 16)".
  void Point(std::string key, const geom::Point<int>& value) {
    Text(std::move(key), fmt::format("({}, {})", value.x, value.y));
  }
  // Looks the number up in the name table. A number outside the table gives an empty text instead
  // of an error, and the key is still written.
  void Enum(std::string key, std::span<const std::string_view> names, long long index) {
    // The sign is tested before the cast, so only values from 0 up are converted to an unsigned
    // index. With kClefs, 6 reads "BarberShopBass", while 7 and -1 both read "".
    const bool known = index >= 0 && static_cast<std::size_t>(index) < names.size();
    Text(std::move(key), known ? std::string(names[static_cast<std::size_t>(index)]) : "");
  }
  // Items are joined as they are, without quotes or escapes, so a comma inside an item looks like
  // a separator. An empty list gives an empty text.
  void List(std::string key, const std::vector<std::string>& items) {
    Text(std::move(key), fmt::format("{}", fmt::join(items, ", ")));
  }
  // Moves the map out instead of copying it, so it has to be the last call on the collector.
  std::map<std::string, std::string> Take() { return std::move(map_); }

 private:
  std::map<std::string, std::string> map_;
};

// Writes the fields that go without a key prefix. Keys are literals independent of the getter
// names, so renaming a getter leaves the output unchanged, while editing a literal changes what
// readers of the map look up.
void AddContextFields(Entries& out, const QVContext& c) {
  out.Int("crotchetDuration", c.GetCrotchetDuration());
  out.Int("currentPage", c.GetCurrentPage());
  out.Int("dragNotePlayDuration", c.GetDragNotePlayDuration());
  out.Enum("printFlag", kPrintFlags, c.GetPrintFlag());
  out.Text("currentFontName", std::string(c.GetCurrentFont().FaceName()));
  out.Int("currentFontHeight", c.GetCurrentFont().height);
  out.Int("headWidth", c.GetHeadWidth());
  out.Enum("editMode", kEditModes, c.GetEditMode());
  out.Int("lineGap", c.GetLineGap());
  out.Int("widthFactor", c.GetWidthFactor());
  out.Bool("isBulkMoving", c.IsBulkMoving());
  out.Bool("doDivisionsMatchNote", c.GetDivisionsMatchNote());
  out.Bool("adjustNoteLengths", c.GetAdjustNoteLengths());
  out.Enum("titlePosition", kTitlePositions, c.GetTitlePosition());
  out.Bool("repeatStaveTitlesEachPage", c.GetRepeatStaveTitles());
  // An unset length reads "0", the same text as a stored 0; this optional does not use the
  // "nullopt" form.
  out.Int("showFirstNCharsStaveTitleAfterPage1", c.GetShortStaveTitleLength().value_or(0));
  out.Bool("disableWarning", c.GetDisableWarning());
  out.Double("zoomScale", c.GetZoomScale());
  out.Unsigned("numFilesToDisplay", c.GetNumFilesToDisplay());
  out.Unsigned("clipboardFormat", c.GetClipboardFormat());
  out.Path("songFileName", c.GetSongFileName());
  out.Text("quavermintName", c.GetProductName());
  out.Bool("dragOnlySelectedNotes", c.GetDragOnlySelectedNotes());
  out.Enum("snap", kSnapModes, c.GetSnap());
  out.Int("ticksPerDivision", c.GetTicksPerDivision());
  out.Bool("playNoteWhenDragging", c.GetPlayNoteWhenDragging());
  out.Bool("showHandles", c.GetShowHandles());
  out.Bool("useTriplets", c.GetUseTriplets());
  out.Double("divisionFactor", c.GetDivisionFactor());
  out.Enum("playerStatus", kPlayerStatuses, c.GetPlayerStatus());
  out.Double("activeUnitsToQvUnits", c.GetActiveUnitsToQvUnits());
}

// Takes the folder manager by reference, which relies on the null check in Dump. The music folder
// is not written here but at the end of AddFlags.
void AddFolders(Entries& out, const io::FolderManager& folders) {
  out.Path("folderManager_dataRootFolder", folders.GetDataRootFolder());
  out.Path("folderManager_supportFolder", folders.GetSupportFilesFolder());
  out.Path("folderManager_userSupportFolder", folders.GetUserSupportFolder());
  out.Path("folderManager_examplesFolder", folders.GetExamplesFolder());
  out.Path("folderManager_templateFolder", folders.GetTemplateFolder());
  out.Path("folderManager_helpFolder", folders.GetHelpFolder());
  out.Path("folderManager_defaultTemplateFile", folders.GetDefaultTemplateFile());
  out.Path("applicationFileName", folders.GetApplicationFileName());
}

// Strings go through unchanged, so a title or composer that was left empty still has an entry,
// with an empty value.
void AddDocumentFields(Entries& out, const QVContext& c) {
  out.Path("configFileName", c.GetConfigFileName());
  out.Text("songTitle", c.GetSongTitle());
  out.Text("composer", c.GetComposer());
  out.Text("userString1", c.GetUserString1());
  out.Text("userString2", c.GetUserString2());
  out.Text("userString3", c.GetUserString3());
  out.Text("copyright", c.GetCopyright());
  out.Text("activeUnitName", c.GetActiveUnitName());
  out.Bool("abortPrint", c.GetAbortPrint());
  out.Bool("isRedrawing", c.IsRedrawing());
  out.Bool("useSavedLocaction", c.GetUseSavedLocation());
  out.Int("zoomIncrement", c.GetZoomIncrement());
  // Colours are written as decimal numbers, not in hexadecimal: a highlight of 0xFF0000FF reads
  // "4278190335".
  out.Unsigned("marginColour", c.GetMarginColour());
  out.Unsigned("pageColour", c.GetPageColour());
  out.Unsigned("handleColour", c.GetHandleColour());
  out.Unsigned("highlightColour", c.GetHighlightColour());
  out.Unsigned("rulerDivisionColour", c.GetRulerDivisionColour());
  out.Unsigned("rulerTripletColour", c.GetRulerTripletColour());
  out.Unsigned("rulerBarColour", c.GetRulerBarColour());
  out.Unsigned("rulerMarkerColour", c.GetRulerMarkerColour());
}

// The prefix keeps these apart from the context's own fields of similar name: "preferences_snap"
// is a Bool and reads "true" or "false", whereas "snap" goes through kSnapModes and reads "Off" or
// "On". The index fields stay plain numbers, with no name table behind them.
void AddPreferences(Entries& out, const records::PreferencesArgs& p) {
  out.Int("preferences_unitTypeIndex", p.unitTypeIndex);
  out.Int("preferences_patchTypeIndex", p.patchTypeIndex);
  out.Int("preferences_languageIndex", p.languageIndex);
  out.Bool("preferences_audibleDrag", p.audibleDrag);
  out.Bool("preferences_snap", p.snap);
  out.Bool("preferences_showHandles", p.showHandles);
  out.Bool("preferences_showWarnings", p.showWarnings);
  out.Bool("preferences_useSavedLoc", p.useSavedLoc);
  out.Bool("preferences_printBlack", p.printBlack);
  out.Bool("preferences_trackPlayer", p.trackPlayer);
  out.Bool("preferences_showRecord", p.showRecord);
  out.Int("preferences_mruCount", p.mruCount);
  out.Int("preferences_maxUndoListSize", p.maxUndoListSize);
  out.Int("preferences_xScrollUnits", p.xScrollUnits);
  out.Int("preferences_yScrollUnits", p.yScrollUnits);
  out.Bool("preferences_selectTemplateForNewFile", p.selectTemplateForNewFile);
  out.Bool("preferences_useMidiForDisplay", p.useMidiForDisplay);
}

// Holds the last contents of two records. Beats, velocity, channel and similar fields are texts in
// the records and are copied without parsing, so an entry need not be a valid number.
void AddDialogRecords(Entries& out, const records::SelectFilterSettings& s,
                      const records::EditSelectedSettings& e) {
  out.Text("selectFilter_lowBeat", s.lowBeat);
  out.Text("selectFilter_highBeat", s.highBeat);
  out.Bool("selectFilter_addToExistingSelection", s.addToExistingSelection);
  out.Text("editSelected_beatValue", e.beatValue);
  out.Bool("editSelected_detachBeam", e.detachBeam);
  out.Text("editSelected_velocity", e.velocity);
  out.Text("editSelected_channel", e.channel);
  out.Text("editSelected_octave", e.octave);
  out.Text("editSelected_midiPitch", e.midiPitch);
  out.Int("editSelected_accidentIndex", e.accidentIndex);
  out.Bool("editSelected_selectAttached", e.selectAttached);
  // The optional fields can be true, false or unset, and "nullopt" keeps the unset case visible.
  // Plain bool neighbours such as isAccent have no such third state.
  out.OptionalBool("editSelected_isStemDown", e.isStemDown);
  out.OptionalBool("editSelected_isHeadFlipped", e.isHeadFlipped);
  out.Bool("editSelected_isAccent", e.isAccent);
  out.OptionalBool("editSelected_isDrumNote", e.isDrumNote);
  out.OptionalBool("editSelected_isTriplet", e.isTriplet);
  out.OptionalBool("editSelected_isGraceNote", e.isGraceNote);
  out.Text("editSelected_track", e.track);
  out.Bool("editSelected_trackHasChanged", e.trackHasChanged);
  out.Text("editSelected_stave", e.stave);
  out.Bool("editSelected_staveHasChanged", e.staveHasChanged);
  out.Text("editSelected_patch", e.patch);
  out.Text("editSelected_pitch", e.pitch);
  out.Text("editSelected_type", e.type);
  out.Text("editSelected_accent", e.accent);
}

// Groups the flags by the text form they need and writes each group in one loop. A new flag
// belongs in the list of its own type: a bool placed among the ints would read "1" instead of
// "true". The folder manager is needed only for the music folder at the end.
void AddFlags(Entries& out, const ControlFlags& f, const io::FolderManager& folders) {
  // The pairs hold copies of the flag values, taken when the list is built. The keys are string
  // literals, so keeping plain pointers to them is enough.
  const std::initializer_list<std::pair<const char*, bool>> bools{
      {"flags_showNotesWhileRecording", f.showNotesWhileRecording},
      {"flags_showPlayPosition", f.showPlayPosition},
      {"flags_showBarBeatTick", f.showBarBeatTick},
      {"flags_oneBasedPatches", f.oneBasedPatches},
      {"flags_oneBasedChannels", f.oneBasedChannels},
      {"flags_displayMidiMode", f.displayMidiMode},
      {"flags_passThrough", f.passThrough},
      {"flags_allMidiOutput", f.allMidiOutput},
      {"flags_useDodgyChannelFix", f.useDodgyChannelFix},
      {"flags_usePresetChannel", f.usePresetChannel},
      {"flags_useHexForMidiEvents", f.useHexForMidiEvents},
      {"flags_playEmptyTracks", f.playEmptyTracks},
      {"flags_writeVelocityChanges", f.writeVelocityChanges},
      {"flags_useMidiForNoteComparison", f.useMidiForNoteComparison},
      {"flags_cheat", f.cheat},
      {"flags_useVariableVelocity", f.useVariableVelocity},
      {"flags_useTemplates", f.useTemplates},
      {"flags_verticalLineFix", f.verticalLineFix},
      {"flags_speedRecord", f.speedRecord},
      {"flags_showLeftDropOnRepeatMarkers", f.showLeftDropOnRepeatMarkers},
      {"flags_useMetaOutputForScreen", f.useMetaOutputForScreen},
      {"flags_selectBeamEnds", f.selectBeamEnds},
      {"flags_justifyLastSystem", f.justifyLastSystem},
      {"flags_clipRulers", f.clipRulers},
      {"flags_resizeRulers", f.resizeRulers},
      {"flags_useDoubleSharpSymbol", f.useDoubleSharpSymbol},
      {"flags_allColoursToBlack", f.allColoursToBlack},
      {"flags_showTransposeWarning", f.showTransposeWarning},
      {"flags_doNotSaveConfig", f.doNotSaveConfig},
      {"flags_rightButtonSetPointer", f.rightButtonSetPointer},
      {"flags_showUndoTrim", f.showUndoTrim},
      {"flags_ScrollerUseTrackMode", f.ScrollerUseTrackMode},
      {"flags_drumMode", f.drumMode},
      {"flags_playAutoRepeat", f.GetPlayAutoRepeat()},
  };
  for (const auto& [key, value] : bools) out.Bool(key, value);
  // These values are unsigned and go through Unsigned, so a device number with all 32 bits set
  // reads "4294967295" and not a negative number.
  const std::initializer_list<std::pair<const char*, unsigned>> devices{
      {"flags_passThroughDevice", f.passThroughDevice},
      {"flags_playerDevice", f.playerDevice},
      {"flags_recorderDevice", f.recorderDevice},
      {"flags_metronomeDevice", f.metronomeDevice},
      {"flags_notePlayerDevice", f.notePlayerDevice},
      {"flags_controlPlayer", f.controlPlayer},
      {"flags_drumPatch", f.drumPatch},
  };
  for (const auto& [key, value] : devices) out.Unsigned(key, value);
  // Some entries here look like switches, but they are held as int and therefore read as numbers,
  // not as "true" or "false".
  const std::initializer_list<std::pair<const char*, int>> ints{
      {"flags_channel", f.channel},
      {"flags_showObjectExtents", f.showObjectExtents},
      {"flags_setDeletedMarkerToZero", f.setDeletedMarkerToZero},
      {"flags_nMetaFilePageSizeX", f.nMetaFilePageSizeX},
      {"flags_nMetaFilePageSizeY", f.nMetaFilePageSizeY},
      {"flags_nMetaFileSizeMethod", f.nMetaFileSizeMethod},
      {"flags_nMetaFilePageSizeXMM", f.nMetaFilePageSizeXMM},
      {"flags_nMetaFilePageSizeYMM", f.nMetaFilePageSizeYMM},
      {"flags_startBarNum", f.startBarNum},
      {"flags_pickArea", f.pickArea},
      {"flags_mouseMoveTolerance", f.mouseMoveTolerance},
      {"flags_tieTolerance", f.tieTolerance},
      {"flags_defaultTempo", f.defaultTempo},
      {"flags_defaultNumerator", f.defaultNumerator},
      {"flags_defaultDenominator", f.defaultDenominator},
      {"flags_maxNumPages", f.maxNumPages},
      {"flags_metronomeMode", f.metronomeMode},
      {"flags_verboseLevel", f.verboseLevel},
      {"flags_defaultTrackVelocity", f.defaultTrackVelocity},
      {"flags_defaultNoteVelocity", f.defaultNoteVelocity},
      {"flags_roundNote", f.roundNote},
      {"flags_showTab", f.showTab},
      {"flags_staveDefaultDistance", f.staveDefaultDistance},
      {"flags_staveFactor", f.staveFactor},
      {"flags_usePatchCaches", f.usePatchCaches},
      {"flags_patchBank", f.patchBank},
      {"flags_drumPatchBank", f.drumPatchBank},
      {"flags_writeMidiTime1", f.writeMidiTime1},
      {"flags_writeMidiTime2", f.writeMidiTime2},
  };
  for (const auto& [key, value] : ints) out.Int(key, value);
  // Note heads are held as character codes. They get a list of their own because the output
  // carries the symbol name for the code, not the number.
  const std::initializer_list<std::pair<const char*, int>> heads{
      {"flags_drumHead", f.drumHead},           {"flags_breveHead", f.breveHead},
      {"flags_semiBreveHead", f.semiBreveHead}, {"flags_minimHead", f.minimHead},
      {"flags_crotchetHead", f.crotchetHead},
  };
  for (const auto& [key, value] : heads) out.Text(key, SymbolNameFromCharCode(value));
  // Written by name, so 0 reads "Treble"; "addStave_clefTypeIndex" in AddStaveDefaults stays a
  // number.
  out.Enum("flags_defaultClef", kClefs, f.defaultClef);
  // The key signature is held as an index too, but its name comes from KeySigUtils and not from a
  // table in this file.
  out.Text("flags_defaultKeySig", bl::KeySigUtils::KeySigNameFromIndex(f.defaultKeySig));
  out.Text("flags_musicFontName", f.musicFontName);
  out.Point("flags_ScrollerUnits", f.ScrollerUnits);
  out.Point("flags_ScrollerLine", f.ScrollerLine);
  out.Path("foldermanager_musicFolder", folders.GetMusicFolder());
}

// Switches such as useSquareTriplets sit among the thicknesses and gaps because they are handled
// as 32-bit integers here, and so they read as numbers.
void AddDisplaySettings(Entries& out, const records::DisplaySettings& d) {
  const std::initializer_list<std::pair<const char*, std::int32_t>> ints{
      {"displayIni_allowDoubleDottedNotes", d.allowDoubleDottedNotes},
      {"displayIni_crescendoLineThickness", d.crescendoLineThickness},
      {"displayIni_diminuendoLineThickness", d.diminuendoLineThickness},
      {"displayIni_pedalRegionLineThickness", d.pedalRegionLineThickness},
      {"displayIni_octaveRegionLineThickness", d.octaveRegionLineThickness},
      {"displayIni_repeatRegionLineThickness", d.repeatRegionLineThickness},
      {"displayIni_repeatContinueLineThickness", d.repeatContinueLineThickness},
      {"displayIni_octaveRegionUse8va", d.octaveRegionUse8va},
      {"displayIni_crescendoGap", d.crescendoGap},
      {"displayIni_diminuendoGap", d.diminuendoGap},
      {"displayIni_minimumZoom", d.minimumZoom},
      {"displayIni_maximumZoom", d.maximumZoom},
      {"displayIni_squareTripletLineThickness", d.squareTripletLineThickness},
      {"displayIni_barLineThickness", d.barLineThickness},
      {"displayIni_staveLineThickness", d.staveLineThickness},
      {"displayIni_ledgerLineThickness", d.ledgerLineThickness},
      {"displayIni_stemLineThickness", d.stemLineThickness},
      {"displayIni_spaceAfterBarLine", d.spaceAfterBarLine},
      {"displayIni_spaceBeforeBarLine", d.spaceBeforeBarLine},
      {"displayIni_defaultBeamExtension", d.defaultBeamExtension},
      {"displayIni_minBeamExtension", d.minBeamExtension},
      {"displayIni_maxBeamExtension", d.maxBeamExtension},
      {"displayIni_curveAccuracy", d.curveAccuracy},
      {"displayIni_minimumRegionSpan", d.minimumRegionSpan},
      {"displayIni_midiEvents", d.midiEvents},
      {"displayIni_layoutMarks", d.layoutMarks},
      {"displayIni_useSquareTriplets", d.useSquareTriplets},
      {"displayIni_cancelKeySignatures", d.cancelKeySignatures},
  };
  for (const auto& [key, value] : ints) out.Int(key, value);
  // These two fields need another text form than the integers above: a plain bool, and an optional
  // that can read "nullopt".
  out.Bool("displayIni_useOldFonts", d.useOldFonts);
  out.OptionalBool("displayIni_showTabBodies", d.showTabBodies);
}

// Writes the stave defaults record as it stands. The clef and brace types remain indexes, and
// selectNotes is the one field here that can be unset.
void AddStaveDefaults(Entries& out, const records::AddStaveArgs& a) {
  out.Text("addStave_staveTitle", a.staveTitle);
  out.Int("addStave_clefTypeIndex", a.clefTypeIndex);
  out.Bool("addStave_visible", a.visible);
  out.Bool("addStave_printable", a.printable);
  out.Bool("addStave_hideClef", a.hideClef);
  out.Bool("addStave_hideLines", a.hideLines);
  out.Bool("addStave_join", a.join);
  out.Bool("addStave_brace", a.brace);
  out.Int("addStave_braceTypeIndex", a.braceTypeIndex);
  out.Bool("addStave_selected", a.selected);
  out.OptionalBool("addStave_selectNotes", a.selectNotes);
  out.Int("addStave_spaceAbove", a.spaceAbove);
  out.Int("addStave_spaceBelow", a.spaceBelow);
  out.Int("addStave_notes", a.notes);
}

// Builds a bracketed list with each length in quotes: lengths 240 and 120 give ["240", "120"]. A
// table without entries gives "[]", which differs from the kUnknown text for a null table.
std::string NoteLengths(const NoteDurationNames* names) {
  if (names == nullptr) return kUnknown;
  std::vector<std::string> lengths;
  for (const auto& entry : names->GetEntries())
    lengths.push_back(fmt::format("\"{}\"", entry.duration));
  return fmt::format("[{}]", fmt::join(lengths, ", "));
}

// A definition's text form, or "<unknown>" for none.
template <typename Definition>
std::string TextOr(const Definition* definition) {
  // Null is a normal case here and not an error, so the pointer is tested before ToString is
  // called.
  return definition != nullptr ? definition->ToString() : kUnknown;
}

// The definitions' text forms joined with ", ".
template <typename Definition>
std::string JoinedTexts(const std::vector<std::shared_ptr<Definition>>& definitions) {
  std::vector<std::string> texts;
  for (const auto& definition : definitions) {
    // Null entries are left out and get no kUnknown in their place, so the joined text can hold
    // fewer items than the vector, and positions in it need not match positions in the vector.
    if (definition) texts.push_back(definition->ToString());
  }
  return fmt::format("{}", fmt::join(texts, ", "));
}

// Leaves the reading of the properties to textsOf and only passes the object on by reference, so
// this code needs to know nothing of its members.
void AddToolProperties(Entries& out, const CurrentToolProperties* properties,
                       ToolPropertyTextsOf textsOf) {
  ToolPropertyTexts texts;
  // Both the object and the function are needed: without the function there is no way to read the
  // object, and without the object there is nothing to pass.
  if (properties && textsOf) {
    texts = textsOf(*properties);
  } else {
    // Fills every slot, so all the tool keys appear in the map whether or not the texts could be
    // read.
    texts.fill(kUnknown);
  }
  // One index serves both arrays, which have seven elements each; texts[1] goes under
  // "currentTool_dot".
  for (std::size_t i = 0; i < texts.size(); ++i)
    out.Text(std::string(kToolPropertyKeys[i]), texts[i]);
}

}  // namespace

// Reads the context's underscore members itself and gives the helpers either the context, for its
// getters, or the record they write. The check comes before the first entry, so a caller gets a
// whole map or an exception, not a partial map.
std::map<std::string, std::string> ContextStateDump::Dump(const QVContext& c) {
  // displayIni_, addStave_, staveFont_ and folderManager_ are dereferenced below with no further
  // test, so they must stay in this condition. A new record that is dereferenced directly needs to
  // be added here as well.
  if (!c.configuration_ || !c.displayIni_ || !c.addStave_ || !c.staveFont_ ||
      c.folderManager_ == nullptr) {
    throw std::logic_error("context: state dump before start-up made its records");
  }
  Entries out;
  AddContextFields(out, c);
  AddFolders(out, *c.folderManager_);
  AddDocumentFields(out, c);
  AddPreferences(out, c.GetPreferences());
  AddDialogRecords(out, c.GetSelectFilterSettings(), c.GetEditSelectedSettings());
  // Page details, layout and page are allowed to be null, so each is tested where it is written
  // and does not stop the dump.
  out.Text("pageDetails", c.pageDetails_ ? c.pageDetails_->ToString() : kUnknown);
  out.Text("layout", c.layout_ ? c.layout_->ToString() : kUnknown);
  AddFlags(out, c.GetControlFlags(), *c.folderManager_);
  AddDisplaySettings(out, *c.displayIni_);
  AddStaveDefaults(out, *c.addStave_);
  // Both arguments may be null; AddToolProperties handles that.
  AddToolProperties(out, c.toolProperties_, c.toolPropertyTexts_);

  out.Int("staveFontHeight", c.staveFont_->GetHeight());
  out.Text("page", c.page_ ? c.page_->ToString() : kUnknown);
  out.Text("currentGuitarTab", TextOr(c.GetCurrentGuitarTab()));
  out.Text("currentSymbol", TextOr(c.GetCurrentSymbol()));
  out.List("drumList", c.GetDrumList());
  out.List("patchList", c.GetPatchList());
  // Only the patch number of each map entry is kept. The map is indexed by patch number, so the
  // position in the list carries the index and the order must not change: the first item belongs
  // to patch 0.
  std::vector<std::string> patches;
  for (const auto& entry : c.GetRecordPatchMap()) patches.push_back(fmt::format("{}", entry.patch));
  out.List("recordPatchList", patches);
  // get() passes a plain pointer, null included, which NoteLengths turns into kUnknown.
  out.Text("noteNames", NoteLengths(c.noteNames_.get()));
  // Symbols and guitar tabs are joined into one text each, while the currently chosen ones have
  // their own entries above.
  out.Text("symbols", JoinedTexts(c.GetSymbolDefinitions()));
  out.Text("guitarTabs", JoinedTexts(c.GetGuitarTabDefinitions()));
  out.Text("tabFontName", std::string(c.GetGuitarTabFont().FaceName()));
  out.Int("tabFontHeight", c.GetGuitarTabFont().height);
  out.Text("defaultFontName", std::string(c.GetDefaultFont().FaceName()));
  out.Int("defaultFontHeight", c.GetDefaultFont().height);
  out.List("controlList", c.GetControlChangeList());
  out.Text("recordBuffer",
           c.GetRecordBufferSettings() ? c.GetRecordBufferSettings()->ToString() : kUnknown);
  // The collector is finished at this point, so its map can be moved to the caller.
  return out.Take();
}

}  // namespace qv
