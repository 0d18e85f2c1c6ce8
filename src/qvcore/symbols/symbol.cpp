/*
 * Places, measures, draws and moves a piece of text whose look comes from a named definition.
 * FindDefinition resolves the name afresh on each call, and a missing definition leads to empty
 * extents and no drawing. Measuring and both Draw forms share FontHeight and the same offset
 * rules, so the box used for display objects fits the text that is painted; a change to one must
 * be made in the others. A drag runs from Start through Drag to Finish, which settles tick, pitch
 * and stave before announcing the change.
 */
#include "qvcore/symbols/symbol.h"

#include <cmath>
#include <string_view>

#include "common/log.h"
#include "drawing/basedevicecontext.h"
#include "drawing/gdiobjectmakers.h"
#include "drawing/gdiwrappers.h"
#include "platform/gdi/gdiconstants.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/stringutils.h"
#include "qvcore/foundation/symboldefinition.h"
#include "qvcore/model/ipagemeasure.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songlock.h"
#include "qvcore/notes/keysigutils.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/services/iobjecteditors.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/symboldrawing.h"
#include "qvcore/symbols/textmetrics.h"

namespace qv {

namespace {

// The font of a definition at height h: any weight, the default character set.
LogFont TextFontOf(const SymbolDefinition& definition, int height) {
  // Used for measuring and for GDI drawing alike, which keeps the extents true to the painted
  // text. The height is passed on positive, which GDI reads as the cell height, not the character
  // height.
  LogFont font;
  font.height = height;
  font.charSet = gdi::DEFAULT_CHARSET;
  font.quality = gdi::PROOF_QUALITY;
  font.pitchAndFamily = gdi::VARIABLE_PITCH;
  font.SetFaceName(definition.GetFont());
  return font;
}

}  // namespace

Symbol::Symbol(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
               IUndoManager* undoManager, std::string name, int objectType)
    : Symbol(context, std::move(song), notifier, undoManager, {}, {}, 0, 0, std::move(name),
             objectType, 0) {}

Symbol::Symbol(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
               IUndoManager* undoManager, std::weak_ptr<Track> track, std::weak_ptr<Stave> stave,
               Tick tick, int pitch, std::string name, int objectType, int xAdjust)
    : MusicObjectImpl(context, std::move(song), notifier, undoManager, std::move(track),
                      std::move(stave), tick, pitch, objectType, ObjectAttributes{}, 0, 0, 0, 0,
                      xAdjust, Links{}, false),
      symbolName(std::move(name)) {}

int Symbol::GetObjectClass() const { return static_cast<int>(ObjectClass::Symbol); }
std::string Symbol::GetClassName() const { return "Symbol"; }
std::string Symbol::GetTypeName() const { return "Symbol"; }
// Finish hands this to PitchUtils, so the pitch it gets back is a display position and not a
// sounding pitch.
int Symbol::GetPitchReference() const { return pitchreference::kDisplayPosition; }
void Symbol::BuildUndoObject() { RecordUndoSnapshot(Clone()); }
int Symbol::GetDrawOrder() const { return 85; }
std::vector<int> Symbol::GetSnapRuleMarkTypes() const { return {1, 10, 16, 15}; }
bool Symbol::IsAttachable() const { return true; }
std::shared_ptr<IUndoable> Symbol::Clone() const { return std::make_shared<Symbol>(*this); }

std::map<std::string, std::string> Symbol::GetProperties() const {
  auto properties = MusicObjectImpl::GetProperties();
  properties.emplace("symbolName", symbolName);
  return properties;
}

// Without the song nothing is restored. A null snapshot or one of another type copies nothing, yet
// the object is still marked restored.
void Symbol::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  if (!LockSong(kUnableToLockSong)) return;
  if (auto other = std::dynamic_pointer_cast<Symbol>(snapshot)) CopyFrom(*other);
  MarkRestored();
}

