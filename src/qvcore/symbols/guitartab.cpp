/*
 * Keeps a named chord diagram at a tick, pitch and stave, and works out the boxes for its grid and
 * its title. Only the chord's name is stored; FindDefinition looks it up in the context's list
 * each time, so a changed list shows at the next measurement. CreateDisplayObjects turns one tab
 * into two display objects that share the same point and differ in box and kind. Property changes
 * go through SetValue, and drags are handed whole to pendingMove.
 */
#include "qvcore/symbols/guitartab.h"

#include <string_view>

#include "common/log.h"
#include "platform/gdi/gdiconstants.h"
#include "qvcore/display/displayobjectfactory.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/foundation/fontutils.h"
#include "qvcore/foundation/guitartabdefinition.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/foundation/stringutils.h"
#include "qvcore/model/ipagemeasure.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/stavegeometry.h"
#include "qvcore/services/iobjecteditors.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/symboldrawing.h"
#include "qvcore/symbols/textmetrics.h"

namespace qv {

namespace {

// Measured in place of a title when no definition matches, so the title box still has the width of
// some text.
constexpr std::string_view kMissingTitle = "abc";

}  // namespace

// Delegates to the full constructor with an empty track and stave and with tick and pitch 0.
GuitarTab::GuitarTab(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                     IUndoManager* undoManager, std::string name, int objectType)
    : GuitarTab(context, std::move(song), notifier, undoManager, {}, {}, 0, 0, std::move(name),
                true, true, objectType) {}

GuitarTab::GuitarTab(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
                     IUndoManager* undoManager, std::weak_ptr<Track> track,
                     std::weak_ptr<Stave> stave, Tick tick, int pitch, std::string name,
                     bool showName, bool showMatrix, int objectType)
    : MusicObjectImpl(context, std::move(song), notifier, undoManager, std::move(track),
                      std::move(stave), tick, pitch, objectType, ObjectAttributes{}, 0, 0, 0, 0, 0,
                      Links{}, false),
      tabName(std::move(name)),
      showName(showName),
      showMatrix(showMatrix) {}

int GuitarTab::GetObjectClass() const { return static_cast<int>(ObjectClass::GuitarTab); }
std::string GuitarTab::GetClassName() const { return "GuitarTab"; }
std::string GuitarTab::GetTypeName() const { return "Guitar Tab"; }
int GuitarTab::GetPitchReference() const { return pitchreference::kDisplayPosition; }
void GuitarTab::BuildUndoObject() { RecordUndoSnapshot(Clone()); }
int GuitarTab::GetDrawOrder() const { return 80; }
std::shared_ptr<IUndoable> GuitarTab::Clone() const { return std::make_shared<GuitarTab>(*this); }

std::map<std::string, std::string> GuitarTab::GetProperties() const {
  auto properties = MusicObjectImpl::GetProperties();
  properties.emplace("tabName", tabName);
  properties.emplace("showName", FlagText(showName));
  properties.emplace("showMatrix", FlagText(showMatrix));
  return properties;
}

// Unlike the setters, this first needs the song to be alive; without it the tab keeps its present
// values.
void GuitarTab::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  if (!LockSong(kUnableToLockSong)) return;
  if (auto other = std::dynamic_pointer_cast<GuitarTab>(snapshot)) CopyFrom(*other);
}

// The cast comes first and throws for another class, so a wrong source leaves this tab wholly
// unchanged. The base part is copied last, after the tab's own fields.
void GuitarTab::CopyFrom(const IPersistable& source) {
  const auto& other = dynamic_cast<const GuitarTab&>(source);
  tabName = other.tabName;
  showName = other.showName;
  showMatrix = other.showMatrix;
  MusicObjectImpl::CopyFrom(source);
}

void GuitarTab::SetTabName(const std::string& name) { SetValue(tabName, name); }
void GuitarTab::SetShowName(bool show) { SetValue(showName, show); }
void GuitarTab::SetShowMatrix(bool show) { SetValue(showMatrix, show); }

std::shared_ptr<GuitarTabDefinition> GuitarTab::FindDefinition() const {
  return FindGuitarTabDefinition(GetContext()->GetGuitarTabDefinitions(), tabName);
}

