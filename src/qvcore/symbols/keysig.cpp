/*
 * Works out which accidentals a key signature shows, where each one sits under the clef in force,
 * and which naturals cancel the key before it. GetSymbols is the centre: it finds the clef, puts
 * any naturals first and the sharps or flats after them, and both DrawSymbols overloads draw that
 * list. Edits and transpositions by semitones end in SetKeySig, which validates, records undo,
 * stores and announces. A drag runs from Start through DragFeedback to Finish, which tells the
 * song about both the old and the new place.
 */
#include "qvcore/symbols/keysig.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "common/log.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/stringutils.h"
#include "qvcore/model/ipagemeasure.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/stave.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/records/editselectedargs.h"
#include "qvcore/records/idisplayable.h"
#include "qvcore/records/iobjecteditors.h"
#include "qvcore/records/iqvcontext.h"
#include "qvcore/symbols/clef.h"

namespace qv {

namespace {

constexpr int kKeySigRuleMark = 12;

using PositionTable = std::array<int, KeySig::kMaxAccidentals>;
// Entries stand in the order the accidentals are written, counted in half line gaps with positive
// values downwards. They are relative to the first accidental; the clef's offset then shifts the
// whole row.
constexpr PositionTable kSharpPositions{0, 3, -1, 2, 5, 1, 4};
constexpr PositionTable kFlatPositions{0, -3, 1, -2, 2, -1, 3};
// Tenor sharps follow a different zigzag, which no offset to the common table could produce. With
// the offset 2 the row becomes 2, -2, 1, -3, 0, -4, -1.
constexpr PositionTable kTenorSharpPositions{0, -4, -1, -5, -2, -6, -3};

// Where a clef kind puts its sharps and flats: the table and the offset added to it.
struct ClefAccidentals {
  // A pointer because the sharps may use either of two tables. Flats have one shape under every
  // clef and need only an offset.
  const PositionTable* sharps;
  int sharpOffset;
  int flatOffset;
};

// Indexed by clef kind 0..6; other kinds use the drum row.
constexpr std::array<ClefAccidentals, 7> kClefAccidentals{{
    {&kSharpPositions, -4, 0},       // treble
    {&kSharpPositions, -2, 2},       // bass
    {&kSharpPositions, -3, 1},       // alto
    {&kTenorSharpPositions, 2, -1},  // tenor
    {&kSharpPositions, 0, 0},        // drum
    {&kSharpPositions, -4, 0},       // barber-shop treble
    {&kSharpPositions, -2, 2},       // barber-shop bass
}};

// Takes any number, so an unknown clef kind still yields a row. The range is tested before the
// cast, which would turn a negative kind into a huge index.
const ClefAccidentals& AccidentalsOfClef(int clefType) {
  constexpr int kDrum = 4;
  const bool known = clefType >= 0 && clefType < static_cast<int>(kClefAccidentals.size());
  return kClefAccidentals[static_cast<std::size_t>(known ? clefType : kDrum)];
}

// Keeps a count usable as a loop limit over the position tables, whose size is kMaxAccidentals.
int BoundedCount(int count) { return std::clamp(count, 0, KeySig::kMaxAccidentals); }

int AccidentalKindOf(std::int32_t keyIndex) {
  return bl::KeySigUtils::UsesSharps(keyIndex) ? KeySig::kSharp : KeySig::kFlat;
}

// Only the key index is corrected; the mode passes through as it came, which is why GetProperties
// checks it before indexing its names.
KeySigDetails Validated(KeySigDetails details) {
  details.keySigType = bl::KeySigUtils::ValidKeyIndex(details.keySigType);
  return details;
}

// Appends to out, so naturals and accidentals can share one list. Each symbol is one line gap
// right of the last and positions[i] + 1 half gaps below the point. With a gap of 10, position -4
// lies 15 above the point, and the third symbol 20 to its right.
void PlaceRow(symboldrawing::PlacedSymbols& out, SymbolIndex symbol,
              const std::vector<int>& positions, geom::Point<int> at, int gap) {
  const int halfGap = gap / 2;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    out.push_back(
        {symbol, {at.x + static_cast<int>(i) * gap, at.y + halfGap * (positions[i] + 1)}});
  }
}

}  // namespace