// The source must be a Symbol: the reference cast throws std::bad_cast otherwise, which is why
// RestoreUndoData tests the type first. The pending move is not copied, so a restore leaves it as
// it stands.
void Symbol::CopyFrom(const IPersistable& source) {
  MusicObjectImpl::CopyFrom(source);
  symbolName = dynamic_cast<const Symbol&>(source).symbolName;
}

std::shared_ptr<SymbolDefinition> Symbol::FindDefinition() const {
  auto found = SymbolDefinition::FindByName(GetContext()->GetSymbolDefinitions(), symbolName);
  if (!found) QV_LOG_ERROR("unable to find symbol named {}.", symbolName);
  return found;
}

// A 12 point definition at a line gap of 10 gives 12 x 10 x 127 / 540 = 28.2, so 28. The double
// constant keeps the division from truncating before the rounding.
int Symbol::FontHeight(int pointSize, int lineGap) {
  return static_cast<int>(std::lround(pointSize * lineGap * 127.0 / 540.0));
}

geom::Point<int> Symbol::TextPoint(geom::Point<int> offset, int xAdjust, int lineGap) {
  return {xAdjust + lineGap + offset.x, lineGap + offset.y};
}

// The right edge adds two gaps so that the text's centre lies at TextPoint's x. For a 30 x 20 text
// with gap 10, no offset and no adjustment, the box is left -15, top -10, right 35, bottom 30; the
// text is centred on x 10 and spans -5 to 25, a gap inside either edge.
geom::Rect<int> Symbol::ExtentsOfText(geom::Size<int> text, geom::Point<int> offset, int xAdjust,
                                      int lineGap) {
  const int left = xAdjust + offset.x - text.width / 2;
  const int top = lineGap + offset.y - text.height;
  return {left, top, left + text.width + 2 * lineGap, top + text.height + 2 * lineGap};
}

// The rectangle is relative to the symbol's position and already holds the x adjustment. All zeros
// means no definition, a result CreateDisplayObjects relies on.
geom::Rect<int> Symbol::GetExtents() const {
  const auto definition = FindDefinition();
  if (!definition) return {};
  const int gap = GetContext()->GetLineGap();
  const TextMeasure text =
      TextMetrics::Measure(TextFontOf(*definition, FontHeight(definition->GetPointSize(), gap)),
                           StringUtils::WideToUtf8(definition->GetSymbol()));
  return ExtentsOfText({text.width, text.height}, definition->GetOffset(), GetXAdjust(), gap);
}

// Leaves out the x adjustment, since TextPoint and ExtentsOfText add it; adding it here too would
// shift the symbol twice.
Expected<int> Symbol::GetX() const {
  return symboldrawing::XOfTick(*GetContext(), GetTick(), RuleMarkType::AnyLast);
}

Expected<int> Symbol::GetY(graphics::OutputDeviceType device) const {
  return symboldrawing::YOfDisplayPitch(*GetContext(), device, GetTick(), GetStave(), GetPitch());
}

std::vector<std::shared_ptr<IDisplayable>> Symbol::CreateDisplayObjects(
    graphics::OutputDeviceType device) {
  const auto extents = GetExtents();
  // Detects the missing definition. Empty text still passes, because ExtentsOfText adds two line
  // gaps to both width and height.
  if (extents.right == extents.left && extents.bottom == extents.top) return {};
  return symboldrawing::SingleDisplayObject(
      GetX(), GetY(device), extents, shared_from_this(), DisplayObjectType::Symbol,
      GetContext()->GetPageMeasure().GetRulerFromTick(GetTick()));
}

