/*
 * Keeps a numerator and denominator with undo, turns them into music symbols, and lets the user
 * drag or edit the result. GetSymbols works out the glyphs for one position and both DrawSymbols
 * overloads draw what it returns; CreateDisplayObjects works out the positions, one for each stave
 * shown on the device. A drag begins in Start and ends in Finish, with pendingMove carrying the
 * state between them, while DragFeedback draws the outline. The setters take their undo snapshot
 * before they change a number.
 */
#include "qvcore/symbols/timesig.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "common/log.h"
#include "qvcore/display/displayobject.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/stringutils.h"
#include "qvcore/model/ipagemeasure.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/stave.h"
#include "qvcore/records/iobjecteditors.h"
#include "qvcore/records/iqvcontext.h"

namespace qv {

namespace {

constexpr int kWideValue = 10;

// One symbol per character (the digits are the symbols 48..57), centred on the point.
void PlaceCentred(symboldrawing::PlacedSymbols& out, std::int32_t value, geom::Point<int> at,
                  int lineGap) {
  const std::string text = fmt::format("{}", value);
  const int advance = TimeSig::DigitAdvance(lineGap);
  // Steps back half the width of the text: with a line gap of 10 the advance is 12, so the value
  // 16 starts 12 units left of the point and its second digit starts on the point.
  int x = at.x - static_cast<int>(text.size()) * advance / 2;
  for (const char c : text) {
    out.push_back({static_cast<SymbolIndex>(static_cast<unsigned char>(c)), {x, at.y}});
    x += advance;
  }
}

}  // namespace

TimeSig::TimeSig(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                 IUndoManager* undoManager, Tick tick, std::int32_t numerator,
                 std::int32_t denominator, bool isAlternateDisplay)
    : MusicObjectImpl(context, std::move(song), notifier, undoManager, {}, {}, tick, -1,
                      static_cast<int>(ObjectType::TimeSig), ObjectAttributes{}, 0, 0, 0, 0, 0,
                      Links{}, false),
      numerator(numerator),
      denominator(denominator),
      isAlternateDisplay(isAlternateDisplay) {}

int TimeSig::GetListType() const { return static_cast<int>(ListType::Globals); }
int TimeSig::GetObjectClass() const { return static_cast<int>(ObjectClass::TimeSig); }
std::string TimeSig::GetClassName() const { return "TimeSig"; }
std::string TimeSig::GetTypeName() const { return "Time Signature"; }
int TimeSig::GetPitchReference() const { return pitchreference::kClefSymbol; }
void TimeSig::BuildUndoObject() { RecordUndoSnapshot(Clone()); }
int TimeSig::GetDrawOrder() const { return 60; }
bool TimeSig::AffectsLayout() const { return true; }
std::shared_ptr<IUndoable> TimeSig::Clone() const { return std::make_shared<TimeSig>(*this); }

std::map<std::string, std::string> TimeSig::GetProperties() const {
  auto properties = MusicObjectImpl::GetProperties();
  // emplace keeps an entry that is already there, so a base entry with the same key would win.
  properties.emplace("numerator", fmt::format("{}", numerator));
  properties.emplace("denominator", fmt::format("{}", denominator));
  properties.emplace("isAlternateDisplay", FlagText(isAlternateDisplay));
  return properties;
}

void TimeSig::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  // A null snapshot or one of another type is ignored here; CopyFrom on its own throws
  // std::bad_cast for an object that isn't a TimeSig.
  if (auto timeSig = std::dynamic_pointer_cast<TimeSig>(snapshot)) CopyFrom(*timeSig);
}

void TimeSig::CopyFrom(const IPersistable& source) {
  MusicObjectImpl::CopyFrom(source);
  const auto& other = dynamic_cast<const TimeSig&>(source);
  numerator = other.numerator;
  denominator = other.denominator;
  isAlternateDisplay = other.isAlternateDisplay;
}

std::shared_ptr<Stave> TimeSig::GetStave() const { return nullptr; }
std::shared_ptr<Track> TimeSig::GetTrack() const { return nullptr; }
void TimeSig::SetStave(std::shared_ptr<Stave>) {}
void TimeSig::SetTrack(std::shared_ptr<Track>) {}

void TimeSig::SetNumerator(std::int32_t value) {
  // Leaving before the snapshot keeps a locked or unchanged value from adding an undo step.
  if (IsLockedByTrack() || value == numerator) return;
  // Clone copies the present fields, so the snapshot has to come before the assignment.
  BuildUndoObject();
  numerator = value;
  AnnounceChanged();
}

void TimeSig::SetDenominator(std::int32_t value) {
  if (IsLockedByTrack() || value == denominator) return;
  BuildUndoObject();
  denominator = value;
  AnnounceChanged();
}

// 6/8 and 3/8 both count; 6/4 doesn't.
bool TimeSig::IsCompoundTime() const { return numerator % 3 == 0 && denominator == 8; }
bool TimeSig::NeedsEditWhenPlaced() const { return numerator == 0 || denominator == 0; }
// Multiplies before it divides to lose less: a gap of 7 gives 42 / 5 = 8, where 7 / 5 * 6 would
// give 6.
int TimeSig::DigitAdvance(int lineGap) { return (6 * lineGap) / 5; }

geom::Rect<int> TimeSig::GetExtents() const {
  const int gap = GetContext()->GetLineGap();
  // The larger number decides for both: with a gap of 10, 12/8 spans -20 to 20 and 3/4 spans -10
  // to 10.
  const int halfWidth = std::max(numerator, denominator) >= kWideValue ? 2 * gap : gap;
  return {-halfWidth, -2 * gap, halfWidth, 2 * gap};
}

