/*
 * Gives one music-font glyph its place, size, drawing and drag behaviour, all derived from a
 * single symbol code. CreateDisplayObjects joins the x of the tick, the y of the display pitch and
 * the glyph's extents into a display object, while the DrawSymbols overloads take a point and
 * shift the glyph by GlyphOffset. The extents use that same offset, which keeps the outline and
 * the drawn glyph together. A drag runs from Start to Finish through pendingMove, which holds the
 * undo operation back until the drop is accepted.
 */
#include "qvcore/symbols/ornament.h"

#include <cstdint>
#include <string_view>

#include "common/log.h"
#include "drawing/gdiwrappers.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/ipagemeasure.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songlock.h"
#include "qvcore/records/iobjecteditors.h"
#include "qvcore/records/iqvcontext.h"
#include "qvcore/symbols/symbolnames.h"

namespace qv {

namespace {

// Halves away from zero, in integers.
int DivideRounded(std::int64_t numerator, std::int64_t denominator) {
  const std::int64_t half = denominator / 2;
  // Integer division truncates towards zero, so half the denominator is added with the numerator's
  // sign: 250 over 100 gives 300 / 100 = 3, and -250 gives -3. The denominator must be positive.
  const std::int64_t rounded =
      numerator >= 0 ? (numerator + half) / denominator : (numerator - half) / denominator;
  return static_cast<int>(rounded);
}

}  // namespace

Ornament::Ornament(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                   IUndoManager* undoManager, std::int32_t charCode, int objectType)
    : Ornament(context, std::move(song), notifier, undoManager, {}, {}, 0, 0, charCode, 0, Links{},
               objectType) {}

Ornament::Ornament(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                   IUndoManager* undoManager, std::weak_ptr<Track> track,
                   std::weak_ptr<Stave> stave, Tick tick, int pitch, std::int32_t charCode,
                   int xAdjust, Links links, int objectType)
    : IOrnament(context, std::move(song), notifier, undoManager, std::move(track), std::move(stave),
                tick, pitch, objectType, ObjectAttributes{}, 0, 0, 0, 0, xAdjust, std::move(links),
                false),
      charCode(charCode) {}

int Ornament::GetObjectClass() const { return static_cast<int>(ObjectClass::Ornament); }
std::string Ornament::GetClassName() const { return "Ornament"; }
std::string Ornament::GetTypeName() const { return "Ornament"; }
int Ornament::GetPitchReference() const { return pitchreference::kDisplayPosition; }
void Ornament::BuildUndoObject() { RecordUndoSnapshot(Clone()); }
int Ornament::GetDrawOrder() const { return 11; }
std::vector<int> Ornament::GetSnapRuleMarkTypes() const { return {1, 10, 16, 15}; }
bool Ornament::IsAttachable() const { return true; }
std::shared_ptr<IUndoable> Ornament::Clone() const { return std::make_shared<Ornament>(*this); }

std::map<std::string, std::string> Ornament::GetProperties() const {
  auto properties = MusicObjectImpl::GetProperties();
  properties.emplace("charCode", SymbolNameFromCharCode(charCode));
  return properties;
}

// A snapshot that is empty or of another type leaves the object as it is; the check also meets
// CopyFrom's need for an Ornament.
void Ornament::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  if (auto other = std::dynamic_pointer_cast<Ornament>(snapshot)) CopyFrom(*other);
}

// The source must be an Ornament, since a dynamic_cast to a reference throws std::bad_cast on a
// mismatch. pendingMove is not copied, so restoring a snapshot leaves a drag's mark alone.
void Ornament::CopyFrom(const IPersistable& source) {
  MusicObjectImpl::CopyFrom(source);
  charCode = dynamic_cast<const Ornament&>(source).charCode;
}

bool Ornament::IsRest() const {
  return (charCode >= 113 && charCode <= 126) || (charCode >= 220 && charCode <= 226);
}

// Searches a short table of exceptions: 115 gives 2, 114 gives 0, and 116, a rest that is not in
// the table, falls through to -4. A code outside the rest ranges, such as 100, gives 0 before the
// table is searched.
int Ornament::GetPlacementShift() const {
  constexpr int kHangingShift = 2;
  constexpr int kStandingShift = -4;
  struct RestPlace {
    std::int32_t code;
    int shift;
  };
  // Plain, dotted and double-dotted semibreve and minim rests; the other rests stand.
  constexpr RestPlace kHangingAndMinimRests[] = {{115, kHangingShift},
                                                 {113, kHangingShift},
                                                 {220, kHangingShift},
                                                 {114, 0},
                                                 {126, 0},
                                                 {226, 0}};
  if (!IsRest()) return 0;
  for (const RestPlace& rest : kHangingAndMinimRests)
    if (rest.code == charCode) return rest.shift;
  return kStandingShift;
}