// The track is left empty and the pitch is -1: a key signature belongs to a stave, and the
// SetTrack and SetPitch overrides ignore later attempts to set either.
KeySig::KeySig(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
               IUndoManager* undoManager, const std::shared_ptr<Stave>& stave, Tick tick,
               const KeySigDetails& details, Tick playTickOffset)
    : MusicObjectImpl(context, std::move(song), notifier, undoManager, {}, stave, tick, -1,
                      static_cast<int>(ObjectType::KeySig),
                      ObjectAttributes{accidental::kNone, true, true, true}, 0, 0, playTickOffset,
                      0, 0, Links{}, false),
      details(Validated(details)) {}

int KeySig::GetListType() const { return static_cast<int>(ListType::KeySigs); }
int KeySig::GetObjectClass() const { return static_cast<int>(ObjectClass::KeySig); }
std::string KeySig::GetClassName() const { return "KeySig"; }
std::string KeySig::GetTypeName() const { return "Key Signature"; }
int KeySig::GetPitchReference() const { return pitchreference::kClefSymbol; }
void KeySig::BuildUndoObject() { RecordUndoSnapshot(Clone()); }
int KeySig::GetDrawOrder() const { return 61; }
bool KeySig::AffectsLayout() const { return true; }
int KeySig::GetRuleMarkType() const { return kKeySigRuleMark; }
void KeySig::SetPitch(int) {}
std::shared_ptr<IUndoable> KeySig::Clone() const { return std::make_shared<KeySig>(*this); }

std::map<std::string, std::string> KeySig::GetProperties() const {
  auto properties = MusicObjectImpl::GetProperties();
  constexpr std::array<std::string_view, 2> kModeNames{"Major", "Minor"};
  // Guards the array access below. A mode other than 0 or 1 is reported as an empty string.
  const bool knownMode = details.keySigMode == 0 || details.keySigMode == 1;
  properties.emplace("keySigType", bl::KeySigUtils::KeySigNameFromIndex(details.keySigType));
  properties.emplace("keySigMode",
                     knownMode
                         ? std::string(kModeNames[static_cast<std::size_t>(details.keySigMode)])
                         : std::string());
  return properties;
}

void KeySig::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  if (auto other = std::dynamic_pointer_cast<KeySig>(snapshot)) CopyFrom(*other);
}

// The reference cast throws for another class. RestoreUndoData avoids that by testing the
// snapshot's class first and ignoring one that does not match.
void KeySig::CopyFrom(const IPersistable& source) {
  MusicObjectImpl::CopyFrom(source);
  details = Validated(dynamic_cast<const KeySig&>(source).details);
}

// Always null, so the pen for drawing is chosen without a track.
std::shared_ptr<Track> KeySig::GetTrack() const { return nullptr; }
void KeySig::SetTrack(std::shared_ptr<Track>) {}

// Changes the index in place and announces it, without the lock test, comparison and undo snapshot
// that SetKeySig makes.
void KeySig::TransposeKey(const DeltaKeySig& delta, bool transposeKeys, int /*transposeType*/) {
  if (!transposeKeys) return;
  bl::KeySigUtils::TransposeKeyIndex(details.keySigType, delta);
  AnnounceChanged();
}

// Goes on when both fields hold a single value, or when either one is a signed, relative entry.
// Otherwise the selection is mixed and there is nothing to apply.
void KeySig::EditSelectedKey(const records::EditSelectedArgs& args) {
  const bool bothSet =
      args.octave != records::kMultipleValues && args.noteName != records::kMultipleValues;
  if (!bothSet && !StartsWithSign(args.octave) && !StartsWithSign(args.noteName)) return;
  BuildUndoObject();
  ApplyPitchText(args.octave, args.noteName);
}

// abs drops the sign that tells flats from sharps, so -3 gives 3; GetAccidentalKind supplies the
// other half.
int KeySig::GetAccidentalCount() const {
  return BoundedCount(std::abs(bl::KeySigUtils::KeyIndexToSharps(details.keySigType)));
}

