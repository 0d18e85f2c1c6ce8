/*
 * Runs the edit dialogs for single objects of the song: notes, symbols, lyrics, texts, staves and
 * tracks. An edit usually fills a record from the object, shows it, checks the texts that come
 * back, opens an undo step and only then changes the object and tells the views. Keeping the
 * checks ahead of the undo step means that a refused entry leaves neither a change nor an empty
 * step. The methods return true only when an edit went through, and false when the song, object or
 * dialogs are missing or the user cancels.
 */
#include "qvcore/frame/objecteditcommands.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "common/log.h"
#include "notifier/inotifier.h"
#include "qvcore/display/font.h"
#include "qvcore/edits/selectionedits.h"
#include "qvcore/foundation/constants.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/formatters.h"
#include "qvcore/foundation/guitartabdefinition.h"
#include "qvcore/foundation/notedurationnames.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/frame/stavecommands.h"
#include "qvcore/frame/trackcommands.h"
#include "qvcore/model/iselectlist.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/model/parseposition.h"
#include "qvcore/model/song.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/model/track.h"
#include "qvcore/model/tracklistutils.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/noteattributes.h"
#include "qvcore/notes/scorepitchlimits.h"
#include "qvcore/records/accidentargs.h"
#include "qvcore/records/addstaveargs.h"
#include "qvcore/records/clefargs.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/records/editnoteargs.h"
#include "qvcore/records/edittrackargs.h"
#include "qvcore/records/keysigargs.h"
#include "qvcore/records/lyricargs.h"
#include "qvcore/records/markerargs.h"
#include "qvcore/records/ornamentargs.h"
#include "qvcore/records/stavetitleargs.h"
#include "qvcore/records/tabargs.h"
#include "qvcore/records/textargs.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/guitartab.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/lyric.h"
#include "qvcore/symbols/ornament.h"
#include "qvcore/symbols/playmarker.h"
#include "qvcore/symbols/symbol.h"
#include "qvcore/symbols/text.h"
#include "qvcore/view/currenttoolproperties.h"

