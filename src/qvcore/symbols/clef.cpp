/*
 * Places, draws, edits and moves one clef of a stave. A clef is a kind number and a size in
 * percent; the table below turns the kind into a music symbol and a name, which the static lookups
 * hand to the drawing methods and the property list. SetClefType, SetScalePercent and Finish call
 * BuildUndoObject before they store anything, so the snapshot holds the old state. A drag runs as
 * Start, which arms pendingMove, and then Finish, which asks pendingMove for the target stave
 * before tick and stave change.
 */
#include "qvcore/symbols/clef.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "common/log.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/ipagemeasure.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/stave.h"
#include "qvcore/records/iobjecteditors.h"
#include "qvcore/records/iqvcontext.h"

namespace qv {

namespace {

constexpr int kClefRuleMark = 17;

// No row uses symbol 0, which leaves 0 free to mean an unknown kind in SymbolOfType and in both
// drawing methods.
struct ClefKind {
  std::string_view name;
  SymbolIndex symbol;
};

// Indexed by ClefType.
constexpr std::array<ClefKind, 7> kClefKinds{{
    {"Treble", 71},
    {"Bass", 70},
    {"Alto", 67},
    {"Tenor", 68},
    {"Drum", 66},
    {"BarberShopTreble", 81},
    {"BarberShopBass", 82},
}};

// Null outside 0..6. The test is made on the signed value, because -1 cast to size_t would become
// a huge index.
const ClefKind* ClefKindOf(std::int32_t type) {
  if (type < 0 || type >= static_cast<std::int32_t>(kClefKinds.size())) return nullptr;
  return &kClefKinds[static_cast<std::size_t>(type)];
}

// 5 becomes 10 and 250 becomes 200. The constructor, CopyFrom and SetScalePercent all store
// through this, which keeps scalePercent in range.
std::int32_t ClampedScale(std::int32_t percent) {
  return std::clamp(percent, Clef::kMinScalePercent, Clef::kMaxScalePercent);
}

}  // namespace

Clef::Clef(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
           IUndoManager* undoManager, const std::shared_ptr<Stave>& stave, Tick tick,
           std::int32_t clefType, std::int32_t scalePercent)
    : MusicObjectImpl(context, std::move(song), notifier, undoManager, {}, stave, tick, -1,
                      static_cast<int>(ObjectType::Clef), ObjectAttributes{}, 0, 0, 0, 0, 0,
                      Links{}, false),
      clefType(clefType),
      scalePercent(ClampedScale(scalePercent)) {}

int Clef::GetListType() const { return static_cast<int>(ListType::KeySigs); }
int Clef::GetObjectClass() const { return static_cast<int>(ObjectClass::Clef); }
std::string Clef::GetClassName() const { return "Clef"; }
std::string Clef::GetTypeName() const { return "Clef"; }
int Clef::GetPitchReference() const { return pitchreference::kClefSymbol; }
void Clef::BuildUndoObject() { RecordUndoSnapshot(Clone()); }
int Clef::GetDrawOrder() const { return 131; }
bool Clef::AffectsLayout() const { return true; }
int Clef::GetRuleMarkType() const { return kClefRuleMark; }
std::shared_ptr<IUndoable> Clef::Clone() const { return std::make_shared<Clef>(*this); }

SymbolIndex Clef::SymbolOfType(std::int32_t type) {
  const ClefKind* kind = ClefKindOf(type);
  return kind ? kind->symbol : 0;
}

std::string Clef::NameOfType(std::int32_t type) {
  const ClefKind* kind = ClefKindOf(type);
  return kind ? std::string(kind->name) : std::string();
}

// emplace leaves an existing key alone, so a base entry of the same name would win over the one
// added here.
std::map<std::string, std::string> Clef::GetProperties() const {
  auto properties = MusicObjectImpl::GetProperties();
  properties.emplace("clef", NameOfType(clefType));
  properties.emplace("scalePercent", fmt::format("{}", scalePercent));
  return properties;
}

// A snapshot that is null or of another class changes nothing; the pointer cast filters it out
// before CopyFrom, whose reference cast would throw.
void Clef::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  if (auto other = std::dynamic_pointer_cast<Clef>(snapshot)) CopyFrom(*other);
}

void Clef::CopyFrom(const IPersistable& source) {
  MusicObjectImpl::CopyFrom(source);
  const auto& other = dynamic_cast<const Clef&>(source);
  clefType = other.clefType;
  scalePercent = ClampedScale(other.scalePercent);
}