int KeySig::GetAccidentalKind() const { return AccidentalKindOf(details.keySigType); }

void KeySig::SetKeySig(const KeySigDetails& newDetails) {
  // Validated before the comparison, so an index that is corrected to the present key counts as no
  // change and records no undo step.
  const KeySigDetails valid = Validated(newDetails);
  if (IsLockedByTrack() || valid == details) return;
  BuildUndoObject();
  details = valid;
  AnnounceChanged();
}

void KeySig::TransposeBy(int semitones) {
  if (semitones == 0) return;
  // Shifts a copy, because SetKeySig must still find the old key in details to compare it and to
  // record it for undo.
  KeySigDetails moved = details;
  bl::KeySigUtils::ShiftKeyIndex(moved.keySigType, semitones);
  SetKeySig(moved);
  AnnounceChanged();
}

// Only signed text counts: "+2" is passed on as 2, while an absolute note name leaves the key
// alone.
void KeySig::ApplyPitchText(std::string_view /*octaveText*/, std::string_view pitchText) {
  // The octave text is not read: a relative octave alone changes no key.
  if (!StartsWithSign(pitchText)) return;
  TransposeBy(StringToInt(pitchText));
}

// Adds the clef's offset to the first count entries of the table. Two sharps under a treble clef
// give 0 - 4 and 3 - 4, so -4 and -1; two flats under a bass clef give 0 + 2 and -3 + 2, so 2 and
// -1. Any kind other than kSharp is treated as flats.
std::vector<int> KeySig::GetAccidentalPositions(int kind, int count, int clefType) {
  const ClefAccidentals& clef = AccidentalsOfClef(clefType);
  const bool sharps = kind == kSharp;
  const PositionTable& table = sharps ? *clef.sharps : kFlatPositions;
  const int offset = sharps ? clef.sharpOffset : clef.flatOffset;
  std::vector<int> positions;
  for (int i = 0; i < BoundedCount(count); ++i) {
    positions.push_back(table[static_cast<std::size_t>(i)] + offset);
  }
  return positions;
}

// A change between sharps and flats cancels the whole previous key; an equal or larger key of the
// same kind cancels nothing. For a smaller key of the same kind the first newCount accidentals
// remain in force, so they are taken off the front: four sharps to two under a treble clef turns
// -4, -1, -5, -2 into -5, -2.
std::vector<int> KeySig::GetCancelPositions(int previousKind, int previousCount, int newKind,
                                            int newCount, int clefType) {
  if (previousKind != newKind) return GetAccidentalPositions(previousKind, previousCount, clefType);
  if (previousCount <= newCount) return {};
  auto positions = GetAccidentalPositions(previousKind, previousCount, clefType);
  // Bounding newCount as the positions were bounded keeps the erased range inside the vector, even
  // for counts beyond the table.
  positions.erase(positions.begin(), positions.begin() + BoundedCount(newCount));
  return positions;
}

std::shared_ptr<KeySig> KeySig::PreviousKeySig() const {
  auto song = GetSongLink().lock();
  const auto stave = GetStave();
  if (!song || !stave) return nullptr;
  // Looks one tick back, since a search at the own tick would find this signature itself.
  return bl::KeySigUtils::KeySigForTick(song->GetKeySigList(), GetTick() - 1, stave.get());
}

// Tries the clef in force at the tick, then the stave's clef at tick 0, then treble. The result
// may still be an unknown kind, which AccidentalsOfClef draws by the drum row.
int KeySig::ClefTypeForDrawing(Tick tick) const {
  constexpr int kTreble = 0;
  auto song = GetSongLink().lock();
  const auto stave = GetStave();
  if (!song || !stave) return kTreble;
  const auto& list = song->GetKeySigList();
  auto clef = bl::KeySigUtils::ClefForTick(list, tick, stave.get());
  if (!clef) clef = bl::KeySigUtils::ClefForTick(list, 0, stave.get());
  return clef ? (*clef)->GetClefType() : kTreble;
}