namespace qv {
namespace {

// Numbers of the resource strings that name the undo steps.
constexpr int kEditStaveName = 313;
constexpr int kEditTrackName = 314;
constexpr int kEditTextName = 318;
constexpr int kEditOrnamentName = 319;
constexpr int kEditTabName = 321;
constexpr int kEditMarkerName = 322;
constexpr int kEditNoteName = 324;
constexpr int kEditAccidentalName = 26;
constexpr int kEditKeySigName = 41;
constexpr int kSettingEditMode = 1;
constexpr int kNormalEditMode = 0;
// Only brace types 0 and 1 are taken over from a stave.
constexpr int kBraceStyles = 2;
// Heights are shown relative to middle C: this is taken off for the dialog and added again on the
// way back, so the two must stay paired.
constexpr int kPitchOfShownZero = NotePitch::kMiddleC;
constexpr int kStepsPerOctave = 7;
constexpr int kChannels = 16;
// Both ends count as rests. The range decides only the dialog's caption, not how the object is
// edited.
constexpr int kFirstRestCode = 112;
constexpr int kLastRestCode = 126;
constexpr int kLyricClass = static_cast<int>(ObjectClass::Lyric);
constexpr int kRemoveQuietly = 2;
constexpr int kOffsetDecimals = 2;
constexpr int kAllPages = 0;
constexpr int kLastPlacementCode = -3;  // 0 all, -1 odd, -2 even, -3 all but the first
constexpr int kPagePlacement = 0;       // the dialog's "Page" button

// The stored accidental codes (1 None, 2 Flat, 3 Sharp, 4 Natural, 5 Double Flat, 6 Double
// Sharp) as the dialog's buttons count them (None, Sharp, Flat, Natural, Double Sharp,
// Double Flat).
int AccidentalIndex(int code) {
  // Flats and sharps change places: stored 2 shows as button 2 but stored 3 as button 1, and 5 and
  // 6 become 5 and 4. Code 1 and unknown codes fall to None.
  switch (code) {
    case 2:
      return 2;
    case 3:
      return 1;
    case 4:
      return 3;
    case 5:
      return 5;
    case 6:
      return 4;
    default:
      return 0;
  }
}

// Used on the way in and out, so a stored or returned value outside 0 to 2 becomes 2 and never
// reaches the object.
int AlignmentChoice(int alignment) { return alignment == 0 || alignment == 1 ? alignment : 2; }

// The current entry is found by name, because the dialogs give names back and the edits look the
// objects up by name again. Without an own stave or track nothing is marked.
template <typename List, typename Object>
records::ComboData NameList(const List& items, const std::shared_ptr<Object>& own) {
  records::ComboData list;
  for (const auto& item : items)
    list.Add(item->GetName(), own && item->GetName() == own->GetName());
  return list;
}

std::string Selected(const records::ComboData& list) {
  // The sign is tested before the cast, since -1 would become a huge index. Without a valid
  // selection the list's own text counts, so a typed entry is accepted too.
  if (list.selection >= 0 && static_cast<std::size_t>(list.selection) < list.strings.size()) {
    return list.strings[static_cast<std::size_t>(list.selection)];
  }
  return list.selectionText;
}

// One leading "+" skipped, a leading "-" negative, digits; no digits or beyond 32 bits gives 0.
int OctaveOf(const std::string& text) {
  std::string_view digits = text;
  // from_chars takes a minus sign but no plus, so "+2" would otherwise read as 0.
  if (digits.starts_with('+')) digits.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && end != digits.data() ? value : 0;
}

// The texts the note takes from the dialog's lists.
void TakeNoteChoices(records::EditNoteArgs& args, const std::vector<std::string>& patches) {
  // MakeNoteArgs marks entries in the lists but leaves these fields unset, so both the record
  // shown and the record returned must pass through here before they can be compared.
  args.trackName = Selected(args.tracks);
  args.staveName = Selected(args.staves);
  args.channel = Selected(args.channels);
  args.accentName = Selected(args.accents);
  args.noteName = Selected(args.notes);
  args.duration = Selected(args.durations);
  const std::string patch = Selected(args.patches);
  // The last entry of the list stands for the track's patch and has no index of its own, so it is
  // handled before the search.
  if (patch == constants::kUsePatchFromLayer) {
    args.patch = kPatchFromTrack;
  } else {
    const auto found = std::ranges::find(patches, patch);
    if (found == patches.end()) QV_LOG_ERROR("unable to find patch {} in patch list", patch);
    args.patch = static_cast<std::uint16_t>(found - patches.begin());
  }
  args.octave = OctaveOf(Selected(args.octaves));
}

// A note edit without the lists, the MIDI number they show and the selection it asks for.
records::EditNoteArgs WhatANoteEditApplies(records::EditNoteArgs args) {
  // Works on its own copy. The lists hold what could be chosen, not what was, so they are emptied
  // and a comparison of two results sees only the values an edit would write.
  for (records::ComboData* list :
       {&args.durations, &args.patches, &args.tracks, &args.staves, &args.notes, &args.drums,
        &args.accents, &args.channels, &args.octaves}) {
    list->Clear();
  }
  args.midiPitch = 0;
  // Selecting attached notes changes the selection, not the note, so it must not count as an edit.
  args.selectAttached = false;
  return args;
}

// Placement 0 "Page" with its number, 1 all pages, 2 odd, 3 even, 4 all but the first.
std::pair<int, int> PlacementOf(int onPages) {
  // The code is mirrored into the button number: 0 gives 1, -1 gives 2, -2 gives 3 and -3 gives 4,
  // with page 1 as a filler. A page such as 5 gives button 0 with 5.
  if (onPages <= kAllPages && onPages >= kLastPlacementCode) return {1 - onPages, 1};
  return {kPagePlacement, onPages};
}
// The reverse of PlacementOf: button 4 gives 1 - 4 = -3, and button 0 gives the page itself.
int OnPagesOf(int placement, int page) {
  return placement == kPagePlacement ? page : 1 - placement;
}

}  // namespace

ObjectEditCommands::ObjectEditCommands(EditCommandServices services, IDialogs* dialogs)
    : services_(std::move(services)), dialogs_(dialogs) {}

std::string ObjectEditCommands::AfterTouchText(const AfterTouchList& points) {
  std::string text;
  for (const AfterTouch& point : points) {
    // Hexadecimal with at least four digits for the tick and two for the pressure, each point
    // followed by a space: tick 480 with pressure 64 becomes "01E0:40 ". Larger ticks simply take
    // more digits.
    text += fmt::format("{:04X}:{:02X} ", static_cast<std::uint32_t>(point.GetTick()),
                        static_cast<std::uint32_t>(point.GetPressure()));
  }
  return text;
}

// --- shared steps ------------------------------------------------------------------------

Expected<Tick> ObjectEditCommands::PositionTick(const std::string& text) const {
  // Text that cannot be parsed returns the parser's error, while a well-formed position that has
  // no valid tick gets an error naming the text. The song is used without a test, so callers must
  // have checked it.
  const auto position = ParsePosition(text, BarBeatTick::kOneBased);
  if (!position) return std::unexpected(position.error());
  const auto song = services_.context->GetSong();
  const auto meter = bl::TimeSigUtils::DefaultMeter(services_.context);
  const auto tick = bl::TimeSigUtils::CheckedTickForBarBeatTick(song->GetGlobalsList(), *position,
                                                                song->GetCrotchetDuration(),
                                                                meter.numerator, meter.denominator);
  if (!tick) return std::unexpected(PositionOutOfRange(text));
  return *tick;
}

// Must count from one and use the same default meter as PositionTick, or a position left untouched
// in a dialog would move the object.
std::string ObjectEditCommands::PositionText(Tick tick) const {
  const auto song = services_.context->GetSong();
  const auto meter = bl::TimeSigUtils::DefaultMeter(services_.context);
  return FormatBarBeatTick("{}", bl::TimeSigUtils::BarBeatTickForTick(
                                     song->GetGlobalsList(), tick, song->GetCrotchetDuration(),
                                     meter.numerator, meter.denominator, BarBeatTick::kOneBased));
}

Expected<double> ObjectEditCommands::OffsetInUnits(const std::string& text) const {
  // Text of spaces only has no first non-space, so the search result is cut to the length and
  // gives an empty string, which is refused below.
  const std::string trimmed(text.begin() + static_cast<std::ptrdiff_t>(
                                               std::min(text.find_first_not_of(' '), text.size())),
                            text.end());
  double value = 0.0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  // Spaces may follow the number but nothing else may: "1.5 " passes and "1.5mm" is refused.
  // Making a view from the end pointer works because the string it points into is zero-terminated.
  if (error != std::errc() || trimmed.empty() ||
      std::string_view(end).find_first_not_of(' ') != std::string_view::npos) {
    return std::unexpected(Error::Plain(fmt::format("\"{}\" is not an offset.", text)));
  }
  // With a factor of 50, an entry of 1.5 becomes 75 internal units.
  return value * services_.context->GetActiveUnitsToQvUnits();
}

std::string ObjectEditCommands::OffsetText(double internal) const {
  // Two decimals are kept, so the round trip is not exact: with a factor of 50, 76.3 shows as 1.53
  // and reads back as 76.5. The decimal point does not follow the locale, which is also what
  // OffsetInUnits reads.
  return fmt::format("{:.{}f}", internal / services_.context->GetActiveUnitsToQvUnits(),
                     kOffsetDecimals);
}

// Returns false so that an edit can show the message and leave in one statement. Callers use it
// before they open an undo step.
bool ObjectEditCommands::Refuse(const Error& error) const {
  editcommand::ShowMessage(services_, error.description);
  return false;
}

void ObjectEditCommands::StartOperation(const std::string& name) const {
  services_.context->GetSong()->StartNewOperation(name, kUndoableOperation);
}

void ObjectEditCommands::Announce(int action, const MusicObjectImpl& object) const {
  services_.notifier->Notify(static_cast<ActionType>(action), &object);
}

// --- notes -------------------------------------------------------------------------------

records::EditNoteArgs ObjectEditCommands::MakeNoteArgs(const Note& note) const {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  records::EditNoteArgs args;
  args.position = PositionText(note.GetTick());
  args.playTickOffset = note.GetPlayTickOffset();
  args.playDurationOffset = note.GetPlayDurationTickOffset();
  // A plain number in the active unit, not a text as in the other dialogs, so it is not rounded
  // for display.
  args.xAdjust = note.GetXAdjust() / context.GetActiveUnitsToQvUnits();
  args.velocity = note.GetVelocity();
  args.octave = 0;
  args.midiPitch = note.GetMidiPitch();
  args.accidentalIndex = AccidentalIndex(note.GetAccidental());
  // A note without an explicit upward stem counts as stem down.
  args.stemDown = note.GetOrientation() != static_cast<int>(Orientation::Up);
  args.headFlipped = note.IsHeadFlipped();
  args.drumHead = note.GetHeadType() == HeadType::Drum;
  args.graceNote = note.IsGraceNote();
  args.tripletNote = note.GetTripletFlag() != 0;
  args.hideTail = note.IsTailHidden();
  args.afterTouch = AfterTouchText(note.GetAfterTouches());
  args.patch = note.GetPatch();
  // Remembers whether a named duration matched; if none did, the raw number is added as the chosen
  // entry, so the note's own duration is always on offer.
  bool durationFound = false;
  if (const NoteDurationNames* names = context.GetNoteDurationNames()) {
    for (const auto& entry : names->GetEntries()) {
      const bool match = entry.duration == note.GetDuration();
      durationFound = durationFound || match;
      args.durations.Add(entry.name, match);
    }
  }
  if (!durationFound) args.durations.Add(std::to_string(note.GetDuration()), true);
  const std::vector<std::string> patches = context.GetPatchList();
  for (std::size_t i = 0; i < patches.size(); ++i)
    args.patches.Add(patches[i], i == note.GetPatch());
  // The extra entry lies outside the patch numbers, and it is the marked one when the note takes
  // its patch from the track.
  args.patches.Add(std::string(constants::kUsePatchFromLayer), note.GetPatch() == kPatchFromTrack);
  args.tracks = NameList(song->GetTracks(), note.GetTrack());
  args.staves = NameList(song->GetStaves(), note.GetStave());
  // Pitch counts scale steps, seven to the octave. Step 37 leaves 2, the letter E, and 37 / 7 - 1
  // gives octave 4.
  const int step = note.GetPitch();
  for (int letter = 0; letter < kStepsPerOctave; ++letter) {
    args.notes.Add(std::string(1, "CDEFGAB"[letter]), step % kStepsPerOctave == letter);
  }
  for (const std::string& drum : context.GetDrumList()) args.drums.Add(drum);
  for (const int accent : GetAccentValues()) {
    args.accents.Add(ArticulationName(static_cast<Articulation>(accent)),
                     static_cast<int>(note.GetAccent()) == accent);
  }
  for (int channel = 1; channel <= kChannels; ++channel) {
    args.channels.Add(std::to_string(channel), note.GetChannel() == channel);
  }
  // A seventeenth entry for notes that follow their track's channel.
  args.channels.Add(std::string(constants::kUseChannelFromLayer),
                    note.GetChannel() == BaseNoteImpl::kChannelFromTrack);
  // Only the octaves a score keeps.
  const int octave = step / kStepsPerOctave - 1;
  // Both limits are steps and are turned into octaves the same way as the note: limits of 7 and 62
  // would list 0 to 7. If the note lies outside them, no octave is marked.
  const ScorePitchLimits limits = ScorePitchLimits::Of(*context.GetConfig());
  for (int n = limits.lowest / kStepsPerOctave - 1; n <= limits.highest / kStepsPerOctave - 1; ++n)
    args.octaves.Add(std::to_string(n), n == octave);
  return args;
}

// Compares what was shown with what came back, so pressing OK without a change leaves no undo
// step. The position and the whole record are checked before the note is touched.
bool ObjectEditCommands::EditNote(const std::shared_ptr<Note>& note) {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  // The stave is required because the key signature is looked up on it just below.
  if (!song || !note || !dialogs_ || editcommand::IsPlaying(context) || !note->GetStave())
    return false;
  records::EditNoteArgs args = MakeNoteArgs(*note);
  const auto keySig = bl::KeySigUtils::KeySigForTick(song->GetKeySigList(), note->GetTick(),
                                                     note->GetStave().get());
  // Where no key signature applies at the note's tick, the default key's type is used.
  const int keyType = keySig ? keySig->GetKeySigDetails().keySigType : KeySigDetails{}.keySigType;
  const Links& links = note->GetLinks();
  const bool linked = links.tieLeft || links.tieRight || links.slurLeft || links.slurRight ||
                      links.tupletLeft || links.tupletRight || links.beam;
  // Copied before the dialog runs, because the dialog writes into the other record.
  records::EditNoteArgs shown = args;
  if (!dialogs_->RunEditNote(args, keyType, linked, static_cast<bool>(links.beam))) return false;
  const std::vector<std::string> patches = context.GetPatchList();
  TakeNoteChoices(args, patches);
  if (const auto tick = PositionTick(args.position); !tick) return Refuse(tick.error());
  if (const auto checked = note->CheckEditNote(args); !checked) return Refuse(checked.error());
  // Done before the comparison, so a user who asks only for the selection gets it without an undo
  // step.
  if (args.selectAttached) note->SelectAttachedNotes();
  // The shown record takes its choices from the lists by the same path as the returned one;
  // otherwise the unset fields would make each OK look like a change.
  TakeNoteChoices(shown, patches);
  if (WhatANoteEditApplies(shown) == WhatANoteEditApplies(args)) return false;
  StartOperation(ResourceStrings::GetString(kEditNoteName));
  context.SetEditMode(kSettingEditMode);
  // Only the setting's value 1 is passed on as 1; other values count as 0.
  note->EditNote(args, context.GetDisplaySettings().allowDoubleDottedNotes == 1 ? 1 : 0);
  context.SetEditMode(kNormalEditMode);
  // Runs after the edit, since a new duration or position can change which notes belong under one
  // beam.
  SelectionEdits::AutoBeam(*song);
  return true;
}

bool ObjectEditCommands::EditAccidental(const std::shared_ptr<Note>& note) {
  IQVContext& context = *services_.context;
  if (!context.GetSong() || !note || !dialogs_ || editcommand::IsPlaying(context)) return false;
  records::AccidentArgs args{note->GetAccidentalOffset() / context.GetActiveUnitsToQvUnits(),
                             note->GetShowAccidental(), context.GetActiveUnitName()};
  if (!dialogs_->RunAccidental(args)) return false;
  StartOperation(ResourceStrings::GetString(kEditAccidentalName));
  // The offset is stored whole, cut toward zero: with a factor of 50, 0.55 gives 27 and -0.55
  // gives -27.
  note->SetAccidentalOffset(
      static_cast<int>(std::trunc(args.offset * context.GetActiveUnitsToQvUnits())));
  note->ShowAccidentalKeepingKeys(args.showAccidental);
  Announce(static_cast<int>(ActionType::Changed), *note);
  return true;
}

// --- symbols -----------------------------------------------------------------------------

bool ObjectEditCommands::EditClef(const std::shared_ptr<Clef>& clef) {
  const auto song = services_.context->GetSong();
  if (!song || !clef || !dialogs_) return false;
  records::ClefArgs args{static_cast<std::uint32_t>(clef->GetScalePercent())};
  if (!dialogs_->RunClef(args)) return false;
  song->StartNewOperation("Edit Clef", kUndoableOperation);
  // The unsigned size is cut to the highest percentage before the cast. A value such as 4000000000
  // would otherwise turn negative and end at the lowest percentage instead.
  clef->SetScalePercent(
      std::clamp(static_cast<int>(std::min<std::uint32_t>(args.displaySize, kHighestClefPercent)),
                 kLowestClefPercent, kHighestClefPercent));
  return true;
}

bool ObjectEditCommands::EditKeySig(const std::shared_ptr<KeySig>& keySig) {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  if (!song || !keySig || !dialogs_ || editcommand::IsPlaying(context)) return false;
  records::KeySigArgs args;
  // The key itself: a count of signs names no flat key.
  const int ownIndex = keySig->GetKeySigDetails().keySigType;
  // The keys are listed in their own display order, so a list position is not a key index; that is
  // why the choice comes back by name and is converted below.
  for (const std::int32_t index : bl::KeySigUtils::GetKeyIndexOrder()) {
    args.keys.Add(bl::KeySigUtils::KeySigNameFromIndex(index), index == ownIndex);
  }
  args.staves = NameList(song->GetStaves(), keySig->GetStave());
  args.playStartOffset = keySig->GetPlayTickOffset();
  if (!dialogs_->RunKeySig(args)) return false;
  StartOperation(ResourceStrings::GetString(kEditKeySigName));
  // The notes keep what they sound on the stave it leaves and the one it takes.
  for (const auto& stave : {keySig->GetStave(), bl::StaveListUtils::FindByName(
                                                    song->GetStaves(), Selected(args.staves))}) {
    // Must run before the key or its stave changes, while the old key is still in force for the
    // notes after it.
    if (stave) song->KeyChangesFrom(*stave, keySig->GetTick());
  }
  keySig->SetPlayTickOffset(args.playStartOffset);
  // The dialog chooses only the key, so the mode is carried over from the present signature.
  keySig->SetKeySig({bl::KeySigUtils::KeySigIndexFromName(Selected(args.keys)),
                     keySig->GetKeySigDetails().keySigMode});
  keySig->SetStaveFromName(Selected(args.staves));
  editcommand::RebuildAndRepaint(context);
  return true;
}

bool ObjectEditCommands::EditPlayMarker(const std::shared_ptr<PlayMarker>& marker) {
  if (!services_.context->GetSong() || !marker || !dialogs_) return false;
  records::MarkerArgs args{PositionText(marker->GetTick())};
  if (!dialogs_->RunMarker(args)) return false;
  const auto tick = PositionTick(args.beat);
  if (!tick) return Refuse(tick.error());
  StartOperation(ResourceStrings::GetString(kEditMarkerName));
  // Reached only with a valid tick, so a position that cannot be read leaves the marker where it
  // was and no step in the undo list.
  marker->SetTick(*tick);
  Announce(static_cast<int>(ActionType::Changed), *marker);
  return true;
}

// The common edit for ornaments, rests and symbols: stave, track and horizontal offset. The
// caption names the dialog and the other text names the undo step, so a rest can have its own
// caption and still share the ornament's step name.
bool ObjectEditCommands::EditPlaced(const std::shared_ptr<MusicObjectImpl>& object,
                                    const std::string& caption, const std::string& undoName) {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  if (!song || !object || !dialogs_ || editcommand::IsPlaying(context)) return false;
  records::OrnamentArgs args{NameList(song->GetStaves(), object->GetStave()),
                             NameList(song->GetTracks(), object->GetTrack()),
                             OffsetText(object->GetXAdjust()), context.GetActiveUnitName()};
  if (!dialogs_->RunOrnament(args, caption)) return false;
  // Read before the undo step opens, so a bad offset also keeps a new stave or track from being
  // applied.
  const auto offset = OffsetInUnits(args.xOffset);
  if (!offset) return Refuse(offset.error());
  StartOperation(undoName);
  object->SetStave(bl::StaveListUtils::FindByName(song->GetStaves(), Selected(args.staves)));
  object->SetTrack(bl::TrackListUtils::FindByName(song->GetTracks(), Selected(args.tracks)));
  object->SetXAdjust(*offset);
  Announce(static_cast<int>(ActionType::Changed), *object);
  return true;
}

bool ObjectEditCommands::EditOrnament(const std::shared_ptr<MusicObjectImpl>& ornament) {
  // The cast gives null for a null pointer or another kind of object. Code 0 is outside the rest
  // range, so the caption is then "Edit Ornament", and EditPlaced turns a null object away.
  const auto* symbol = dynamic_cast<const Ornament*>(ornament.get());
  const int code = symbol ? symbol->GetCharCode() : 0;
  const bool rest = code >= kFirstRestCode && code <= kLastRestCode;
  return EditPlaced(ornament, rest ? "Edit Rest" : "Edit Ornament",
                    ResourceStrings::GetString(kEditOrnamentName));
}

bool ObjectEditCommands::EditSymbol(const std::shared_ptr<Symbol>& symbol) {
  return EditPlaced(symbol, "Edit Symbol", "Edit Symbol");
}

bool ObjectEditCommands::EditGuitarTab(const std::shared_ptr<GuitarTab>& tab) {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  if (!song || !tab || !dialogs_ || editcommand::IsPlaying(context)) return false;
  // The font belongs to the context, not to this tab. The dialog works on a local copy, so
  // cancelling leaves the shared one alone.
  LogFont font = context.GetGuitarTabFont();
  records::TabArgs args;
  args.tracks = NameList(song->GetTracks(), tab->GetTrack());
  std::vector<std::string> names;
  for (const auto& definition : context.GetGuitarTabDefinitions()) {
    if (definition) names.push_back(definition->GetName());
  }
  // Sorted by name for the list. The tab refers to its definition by name, so the order has no
  // other effect.
  std::ranges::sort(names);
  for (const std::string& name : names) args.tabNames.Add(name, name == tab->GetTabName());
  args.beat = PositionText(tab->GetTick());
  args.position = tab->GetPitch() - kPitchOfShownZero;
  args.showName = tab->GetShowName();
  args.showMatrix = tab->GetShowMatrix();
  // The record only points to the local font, so the font must stay alive for as long as the
  // record is used; the dialog's choice arrives through this pointer.
  args.fontRef = &font;
  if (!dialogs_->RunTab(args)) return false;
  const auto tick = PositionTick(args.beat);
  if (!tick) return Refuse(tick.error());
  StartOperation(ResourceStrings::GetString(kEditTabName));
  tab->SetTabName(Selected(args.tabNames));
  tab->SetTick(*tick);
  tab->SetPitch(args.position + kPitchOfShownZero);
  // Set only after the position has passed its check, so a refused entry does not change the
  // shared font either.
  context.SetGuitarTabFont(font);
  tab->SetTrack(bl::TrackListUtils::FindByName(song->GetTracks(), Selected(args.tracks)));
  tab->SetShowName(args.showName);
  tab->SetShowMatrix(args.showMatrix);
  editcommand::RebuildAndRepaint(context);
  return true;
}

// --- lyrics and texts --------------------------------------------------------------------

bool ObjectEditCommands::EditLyric(const std::shared_ptr<Lyric>& lyric) {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  if (!song || !lyric || !dialogs_ || editcommand::IsPlaying(context)) return false;
  LogFont font = lyric->GetFont().GetLogFont();
  records::LyricArgs args{NameList(song->GetStaves(), lyric->GetStave()),
                          NameList(song->GetTracks(), lyric->GetTrack()),
                          lyric->GetText(),
                          lyric->GetPitch() - kPitchOfShownZero,
                          OffsetText(lyric->GetXAdjust()),
                          false,
                          AlignmentChoice(lyric->GetAlignment())};
  if (!dialogs_->RunLyric(args, font)) return false;
  const auto offset = OffsetInUnits(args.xOffset);
  // A deletion needs no offset, so a bad one is refused only when text remains. This is also why
  // the offset may be dereferenced below only on the path where the text is not empty.
  if (!args.text.empty() && !offset) return Refuse(offset.error());
  const auto stave = bl::StaveListUtils::FindByName(song->GetStaves(), Selected(args.staves));
  const auto track = bl::TrackListUtils::FindByName(song->GetTracks(), Selected(args.tracks));
  std::vector<std::shared_ptr<Lyric>> line{lyric};
  if (args.applyToLine) {
    // Cleared because the search through the note list finds the edited lyric as well, which would
    // otherwise be handled twice.
    line.clear();
    const auto ownStave = lyric->GetStave();
    // The line is collected completely before anything changes. Editing during the walk would
    // alter the pitch that the test compares with, and deleting would alter the song's list.
    const OrderedObjectList notes = song->GetNoteList();
    for (const auto& [key, object] : notes) {
      const auto other = std::dynamic_pointer_cast<Lyric>(object);
      if (other && other->GetObjectClass() == kLyricClass && other->GetStave() == ownStave &&
          other->GetPitch() == lyric->GetPitch()) {
        line.push_back(other);
      }
    }
  }
  // The callback may be empty. Each true must be matched by the false after the loop, so no return
  // belongs between the two.
  if (services_.showBusy && args.applyToLine) services_.showBusy(true);
  StartOperation(args.text.empty() ? "Delete Lyric" : "Edit Lyric");
  for (const auto& each : line) {
    if (args.text.empty()) {
      // The vector still shares ownership, so the lyric is alive when its deletion is announced.
      song->DetachFromList(each, kRemoveQuietly);
      Announce(static_cast<int>(ActionType::Deleted), *each);
      continue;
    }
    each->SetStave(stave);
    each->SetTrack(track);
    // Words belong to the single lyric: a line edit changes stave, track, height, alignment,
    // offset and font but leaves each lyric its own text.
    if (!args.applyToLine) each->SetText(args.text);
    each->SetPitch(args.yPosition + kPitchOfShownZero);
    each->SetAlignment(AlignmentChoice(args.alignment));
    each->SetXAdjust(args.applyToLine ? *offset : std::trunc(*offset));
    each->SetFont(font);
    Announce(static_cast<int>(ActionType::Changed), *each);
  }
  if (services_.showBusy && args.applyToLine) services_.showBusy(false);
  return true;
}

bool ObjectEditCommands::EditText(const std::shared_ptr<Text>& text) {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  if (!song || !text || !dialogs_ || editcommand::IsPlaying(context)) return false;
  LogFont font = text->GetFont().GetLogFont();
  // The stored page number may be a code for a group of pages, so it is split into a button and a
  // number, and joined again by OnPagesOf.
  const auto [placement, page] = PlacementOf(text->GetOnPages());
  records::TextArgs args{NameList(song->GetTracks(), text->GetTrack()),
                         text->GetText(),
                         OffsetText(text->GetWhere().x),
                         OffsetText(text->GetWhere().y),
                         placement,
                         page,
                         AlignmentChoice(text->GetAlignment())};
  if (!dialogs_->RunText(args, font)) return false;
  // Handled before the offsets are read, so a text can be deleted even when its offset fields hold
  // nonsense.
  if (args.text.empty()) {
    StartOperation("Delete Text");
    song->DetachFromList(text, kRemoveQuietly);
    Announce(static_cast<int>(ActionType::Deleted), *text);
    return true;
  }
  // Both offsets are checked before the undo step opens; with one good and one bad, neither is
  // applied.
  const auto horizontal = OffsetInUnits(args.horizontal);
  if (!horizontal) return Refuse(horizontal.error());
  const auto vertical = OffsetInUnits(args.vertical);
  if (!vertical) return Refuse(vertical.error());
  StartOperation(ResourceStrings::GetString(kEditTextName));
  text->SetTrack(bl::TrackListUtils::FindByName(song->GetTracks(), Selected(args.tracks)));
  text->SetText(args.text);
  // The place is kept in whole units, cut toward zero, so -27.5 becomes -27.
  text->SetWhere(
      {static_cast<int>(std::trunc(*horizontal)), static_cast<int>(std::trunc(*vertical))});
  text->SetOnPages(OnPagesOf(args.placement, args.page));
  text->SetAlignment(AlignmentChoice(args.alignment));
  text->SetFont(font);
  Announce(static_cast<int>(ActionType::Changed), *text);
  return true;
}

// --- staves and tracks -------------------------------------------------------------------

records::AddStaveArgs ObjectEditCommands::MakeStaveArgs(const std::shared_ptr<Stave>& stave) const {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  records::AddStaveArgs args;
  // Starts from the last settings used and overwrites what the stave knows about itself, so fields
  // with no counterpart on the stave keep the earlier choice.
  if (const records::AddStaveArgs* defaults = context.GetStaveDefaults()) args = *defaults;
  args.staveTitle = stave->GetName();
  const auto clef = bl::KeySigUtils::ClefForTick(song->GetKeySigList(), 0, stave.get());
  // The lookup can give nothing or an empty pointer, so both are tested; either way the first clef
  // type is shown.
  args.clefTypeIndex = clef && *clef ? StaveCommands::ClefTypeOfIndex((*clef)->GetClefType()) : 0;
  args.visible = stave->IsVisible();
  args.printable = stave->IsPrintable();
  args.hideClef = stave->IsClefHidden();
  args.hideLines = stave->AreLinesHidden();
  args.join = stave->IsJoinToLast();
  args.brace = stave->IsBraceToLast();
  // A type outside the known styles leaves the index from the defaults, so the list never gets an
  // index it does not have.
  if (stave->GetBraceType() >= 0 && stave->GetBraceType() < kBraceStyles) {
    args.braceTypeIndex = stave->GetBraceType();
  }
  args.selected = song->GetSelectList().Contains(stave);
  // A choice left in the defaults must not select notes again; without a value the dialog starts
  // with no such request.
  args.selectNotes.reset();
  args.spaceAbove = stave->GetSpaceAbove();
  args.spaceBelow = stave->GetSpaceBelow();
  if (const auto concrete = std::dynamic_pointer_cast<Song>(song)) {
    args.notes = static_cast<int>(
        concrete->CountObjects(static_cast<int>(ObjectType::Note), stave, nullptr));
  }
  return args;
}

bool ObjectEditCommands::EditStave(const std::shared_ptr<Stave>& stave) {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  if (!song || !stave || !dialogs_ || editcommand::IsPlaying(context)) return false;
  // Kept unchanged beside the working copy, so that the two can be compared after the dialog.
  const records::AddStaveArgs shown = MakeStaveArgs(stave);
  records::AddStaveArgs args = shown;
  // Taken before the step opens, so that withdrawing covers this step and those opened while the
  // dialog was up, but none from before.
  const std::uint64_t undoBefore = context.GetUndoManager()->GetUndo().UndoCount();
  // Opened first: what the dialog's "Titles..." button changes belongs to this step.
  song->StartNewOperation(ResourceStrings::GetString(kEditStaveName), kUndoableOperation);
  // The comparison runs only after an accepted dialog. Both cases end the same way, and only empty
  // operations are withdrawn, so a title change made meanwhile keeps its step.
  if (!dialogs_->RunEditStave(args, stave) || args == shown) {
    // A dialog cancelled, or left as shown, leaves no step and the song as it was.
    song->WithdrawEmptyOperationsSince(undoBefore);
    return false;
  }
  // The accepted settings become the starting values for the next stave dialog, through
  // MakeStaveArgs.
  context.SetStaveDefaults(args);
  context.SetEditMode(kSettingEditMode);
  StaveCommands(&context, song, services_.notifier, context.GetUndoManager())
      .ApplyStaveSettings(args, stave);
  context.SetEditMode(kNormalEditMode);
  return true;
}

// Only the title belongs to this stave; position, font, short-title length and repetition are
// context settings shared by all staves. No undo step is opened here, so a caller who wants one
// must open it first, as EditStave does.
bool ObjectEditCommands::EditStaveTitles(const std::shared_ptr<Stave>& stave) {
  IQVContext& context = *services_.context;
  if (!context.GetSong() || !stave || !dialogs_ || editcommand::IsPlaying(context)) return false;
  // A font of another implementation cannot give its description, so the dialog then starts from a
  // default one.
  const auto* font = dynamic_cast<const Font*>(&context.GetFont());
  const int position = context.GetTitlePosition();
  // Positions 0 to 2 are shown as they are and anything else as 3.
  records::StaveTitleArgs args{stave->GetName(), position >= 0 && position <= 2 ? position : 3,
                               font ? font->GetDescription() : LogFont{},
                               context.GetRepeatStaveTitles(),
                               context.GetShortStaveTitleLength().value_or(0)};
  if (!dialogs_->RunStaveTitles(args, stave)) return false;
  stave->SetName(args.title);
  // A result outside 0 to 3 leaves the present position alone, while the other settings are still
  // applied.
  if (args.titlePosition >= 0 && args.titlePosition <= 3)
    context.SetTitlePosition(args.titlePosition);
  context.SetShortStaveTitleLength(args.shortTitleLength);
  context.SetRepeatStaveTitles(args.displayOnAllPages);
  Font chosen(args.font);
  context.SetFont(&chosen);
  services_.notifier->Notify(StaveCommands::kStaveListChanged);
  return true;
}

bool ObjectEditCommands::EditTrack(const std::shared_ptr<Track>& track) {
  IQVContext& context = *services_.context;
  const auto song = context.GetSong();
  if (!song || !track || !dialogs_ || editcommand::IsPlaying(context)) return false;
  const ControlFlags& flags = context.GetControlFlags();
  // Users may count channels and patches from one while the track stores them from zero. With a
  // base of 1, stored channel 9 shows as 10, and the same base is taken off again when the answer
  // is applied.
  const int channelBase = flags.oneBasedChannels ? 1 : 0;
  const int patchBase = flags.oneBasedPatches ? 1 : 0;
  records::EditTrackArgs args;
  args.title = track->GetName();
  const std::vector<std::string> patches = context.GetPatchList();
  for (std::size_t i = 0; i < patches.size(); ++i) {
    args.instruments.Add(patches[i], static_cast<int>(i) == track->GetPatch());
  }
  args.visible = track->IsVisible();
  args.editable = track->IsEditable();
  args.printable = track->IsPrintable();
  args.selected = song->GetSelectList().Contains(track);
  args.channel = track->GetChannel() + channelBase;
  args.patch = track->GetPatch() + patchBase;
  args.pitchOffset = track->GetPitchOffset();
  args.velocity = track->GetVelocity();
  if (const auto concrete = std::dynamic_pointer_cast<Song>(song)) {
    // Counts objects on this track over all staves, and gives text because the dialog only
    // displays it. The counts stay empty when the song is not the concrete class.
    const auto count = [&](ObjectType type) {
      return std::to_string(concrete->CountObjects(static_cast<int>(type), nullptr, track));
    };
    args.noteCount = count(ObjectType::Note);
    args.beamCount = count(ObjectType::Beam);
    args.tieCount = count(ObjectType::Tie);
    args.slurCount = count(ObjectType::Slur);
  }
  // Travels beside the record as a separate reference, so the dialog changes this local value and
  // the track gets it only after OK.
  std::uint32_t colour = track->GetColour(graphics::OutputDeviceType::Display);
  if (!dialogs_->RunEditTrack(args, track, colour)) return false;
  StartOperation(ResourceStrings::GetString(kEditTrackName));
  context.SetEditMode(kSettingEditMode);
  track->SetHidden(!args.visible);
  track->SetPrintable(args.printable);
  track->SetPatch(args.patch - patchBase);
  track->SetPitchOffset(static_cast<std::int16_t>(args.pitchOffset));
  // The box sets the track's own place in the selection and is applied both ways, so clearing it
  // also removes a track selected before.
  if (args.selected) {
    song->GetSelectList().Add(track);
  } else {
    song->GetSelectList().Remove(track);
  }
  // Three states: no value leaves the notes' selection alone, true selects the attached notes and
  // false deselects them.
  if (args.selectAllNotes.has_value()) {
    if (*args.selectAllNotes) {
      track->SelectAttached();
    } else {
      track->DeselectNote();
    }
  }
  track->SetName(args.title);
  track->SetChannel(args.channel - channelBase);
  track->SetVelocity(args.velocity);
  track->SetColour(colour);
  // Last: a track made read-only refuses the setters after it.
  track->SetEditable(args.editable);
  context.SetEditMode(kNormalEditMode);
  // Sent once after all the setters, when the edit mode is normal again, so listeners see the
  // track in its final state.
  services_.notifier->Notify(TrackCommands::kTrackListChanged);
  return true;
}

}  // namespace qv
