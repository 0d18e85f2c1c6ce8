/*
 * Draws the parts of a stave by building a fresh painter environment for each call and running
 * StavePainter on it. Both surfaces end in the renderer overload of Draw, the device context by
 * way of a temporary canvas. What is painted is the renderer's current display object, whose ruler
 * also decides which staves count as neighbours. The song is locked for the length of the drawing.
 */
#include "qvcore/display/displaystave.h"

#include <algorithm>
#include <any>
#include <utility>

#include "drawing/windowscanvas.h"
#include "qvcore/display/font.h"
#include "qvcore/display/stavepainter.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/songsettings.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/stavelistutils.h"
#include "qvcore/model/timesigutils.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/records/ipagewindow.h"
#include "qvcore/records/iqvcontext.h"
#include "qvcore/records/irenderer.h"

namespace qv {
namespace {

// The height is negated because a Windows font height below zero gives the character height: -12
// becomes size 12. An empty face name falls back to "Serif".
graphics::FontSpec TextFont(const IQVContext& context) {
  const LogFont font = PageDescriptionOf(TitleFontOf(context.GetFont(), context.GetDefaultFont()));
  graphics::FontSpec spec;
  spec.size = -static_cast<float>(font.height);
  spec.faceName = std::string(font.FaceName());
  if (spec.faceName.empty()) spec.faceName = "Serif";
  return spec;
}

// The stave `step` places from this one among the staves of the system, which are a run of
// the song's staves: found where the stave stands, not by listing the system's staves.
std::shared_ptr<Stave> Neighbour(const std::shared_ptr<Ruler>& ruler, const ISong& song,
                                 const Stave& stave, int step) {
  if (!ruler) return nullptr;
  const auto& staves = song.GetStaves();
  const auto here = bl::StaveListUtils::Find(staves, &stave);
  if (here == staves.end() || !ruler->ContainsStave(*here)) return nullptr;
  const auto index = (here - staves.begin()) + step;
  // Steps off either end of the song's list give no neighbour: index 0 with step -1 gives -1, and
  // index 3 of 4 with step 1 gives 4.
  if (index < 0 || index >= static_cast<std::ptrdiff_t>(staves.size())) return nullptr;
  const auto& neighbour = staves[static_cast<std::size_t>(index)];
  // The next stave in the song may lie outside this system, so it is tested as well.
  return ruler->ContainsStave(neighbour) ? neighbour : nullptr;
}

// The callbacks hold the song by reference, so the environment must not outlive the caller's lock
// on it. The ruler is captured as a shared pointer and stays alive with them.
StavePainter::Environment EnvironmentFor(IQVContext& context, const ISong& song,
                                         const std::shared_ptr<Ruler>& ruler) {
  StavePainter::Environment environment;
  const auto& display = context.GetDisplaySettings();
  const auto& settings = song.GetSettings();
  environment.lineGap = context.GetLineGap();
  environment.staveLineThickness = display.staveLineThickness;
  environment.barLineThickness = display.barLineThickness;
  const ControlFlags& flags = context.GetControlFlags();
  environment.verticalLineFix = flags.verticalLineFix;
  environment.musicFontName = flags.musicFontName;
  environment.musicFontName2 = flags.musicFontName2;
  environment.textFont = TextFont(context);
  environment.shortTitleLength = context.GetShortStaveTitleLength();
  environment.showLeftBarLine = settings.showLeftBarLine;
  environment.showRightBarLine = settings.showRightBarLine;
  environment.startBarNumber = settings.startBarNumber;
  const Tick crotchet = song.GetCrotchetDuration();
  // Read once here and copied into the callback, so each bar lookup of one drawing starts from the
  // same default meter.
  const auto meter = bl::TimeSigUtils::DefaultMeter(&context);
  environment.barForTick = [&song, crotchet, meter](Tick tick) {
    return bl::TimeSigUtils::BarForTick(song.GetGlobalsList(), tick, crotchet, meter.numerator,
                                        meter.denominator);
  };
  // Without a system both ends are kNoTick, so the painter must be ready for that pair.
  environment.rulerTicks = [](const Ruler* system) {
    return system ? std::pair<Tick, Tick>{system->GetStartTick(), system->GetEndTick()}
                  : std::pair<Tick, Tick>{kNoTick, kNoTick};
  };
  environment.nextStaveInRuler = [ruler, &song](const Stave& stave) {
    return Neighbour(ruler, song, stave, 1);
  };
  environment.previousStaveInRuler = [ruler, &song](const Stave& stave) {
    return Neighbour(ruler, song, stave, -1);
  };
  return environment;
}

}  // namespace

DisplayStave::DisplayStave(const geom::Point<int>& position, const geom::Rect<int>& rect,
                           const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
                           const std::shared_ptr<Ruler>& ruler, Tick tick)
    : DisplayObject(position, rect, object, kind, ruler, tick),
      stave_(dynamic_cast<const Stave*>(object.get())) {}

void DisplayStave::DrawObject(gdi::DeviceContext& dc) {
  if (HasNoOrVisibleObject()) Draw(dc, GetPosition(), kNoTick);
}

void DisplayStave::DrawObject(graphics::IRenderer& renderer) {
  if (!HasNoOrVisibleObject()) return;
  AsCurrentObject(renderer, [&] { Draw(renderer, GetPosition(), kNoTick); });
}

void DisplayStave::Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) {
  if (stave_ == nullptr) return;
  // The canvas is given this display object because the renderer overload takes what it paints
  // from the current object, not from this.
  graphics::win::WindowsCanvas canvas(dc, Self());
  Draw(canvas, at, tick);
}

// Position and tick are ignored; the painter receives the current display object instead.
void DisplayStave::Draw(graphics::IRenderer& renderer, const geom::Point<int>&, const Tick&) const {
  if (stave_ == nullptr) return;
  // The pointer form of any_cast returns null on a mismatch instead of throwing. It matches the
  // exact type only, so a shared pointer to a derived display class would not be found and nothing
  // would be drawn.
  const auto* current = std::any_cast<std::shared_ptr<IDisplayable>>(&renderer.GetCurrentObject());
  if (current == nullptr || !*current) return;
  const auto song = LockSongOrLog(stave_->GetSongLink());
  if (!song) return;
  const IDisplayable& display = **current;
  // The painter is a temporary that ends with this statement, while the song's lock is still held.
  StavePainter(*stave_, EnvironmentFor(*stave_->GetContext(), *song, display.GetRuler()))
      .Draw(renderer, display);
}

void DisplayStave::Drag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
                        DisplayObjectType kind) {
  // Without a stave model the base class handles the drag.
  if (stave_ == nullptr) {
    DisplayObject::Drag(dc, flag, position, kind);
    return;
  }
  if (!position.location.isValid || kind != DisplayObjectType::Stave) return;
  if (IPageWindow* window = stave_->GetContext()->GetPageWindow()) {
    window->DrawHorizontalGuide(dc, position.pt.y);
  }
}

}  // namespace qv