void Clef::SetClefType(std::int32_t type) {
  if (IsLockedByTrack() || type == clefType) return;
  BuildUndoObject();
  clefType = type;
}

// Clamps before comparing: at 200, a request for 250 counts as unchanged and leaves no undo step.
void Clef::SetScalePercent(std::int32_t percent) {
  const std::int32_t clamped = ClampedScale(percent);
  if (IsLockedByTrack() || clamped == scalePercent) return;
  BuildUndoObject();
  scalePercent = clamped;
  AnnounceChanged();
}

geom::Rect<int> Clef::GetExtents() const {
  const int gap = GetContext()->GetLineGap();
  return {0, -4 * gap, 4 * gap, 4 * gap};
}

// Multiplies before dividing, since scalePercent / 100 alone would be 0 below 100. A gap of 10 at
// 75 percent gives 750 / 100 = 7, rounded down.
int Clef::ScaledLineGap() const { return scalePercent * GetContext()->GetLineGap() / 100; }

void Clef::DrawSymbols(gdi::DeviceContext& dc, geom::Point<int> point) const {
  const SymbolIndex symbol = SymbolOfType(clefType);
  if (symbol == 0) return;
  symboldrawing::DrawSymbols(dc, *GetContext(), {{symbol, point}});
}

void Clef::DrawScaled(graphics::IRenderer& renderer, geom::Point<int> position) const {
  const SymbolIndex symbol = SymbolOfType(clefType);
  if (symbol == 0) return;
  const int scaledGap = ScaledLineGap();
  // The offset uses the scaled gap, so a smaller clef also moves up towards the position: with a
  // gap of 10, 20 units below it at 100 percent but 10 at 50 percent.
  symboldrawing::DrawSymbols(renderer, {{symbol, {position.x, position.y + 2 * scaledGap}}},
                             symboldrawing::MusicFonts(*GetContext(), scaledGap),
                             symboldrawing::SymbolPen(GetTrack(), renderer.GetOutputDeviceType()));
}

Expected<int> Clef::GetX() const {
  return symboldrawing::XOfTick(*GetContext(), GetTick(), RuleMarkType::Clef);
}

Expected<int> Clef::GetY(graphics::OutputDeviceType device) const {
  return symboldrawing::MiddleLineY(*GetContext(), device, GetTick(), GetStave());
}

// shared_from_this needs a clef that a shared_ptr already owns, as MakeClef returns it.
std::vector<std::shared_ptr<IDisplayable>> Clef::CreateDisplayObjects(
    graphics::OutputDeviceType device) {
  return symboldrawing::SingleDisplayObject(
      GetX(), GetY(device), GetExtents(), shared_from_this(), DisplayObjectType::Clef,
      GetContext()->GetPageMeasure().GetRulerFromTick(GetTick()));
}

// The clef at tick 0 is never armed, so a stave keeps its opening clef.
void Clef::Start() {
  if (!LockSong(kLockSongFailed)) return;
  if (GetTick() == 0 || symboldrawing::IsPlaying(*GetContext())) return;
  pendingMove.Begin();
}

void Clef::Finish(const CursorPos& position) {
  IQVContext& context = *GetContext();
  // Tick 0 and playing are tested again here, as the player may have started since Start. An empty
  // result means the drop is refused and nothing has changed yet.
  const auto stave = pendingMove.Accept(LockSong(kLockSongFailed),
                                        symboldrawing::IsPlaying(context) || GetTick() == 0,
                                        position, GetTypeName());
  if (!stave) return;
  BuildUndoObject();
  SetTick(position.location.tick);
  SetStave(stave);
  symboldrawing::RebuildPage(context);
}

void Clef::LButtonDblClk() {
  IQVContext& context = *GetContext();
  IObjectEditors* editors = context.GetObjectEditors();
  if (symboldrawing::IsPlaying(context) || !editors) return;
  // The page is rebuilt only when the editor reports a change accepted; a cancelled edit leaves
  // the display as it is.
  if (editors->EditClef(std::static_pointer_cast<Clef>(shared_from_this()))) {
    symboldrawing::RebuildPage(context);
  }
}

void Clef::EditObject(int /*command*/) { LButtonDblClk(); }

std::shared_ptr<Clef> MakeClef(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                               IUndoManager* undoManager, const std::shared_ptr<Stave>& stave,
                               Tick tick, std::int32_t clefType, std::int32_t scalePercent) {
  return std::make_shared<Clef>(context, std::move(song), notifier, undoManager, stave, tick,
                                clefType, scalePercent);
}

}  // namespace qv