// Integer division cuts towards zero, and right and bottom are built from left and top, so the
// size stays exact. A gap of 5 gives left -7, top -6, right 8 and bottom 19: still 15 by 25.
geom::Rect<int> GuitarTab::GetExtents() const {
  const int gap = GetContext()->GetLineGap();
  const int left = (-3 * gap) / 2;
  const int top = (-5 * gap) / 4;
  return {left, top, left + 3 * gap, top + 5 * gap};
}

LogFont GuitarTab::TitleFont(const IQVContext& context) {
  // A copy, so the height and character set changed below do not reach the context's own font.
  LogFont font = context.GetGuitarTabFont();
  font.height = FontUtils::GetFontHeightFunction()(font.height);
  if (font.charSet == gdi::SYMBOL_CHARSET) font.charSet = gdi::DEFAULT_CHARSET;
  return font;
}

// Centres the box on xAdjust. The right edge takes width - width / 2 rather than width / 2, so an
// odd width loses no unit: text of 41 by 12 with a gap of 8 and no adjustment gives width 57, left
// -28, right 29, top -20 and bottom 8.
geom::Rect<int> GuitarTab::NameExtentsOf(geom::Size<int> text, int xAdjust, int lineGap) {
  const int width = text.width + 2 * lineGap;
  return {xAdjust - width / 2, -(text.height + lineGap), xAdjust + width - width / 2, lineGap};
}

// Measures in TitleFont, the font meant for drawing too, so that box and letters agree. The x
// adjustment shifts the title's box only; GetExtents and GetX do not use it.
geom::Rect<int> GuitarTab::GetNameExtents() const {
  const auto definition = FindDefinition();
  const std::string title = definition ? definition->GetTitle() : std::string(kMissingTitle);
  const TextMeasure text = TextMetrics::Measure(TitleFont(*GetContext()), title);
  return NameExtentsOf({text.width, text.height}, GetXAdjust(), GetContext()->GetLineGap());
}

Expected<int> GuitarTab::GetX() const {
  return symboldrawing::XOfTick(*GetContext(), GetTick(), RuleMarkType::AnyLast);
}

Expected<int> GuitarTab::GetY(graphics::OutputDeviceType device) const {
  // Whole half-gaps a step (an odd gap rounds each step down), unlike PitchRise.
  const auto middle = symboldrawing::MiddleLineY(*GetContext(), device, GetTick(), GetStave());
  if (!middle) return std::unexpected(middle.error());
  // With a gap of 9 a step is 4 units, so pitch 37 lies 8 above the middle line, not 9. Pitches
  // below 35 make the product negative and move the tab down.
  return *middle - (GetContext()->GetLineGap() / 2) * (GetPitch() - stavegeometry::kMiddlePitch);
}

// Both objects are made whatever showName and showMatrix say; the flags are not read here. The
// boxes are relative to the tab, so each is shifted by the point before use.
std::vector<std::shared_ptr<IDisplayable>> GuitarTab::CreateDisplayObjects(
    graphics::OutputDeviceType device) {
  const auto x = GetX();
  const auto y = GetY(device);
  if (!symboldrawing::PositionIsValid(x, y)) return {};
  const geom::Point<int> at{*x, *y};
  const auto ruler = GetContext()->GetPageMeasure().GetRulerFromTick(GetTick());
  return {MakeDisplayObject(at, symboldrawing::Offset(GetExtents(), at), shared_from_this(),
                            DisplayObjectType::GuitarTab, ruler, kNoTick),
          MakeDisplayObject(at, symboldrawing::Offset(GetNameExtents(), at), shared_from_this(),
                            DisplayObjectType::GuitarTabName, ruler, kNoTick)};
}

// Does nothing when the context has no editors. The editor works on this very object, shared
// rather than copied.
void GuitarTab::LButtonDblClk() {
  if (IObjectEditors* editors = GetContext()->GetObjectEditors()) {
    editors->EditGuitarTab(std::static_pointer_cast<GuitarTab>(shared_from_this()));
  }
}

void GuitarTab::EditObject(int /*command*/) { LButtonDblClk(); }

void GuitarTab::Start() { pendingMove.Start(LockSong(kLockSongFailed), *GetContext()); }

// Tick, pitch and stave are all changed inside MoveTo, which gets the tab itself. The name passed
// is the wording for the move and differs from GetTypeName.
void GuitarTab::Finish(const CursorPos& position) {
  pendingMove.MoveTo(*this, LockSong(kLockSongFailed), position, "Guitar Chord");
}

}  // namespace qv