// Needs the song, since the previous key is looked up there; without it the box is empty.
geom::Rect<int> KeySig::GetExtents() const {
  if (!GetSongLink().lock()) {
    QV_LOG_ERROR("{}", kLockSongFailed);
    return {};
  }
  const int gap = GetContext()->GetLineGap();
  int count = GetAccidentalCount();
  if (symboldrawing::CancelsKeySignatures(*GetContext())) {
    // Counts the whole previous key, though fewer naturals may be drawn, so the box is an upper
    // bound. With a gap of 10, three accidentals and two before them, it runs from -5 to 55.
    if (const auto previous = PreviousKeySig()) count += previous->GetAccidentalCount();
  }
  const int left = -(gap / 2);
  const int top = -4 * gap;
  return {left, top, left + gap * (count + 1), top + 8 * gap};
}

symboldrawing::PlacedSymbols KeySig::GetSymbols(geom::Point<int> position, Tick tick,
                                                bool withCancel) const {
  // -1 stands for the signature's own tick. The tick given chooses the clef only; PreviousKeySig
  // still searches from the signature's own place.
  const Tick at = tick == -1 ? GetTick() : tick;
  const int gap = GetContext()->GetLineGap();
  const int clefType = ClefTypeForDrawing(at);
  symboldrawing::PlacedSymbols symbols;
  if (withCancel && symboldrawing::CancelsKeySignatures(*GetContext())) {
    if (const auto previous = PreviousKeySig()) {
      const auto naturals =
          GetCancelPositions(previous->GetAccidentalKind(), previous->GetAccidentalCount(),
                             GetAccidentalKind(), GetAccidentalCount(), clefType);
      PlaceRow(symbols, kNaturalSymbol, naturals, position, gap);
      // Moves the start of the new key past the naturals. position is a by-value copy, so the
      // caller's point stays put.
      position.x += static_cast<int>(naturals.size()) * gap;
    }
  }
  const int kind = GetAccidentalKind();
  PlaceRow(symbols, kind == kSharp ? kSharpSymbol : kFlatSymbol,
           GetAccidentalPositions(kind, GetAccidentalCount(), clefType), position, gap);
  return symbols;
}

namespace {

// False for null as well, so drawing without a display object leaves out the naturals.
bool IsKeySigDisplay(const IDisplayable* display) {
  return display && display->GetDisplayType() == DisplayObjectType::KeySig;
}

// The pointer form of any_cast gives null instead of throwing when the any is empty or holds
// another type. The type must match exactly: a shared_ptr to a derived class would not be found.
// The raw pointer lasts only while something still owns the object.
const IDisplayable* DisplayOf(const std::any& current) {
  const auto* held = std::any_cast<std::shared_ptr<IDisplayable>>(&current);
  return held ? held->get() : nullptr;
}

}  // namespace

void KeySig::DrawSymbols(graphics::IRenderer& renderer, geom::Point<int> position,
                         Tick tick) const {
  if (!GetSongLink().lock()) {
    QV_LOG_ERROR("{}", kLockSongFailed);
    return;
  }
  // Naturals appear only while a placed key signature's display object is drawing; any other use
  // of the renderer gets the plain key.
  const bool withCancel = IsKeySigDisplay(DisplayOf(renderer.GetCurrentObject()));
  const auto fonts = symboldrawing::MusicFonts(*GetContext(), GetContext()->GetLineGap());
  symboldrawing::DrawSymbols(renderer, GetSymbols(position, tick, withCancel), fonts,
                             symboldrawing::SymbolPen(GetTrack(), renderer.GetOutputDeviceType()));
}

void KeySig::DrawSymbols(gdi::DeviceContext& dc, geom::Point<int> position,
                         const IDisplayable* display, Tick tick) const {
  if (!GetSongLink().lock()) {
    QV_LOG_ERROR("{}", kLockSongFailed);
    return;
  }
  symboldrawing::DrawSymbols(dc, *GetContext(),
                             GetSymbols(position, tick, IsKeySigDisplay(display)));
}