void Symbol::Draw(gdi::DeviceContext& dc, geom::Point<int> at, const std::shared_ptr<IDisplayable>&,
                  Tick) const {
  if (!LockSong(kLockSongFailed)) return;
  const auto definition = FindDefinition();
  if (!definition) return;
  const int gap = GetContext()->GetLineGap();
  // Declared before the scoped context so that it is destroyed after it. GDI does not allow a font
  // to be deleted while it is still selected into a context, so keep this order.
  const graphics::win::GdiObject font =
      graphics::win::MakeFont(TextFontOf(*definition, FontHeight(definition->GetPointSize(), gap)));
  graphics::win::BaseDeviceContext scoped(&dc);
  scoped.SelectFont(font.handle);
  // Makes the point given to TextOut the middle of the baseline, which is what TextPoint computes.
  // With GDI's default top-left alignment the text would fall right of and below its box.
  scoped.SetTextAlign(gdi::TA_BASELINE | gdi::TA_CENTER, graphics::win::GetOutputDeviceType(dc));
  const auto point = TextPoint(definition->GetOffset(), GetXAdjust(), gap);
  graphics::win::TextOut(dc, {at.x + point.x, at.y + point.y},
                         StringUtils::WideToUtf8(definition->GetSymbol()));
  // Clears any extra spacing for break characters, which would otherwise stay on the context and
  // stretch later text.
  dc.SetTextJustification(0, 0);
}

void Symbol::Draw(graphics::IRenderer& renderer, const geom::Point<int>& at, Tick) const {
  if (!LockSong(kLockSongFailed)) return;
  const auto definition = FindDefinition();
  if (!definition) return;
  const int gap = GetContext()->GetLineGap();
  const auto colour = symboldrawing::SymbolPen(GetTrack(), renderer.GetOutputDeviceType()).colour;
  // The size is the negated LogFont height, the same conversion as symboldrawing::TextFontSpec, so
  // both Draw forms ask for the same text height.
  const graphics::FontSpec font{definition->GetFont(),
                                -static_cast<float>(FontHeight(definition->GetPointSize(), gap))};
  const auto point = TextPoint(definition->GetOffset(), GetXAdjust(), gap);
  renderer.DrawText(StringUtils::WideToUtf8(definition->GetSymbol()),
                    {at.x + point.x, at.y + point.y}, font, colour,
                    graphics::TextAlign::BaselineCentre);
}

void Symbol::Drag(gdi::DeviceContext& dc, bool, const CursorPos& position,
                  DisplayObjectType) const {
  // No point comes back when the pointer is over no valid stave position, and then no outline is
  // drawn.
  if (const auto at = symboldrawing::DragPoint(*GetContext(), position)) {
    symboldrawing::DrawDragOutline(dc, *GetContext(), symboldrawing::Offset(GetExtents(), *at));
  }
}

void Symbol::LButtonDblClk() {
  if (IObjectEditors* editors = GetContext()->GetObjectEditors()) {
    editors->EditSymbol(std::static_pointer_cast<Symbol>(shared_from_this()));
  }
}

void Symbol::EditObject(int /*command*/) { LButtonDblClk(); }

void Symbol::Start() {
  if (!LockSong(kLockSongFailed) || symboldrawing::IsPlaying(*GetContext())) return;
  pendingMove.Begin();
}

void Symbol::Finish(const CursorPos& position) {
  const auto song = LockSong(kLockSongFailed);
  // An empty result ends the drop before any field changes. The song is passed in unchecked and
  // dereferenced below, so this code relies on Accept refusing a null song.
  const auto dropStave =
      pendingMove.Accept(song, symboldrawing::IsPlaying(*GetContext()), position, GetTypeName());
  if (!dropStave) return;
  const Tick tick = position.location.tick;
  SetTick(tick);
  // The clef in force at the new tick is needed to turn the pointer's y into a pitch, so it is
  // looked up with the drop's tick and stave.
  const auto clef = bl::KeySigUtils::ClefForTick(song->GetKeySigList(), tick, dropStave.get());
  if (!clef) {
    QV_LOG_ERROR("{}", clef.error());
    return;
  }
  // The stave stored is the one returned here, not dropStave, and it belongs with the returned
  // pitch; set the two together.
  const auto [stave, pitch] = PitchUtils::GetStaveAndPitchFromYForType(
      GetContext()->GetPageMeasure(), graphics::OutputDeviceType::Display, dropStave, position.pt.y,
      tick, GetPitchReference(), (*clef)->GetClefType());
  if (!stave) return;
  SetPitch(pitch);
  SetStave(stave);
  // Comes after tick, pitch and stave are set, so listeners see the finished move.
  AnnounceChanged();
}

}  // namespace qv