symboldrawing::PlacedSymbols TimeSig::GetSymbols(geom::Point<int> position) const {
  const int gap = GetContext()->GetLineGap();
  const geom::Point<int> bottomLine{position.x, position.y + 2 * gap};
  // The flag alone isn't enough: 3/4 with it set is still drawn in digits.
  if (isAlternateDisplay && numerator == 4 && denominator == 4) {
    return {{kCommonTimeSymbol, bottomLine}};
  }
  if (isAlternateDisplay && numerator == 2 && denominator == 2) {
    return {{kCutTimeSymbol, bottomLine}};
  }
  symboldrawing::PlacedSymbols symbols;
  PlaceCentred(symbols, numerator, position, gap);
  PlaceCentred(symbols, denominator, bottomLine, gap);
  return symbols;
}

void TimeSig::DrawSymbols(graphics::IRenderer& renderer, geom::Point<int> position) const {
  if (!LockSong(kLockSongFailed)) return;
  symboldrawing::DrawSymbols(renderer, GetSymbols(position),
                             symboldrawing::MusicFonts(*GetContext(), GetContext()->GetLineGap()),
                             symboldrawing::SymbolPen(GetTrack(), renderer.GetOutputDeviceType()));
}

void TimeSig::DrawSymbols(gdi::DeviceContext& dc, geom::Point<int> position) const {
  if (!LockSong(kLockSongFailed)) return;
  symboldrawing::DrawSymbols(dc, *GetContext(), GetSymbols(position));
}

std::vector<std::shared_ptr<IDisplayable>> TimeSig::CreateDisplayObjects(
    graphics::OutputDeviceType device) {
  IQVContext& context = *GetContext();
  const IPageMeasure& page = context.GetPageMeasure();
  const auto ruler = page.GetRulerFromTick(GetTick());
  if (!ruler) return {};
  if (!LockSong(kLockSongFailed)) return {};
  const IRulerMeasure& system = page.MeasureOf(*ruler);
  auto x = system.GetXOfTick(GetTick(), RuleMarkType::TimeSig, Snap::On);
  // Without an x for the time-signature mark, AnyFirst is tried next; an error is logged when that
  // fails too.
  if (!x) x = system.GetXOfTick(GetTick(), RuleMarkType::AnyFirst, Snap::On);
  if (!x) {
    QV_LOG_ERROR("{}", x.error());
    return {};
  }
  const int gap = context.GetLineGap();
  const auto extents = GetExtents();
  std::vector<std::shared_ptr<IDisplayable>> objects;
  for (const auto& stave : system.GetStaves()) {
    if (!stave->IsShownOn(device)) continue;
    const geom::Point<int> position{*x, symboldrawing::MiddleLineInRuler(system, *stave, gap)};
    // Hidden staves add nothing, so the first shown stave gets TimeSig even when it isn't the
    // first of the system.
    const auto kind =
        objects.empty() ? DisplayObjectType::TimeSig : DisplayObjectType::TimeSigExtra;
    objects.push_back(MakeDisplayObject(position, symboldrawing::Offset(extents, position),
                                        shared_from_this(), kind, ruler, -1));
  }
  return objects;
}

void TimeSig::DragFeedback(gdi::DeviceContext& dc, const CursorPos& position) const {
  const auto& location = position.location;
  const auto stave = location.stave.lock();
  if (!location.isValid || !location.ruler || !stave) return;
  const int gap = GetContext()->GetLineGap();
  const int middle = symboldrawing::MiddleLineInRuler(
      GetContext()->GetPageMeasure().MeasureOf(*location.ruler), *stave, gap);
  const int x = position.pt.x;
  // The outline follows the pointer sideways but keeps to the stave: x 50, middle 100 and gap 10
  // give (50, 80, 70, 120).
  symboldrawing::DrawDragOutline(dc, *GetContext(),
                                 {x, middle - 2 * gap, x + 2 * gap, middle + 2 * gap});
}

// Start and Finish both ask, so a drag under way when playing begins is cancelled at the drop.
bool TimeSig::IsFixed() const { return GetTick() == 0 || symboldrawing::IsPlaying(*GetContext()); }

void TimeSig::Start() {
  if (!LockSong(kLockSongFailed) || IsFixed()) return;
  pendingMove.Begin();
}

void TimeSig::Finish(const CursorPos& position) {
  IQVContext& context = *GetContext();
  auto song = LockSong(kLockSongFailed);
  if (!song || IsFixed() || !position.location.isValid) {
    pendingMove.Cancel();
    return;
  }
  pendingMove.Open(*song, GetTypeName());
  // IsFixed was asked with the old tick, so a signature can be dropped on tick 0 but can't be
  // dragged away from there afterwards.
  SetTick(position.location.tick);
  // Comes last so that the page is rebuilt with the new tick.
  symboldrawing::RebuildPage(context);
}

void TimeSig::LButtonDblClk() {
  IQVContext& context = *GetContext();
  IObjectEditors* editors = context.GetObjectEditors();
  if (!editors) return;
  // A result without a value counts as no change, so the page isn't rebuilt.
  if (editors->EditObject(shared_from_this()).value_or(false)) symboldrawing::RebuildPage(context);
}

void TimeSig::EditObject(int /*command*/) { LButtonDblClk(); }

}  // namespace qv