Expected<int> KeySig::GetX() const {
  auto x = symboldrawing::XOfTick(*GetContext(), GetTick(), RuleMarkType::KeySig);
  if (!x) return x;
  // The user's adjustment is added here, so the display object's point and box both move with it.
  return *x + GetXAdjust();
}

Expected<int> KeySig::GetY(graphics::OutputDeviceType device) const {
  return symboldrawing::MiddleLineY(*GetContext(), device, GetTick(), GetStave());
}

std::vector<std::shared_ptr<IDisplayable>> KeySig::CreateDisplayObjects(
    graphics::OutputDeviceType device) {
  return symboldrawing::SingleDisplayObject(
      GetX(), GetY(device), GetExtents(), shared_from_this(), DisplayObjectType::KeySig,
      GetContext()->GetPageMeasure().GetRulerFromTick(GetTick()));
}

// The outline follows the pointer sideways but snaps to the middle line of the stave under it. An
// invalid location, a missing ruler or a stave no longer alive draws nothing, which also protects
// the dereferences below.
void KeySig::DragFeedback(gdi::DeviceContext& dc, const CursorPos& position) const {
  const auto& location = position.location;
  const auto stave = location.stave.lock();
  if (!location.isValid || !location.ruler || !stave) return;
  const int y =
      symboldrawing::MiddleLineInRuler(GetContext()->GetPageMeasure().MeasureOf(*location.ruler),
                                       *stave, GetContext()->GetLineGap());
  symboldrawing::DrawDragOutline(dc, *GetContext(),
                                 symboldrawing::Offset(GetExtents(), {position.pt.x, y}));
}

// Arms the move at any tick, 0 included, and does not ask about playing; Finish passes that test
// to Accept.
void KeySig::Start() {
  if (!LockSong(kLockSongFailed)) return;
  pendingMove.Begin();
}

void KeySig::Finish(const CursorPos& position) {
  IQVContext& context = *GetContext();
  const auto stave = pendingMove.Accept(LockSong(kLockSongFailed),
                                        symboldrawing::IsPlaying(context), position, GetTypeName());
  if (!stave) return;
  if (const auto song = LockSong(kLockSongFailed)) {
    // Must come before SetTick and SetStave, while GetStave and GetTick still give the old place.
    // Both places are reported, as the key in force changes from the old one and from the new one
    // on.
    if (const auto from = GetStave()) song->KeyChangesFrom(*from, GetTick());
    song->KeyChangesFrom(*stave, position.location.tick);
  }
  // Recorded before the setters, so undo returns to the old tick and stave.
  BuildUndoObject();
  SetTick(position.location.tick);
  SetStave(stave);
  symboldrawing::RebuildPage(context);
}

void KeySig::LButtonDblClk() {
  IQVContext& context = *GetContext();
  IObjectEditors* editors = context.GetObjectEditors();
  if (symboldrawing::IsPlaying(context) || !editors) return;
  constexpr int kOk = 1;
  if (editors->EditKeySig(std::static_pointer_cast<KeySig>(shared_from_this())) == kOk) {
    symboldrawing::RebuildPage(context);
  }
}

// Unlike a double-click, this opens the editor during playback too, and leaves the page as it is
// whatever the editor returns.
void KeySig::EditObject(int /*command*/) {
  if (IObjectEditors* editors = GetContext()->GetObjectEditors()) {
    (void)editors->EditKeySig(std::static_pointer_cast<KeySig>(shared_from_this()));
  }
}

// Creates the signature under a shared_ptr, which shared_from_this in CreateDisplayObjects and the
// editor calls depend on.
std::shared_ptr<KeySig> MakeKeySig(IQVContext* context, std::weak_ptr<ISong> song,
                                   INotifier* notifier, IUndoManager* undoManager,
                                   const std::shared_ptr<Stave>& stave, Tick tick,
                                   const KeySigDetails& details, Tick playTickOffset) {
  return std::make_shared<KeySig>(context, std::move(song), notifier, undoManager, stave, tick,
                                  details, playTickOffset);
}

}  // namespace qv
