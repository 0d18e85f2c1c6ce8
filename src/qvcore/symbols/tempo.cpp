/*
 * Keeps a playback speed as whole crotchets per minute, optionally with the exact microseconds per
 * crotchet, and places its mark on the page. Speed queries prefer the exact value, while the mark,
 * its extents and the property list use the whole number. Both back ends draw the same list of
 * placed glyphs, whose spacing the extents repeat. A drag goes from Start through the feedback
 * outline to Finish.
 */
#include "qvcore/symbols/tempo.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "qvcore/foundation/cursorpos.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/ipagemeasure.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songlock.h"
#include "qvcore/records/iobjecteditors.h"
#include "qvcore/records/iqvcontext.h"
#include "qvcore/symbols/timesig.h"

namespace qv {

namespace {
constexpr double kMicrosPerMinute = 60'000'000.0;
}  // namespace

Tempo::Tempo(IQVContext* context, std::weak_ptr<ISong> song, INotifier* notifier,
             IUndoManager* undoManager, Tick tick, std::int32_t tempo)
    : MusicObjectImpl(context, std::move(song), notifier, undoManager, {}, {}, tick, -1,
                      static_cast<int>(ObjectType::Tempo), ObjectAttributes{}, 0, 0, 0, 0, 0,
                      Links{}, false),
      tempo(tempo) {}

std::shared_ptr<Tempo> Tempo::FromMicrosPerCrotchet(IQVContext* context, std::weak_ptr<ISong> song,
                                                    INotifier* notifier, IUndoManager* undoManager,
                                                    Tick tick, std::int32_t micros) {
  // `micros` must not be 0, as it divides here. The result is held at 1 or more because 0 would
  // read as no tempo chosen: 500000 gives 120, while 150000000 gives 0.4, which rounds to 0 and is
  // raised to 1.
  const auto whole =
      static_cast<std::int32_t>(std::max(std::lround(kMicrosPerMinute / micros), 1L));
  auto made = std::make_shared<Tempo>(context, std::move(song), notifier, undoManager, tick, whole);
  made->micros = micros;
  return made;
}

double Tempo::GetCrotchetsPerMinute() const {
  return micros > 0 ? kMicrosPerMinute / micros : tempo;
}

std::int32_t Tempo::GetMicrosPerCrotchet() const {
  if (micros > 0) return micros;
  // Integer division drops the fraction: 130 crotchets per minute give 461538, not 461538.46. The
  // test keeps an unchosen tempo of 0 from dividing.
  return tempo > 0 ? static_cast<std::int32_t>(kMicrosPerMinute) / tempo : 0;
}

int Tempo::GetListType() const { return static_cast<int>(ListType::Globals); }
int Tempo::GetObjectClass() const { return static_cast<int>(ObjectClass::Tempo); }
std::string Tempo::GetClassName() const { return "Tempo"; }
std::string Tempo::GetTypeName() const { return "Tempo"; }
void Tempo::BuildUndoObject() { RecordUndoSnapshot(Clone()); }
int Tempo::GetDrawOrder() const { return 120; }
bool Tempo::HoldsForEveryStave() const { return true; }
std::shared_ptr<IUndoable> Tempo::Clone() const { return std::make_shared<Tempo>(*this); }

std::map<std::string, std::string> Tempo::GetProperties() const {
  auto properties = MusicObjectImpl::GetProperties();
  properties.emplace("tempo", fmt::format("{}", tempo));
  return properties;
}

void Tempo::RestoreUndoData(std::shared_ptr<IUndoable> snapshot) {
  // A snapshot of another type, or none, leaves the tempo as it is.
  if (auto other = std::dynamic_pointer_cast<Tempo>(snapshot)) CopyFrom(*other);
}

void Tempo::CopyFrom(const IPersistable& source) {
  MusicObjectImpl::CopyFrom(source);
  // The source must be a Tempo, since the cast to a reference throws std::bad_cast otherwise.
  const auto& other = dynamic_cast<const Tempo&>(source);
  tempo = other.tempo;
  micros = other.micros;
}

void Tempo::SetTempo(std::int32_t value) {
  // The same whole number still counts as a change while exact microseconds are held: with 434783
  // microseconds the tempo shows 138, and setting 138 clears them, so that the speed becomes
  // exactly 138.
  if (IsLockedByTrack() || (value == tempo && micros == 0)) return;
  // The snapshot copies the present fields, so it has to be taken before either of them changes.
  BuildUndoObject();
  tempo = value;
  micros = 0;
  AnnounceChanged();
}

geom::Rect<int> Tempo::GetExtents() const {
  const int gap = GetContext()->GetLineGap();
  // An unchosen tempo counts no digits, in step with GetSymbols, which then places the note alone.
  // With a gap of 8 the number would start at 10, so the right edge stays at the minimum of 16.
  const int digits = tempo > 0 ? static_cast<int>(fmt::formatted_size("{}", tempo)) : 0;
  const int numberEnd = NumberStart(gap) + digits * TimeSig::DigitAdvance(gap);
  return {-2 * gap, -2 * gap, std::max(2 * gap, numberEnd), 2 * gap};
}

bool Tempo::IsShown(int midiEventsFilter, graphics::OutputDeviceType device) {
  // The comparison is strict because 127 still selects a single controller; 128 is the first value
  // that shows the mark.
  return midiEventsFilter > kAllMidiEvents && device == graphics::OutputDeviceType::Display;
}

// The quarter gap is rounded down: a gap of 8 gives 10, a gap of 6 gives 7.
int Tempo::NumberStart(int lineGap) { return lineGap + lineGap / 4; }

symboldrawing::PlacedSymbols Tempo::GetSymbols(geom::Point<int> position) const {
  const int gap = GetContext()->GetLineGap();
  symboldrawing::PlacedSymbols symbols{{kTempoSymbol, {position.x - gap, position.y}}};
  if (tempo <= 0) return symbols;
  // The number follows the note and its sign, in the digits of the time signatures.
  int x = position.x + NumberStart(gap);
  for (const char digit : fmt::format("{}", tempo)) {
    // The digit's character code serves as its symbol id, so 120 places the ids 49, 50 and 48 from
    // left to right.
    symbols.push_back(
        {static_cast<SymbolIndex>(static_cast<unsigned char>(digit)), {x, position.y}});
    x += TimeSig::DigitAdvance(gap);
  }
  return symbols;
}

void Tempo::DrawSymbols(graphics::IRenderer& renderer, geom::Point<int> position) const {
  if (!LockSong(kLockSongFailed)) return;
  symboldrawing::DrawSymbols(renderer, GetSymbols(position),
                             symboldrawing::MusicFonts(*GetContext(), GetContext()->GetLineGap()),
                             symboldrawing::SymbolPen(GetTrack(), renderer.GetOutputDeviceType()));
}

void Tempo::DrawSymbols(gdi::DeviceContext& dc, geom::Point<int> position) const {
  if (!LockSong(kLockSongFailed)) return;
  // No font or colour is chosen here, so the device context must hold them already, unlike in the
  // renderer overload.
  symboldrawing::DrawSymbols(dc, *GetContext(), GetSymbols(position));
}

Expected<int> Tempo::GetX() const {
  return symboldrawing::XOfTick(*GetContext(), GetTick(), RuleMarkType::AnyLast);
}

Expected<int> Tempo::GetY(graphics::OutputDeviceType /*device*/) const {
  const IPageMeasure& page = GetContext()->GetPageMeasure();
  const auto ruler = page.GetRulerFromTick(GetTick());
  // CreateDisplayObjects passes this error on to SingleDisplayObject, which then makes no object.
  if (!ruler) return std::unexpected(Error::Make("expected ruler, but got nullptr"));
  return page.MeasureOf(*ruler).GetTop() + GetContext()->GetLineGap();
}

std::vector<std::shared_ptr<IDisplayable>> Tempo::CreateDisplayObjects(
    graphics::OutputDeviceType device) {
  // Testing the filter and device first spares a hidden mark the layout lookups below.
  if (!IsShown(symboldrawing::MidiEventsFilter(*GetContext()), device)) return {};
  return symboldrawing::SingleDisplayObject(
      GetX(), GetY(device), GetExtents(), shared_from_this(), DisplayObjectType::Tempo,
      GetContext()->GetPageMeasure().GetRulerFromTick(GetTick()));
}

void Tempo::DragFeedback(gdi::DeviceContext& dc, const CursorPos& position) const {
  if (!position.location.isValid) return;
  const IPageMeasure& page = GetContext()->GetPageMeasure();
  const auto ruler = page.GetRulerFromTick(position.location.tick);
  if (!ruler) return;
  const int gap = GetContext()->GetLineGap();
  const int x = position.pt.x;
  const int top = page.MeasureOf(*ruler).GetTop();
  // The outline follows the pointer sideways but stays at the top of the system under it. With a
  // gap of 8, x 200 and top 100 it spans 192 to 208 and 100 to 116, so its middle lies one gap
  // below the top, where GetY puts the mark.
  symboldrawing::DrawDragOutline(dc, *GetContext(), {x - gap, top, x + gap, top + 2 * gap});
}

void Tempo::LButtonDblClk() {
  // Without object editors the double click does nothing. The editor's result is dropped, so no
  // change is announced from here.
  if (IObjectEditors* editors = GetContext()->GetObjectEditors()) {
    (void)editors->EditObject(shared_from_this());
  }
}

void Tempo::EditObject(int /*command*/) { LButtonDblClk(); }

void Tempo::Start() { pendingMove.Start(LockSong(kLockSongFailed), *GetContext()); }

void Tempo::Finish(const CursorPos& position) {
  // The song is locked anew at the drop rather than taken over from Start.
  pendingMove.MoveTo(*this, LockSong(kLockSongFailed), position, GetTypeName());
}

}  // namespace qv