// The percentages are of the glyph's own size: 25 percent of a width of 30 is 750 / 100, rounded
// to 8. The product is formed in 64 bits so that it cannot overflow before the division.
geom::Point<int> Ornament::GlyphOffset(SymbolIndex symbol, geom::Size<int> glyph) {
  const auto percent = FontUtils::GetSymbolOffset(symbol);
  return {DivideRounded(std::int64_t{percent.x} * glyph.width, 100),
          DivideRounded(std::int64_t{percent.y} * glyph.height, 100)};
}

// With a line gap of 8, a glyph 20 wide and no offset, the margin is 4 and the rectangle runs from
// -4 to 24 across and from -40 to 8 down. The glyph's height counts only through the offset.
geom::Rect<int> Ornament::ExtentsOfGlyph(SymbolIndex symbol, geom::Size<int> glyph, int lineGap) {
  const int margin = DivideRounded(lineGap, 2);
  const auto offset = GlyphOffset(symbol, glyph);
  return {offset.x - margin, offset.y - 4 * lineGap - 2 * margin, offset.x + glyph.width + margin,
          offset.y + lineGap};
}

geom::Rect<int> Ornament::GetExtents() const {
  const int gap = GetContext()->GetLineGap();
  const auto fonts = symboldrawing::MusicFonts(*GetContext(), gap);
  return ExtentsOfGlyph(charCode, symboldrawing::MeasureSymbol(charCode, fonts), gap);
}

void Ornament::DrawSymbols(graphics::IRenderer& renderer, geom::Point<int> position) const {
  if (!LockSong(kLockSongFailed)) return;
  const auto fonts = symboldrawing::MusicFonts(*GetContext(), GetContext()->GetLineGap());
  // The offset is a share of the glyph's size, so the size is measured on the renderer that draws
  // it and with the same two fonts.
  const auto offset =
      GlyphOffset(charCode, renderer.GetSymbolExtent(charCode, fonts.primary, fonts.secondary));
  symboldrawing::DrawSymbols(renderer, {{charCode, {position.x + offset.x, position.y + offset.y}}},
                             fonts,
                             symboldrawing::SymbolPen(GetTrack(), renderer.GetOutputDeviceType()));
}

void Ornament::DrawSymbols(gdi::DeviceContext& dc, geom::Point<int> position) const {
  if (!LockSong(kLockSongFailed)) return;
  const auto offset = GlyphOffset(charCode, graphics::win::GetSymbolExtent(dc, charCode));
  symboldrawing::DrawSymbols(dc, *GetContext(),
                             {{charCode, {position.x + offset.x, position.y + offset.y}}});
}

Expected<int> Ornament::GetX() const {
  return symboldrawing::XOfTick(*GetContext(), GetTick(), RuleMarkType::AnyLast);
}

Expected<int> Ornament::GetY(graphics::OutputDeviceType device) const {
  return symboldrawing::YOfDisplayPitch(*GetContext(), device, GetTick(), GetStave(), GetPitch());
}

std::vector<std::shared_ptr<IDisplayable>> Ornament::CreateDisplayObjects(
    graphics::OutputDeviceType device) {
  auto x = GetX();
  // Only an x that was found is adjusted; an error is passed on untouched, because dereferencing
  // an expected without a value is undefined behaviour.
  if (x) *x += GetXAdjust();
  return symboldrawing::SingleDisplayObject(
      x, GetY(device), GetExtents(), shared_from_this(), DisplayObjectType::Ornament,
      GetContext()->GetPageMeasure().GetRulerFromTick(GetTick()));
}

void Ornament::DragFeedback(gdi::DeviceContext& dc, const CursorPos& position) const {
  if (const auto at = symboldrawing::DragPoint(*GetContext(), position)) {
    symboldrawing::DrawDragOutline(dc, *GetContext(), symboldrawing::Offset(GetExtents(), *at));
  }
}

void Ornament::LButtonDblClk() {
  if (IObjectEditors* editors = GetContext()->GetObjectEditors()) {
    editors->EditOrnament(std::static_pointer_cast<Ornament>(shared_from_this()));
  }
}

void Ornament::EditObject(int /*command*/) { LButtonDblClk(); }

void Ornament::Start() { pendingMove.Start(LockSong(kLockSongFailed), *GetContext()); }

// The song is locked again here, as it may have gone since the drag began; MoveTo then drops the
// move. The type name makes the undo entry read "Move Ornament".
void Ornament::Finish(const CursorPos& position) {
  pendingMove.MoveTo(*this, LockSong(kLockSongFailed), position, GetTypeName());
}

std::shared_ptr<Ornament> MakeOrnament(IQVContext* context, std::weak_ptr<ISong> song,
                                       INotifier* notifier, IUndoManager* undoManager,
                                       const std::shared_ptr<Track>& track,
                                       const std::shared_ptr<Stave>& stave, Tick tick, int pitch,
                                       std::int32_t charCode) {
  // The object must be owned by a shared_ptr, because CreateDisplayObjects and LButtonDblClk call
  // shared_from_this.
  return std::make_shared<Ornament>(context, std::move(song), notifier, undoManager, track, stave,
                                    tick, pitch, charCode, 0, Links{},
                                    static_cast<int>(ObjectType::Ornament));
}

}  // namespace qv
