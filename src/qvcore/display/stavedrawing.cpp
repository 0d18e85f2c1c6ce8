// A stave's drawing on the page: the stave painter with the settings of the context, the song
// and the system of the display object being drawn.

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
#include "qvcore/services/idisplayable.h"
#include "qvcore/services/ipagewindow.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/services/irenderer.h"

namespace qv {
namespace {

// Builds the font of bar numbers and titles from the context's font and default font. The sign of
// the converted height is flipped, so a height of -60 gives a size of 60, and a font without a
// face name falls back to Serif.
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
  // A stave that is not in the song, or not in this system, has no neighbour here.
  if (here == staves.end() || !ruler->ContainsStave(*here)) return nullptr;
  // The index is signed, so a step of -1 from the first stave gives -1 and fails the range test
  // instead of wrapping round to a huge value.
  const auto index = (here - staves.begin()) + step;
  if (index < 0 || index >= static_cast<std::ptrdiff_t>(staves.size())) return nullptr;
  const auto& neighbour = staves[static_cast<std::size_t>(index)];
  // The adjacent stave of the song can lie outside this system; the answer is then null, and no
  // stave further on is tried.
  return ruler->ContainsStave(neighbour) ? neighbour : nullptr;
}

// Gathers what the painter needs as plain values and callbacks. The callbacks share ownership of
// the ruler but hold the song by reference, so the environment must not outlive the song.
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
  // Crotchet length and default meter are read once and copied into the callback, while the
  // globals list is fetched from the song at each call.
  const Tick crotchet = song.GetCrotchetDuration();
  const auto meter = bl::TimeSigUtils::DefaultMeter(&context);
  environment.barForTick = [&song, crotchet, meter](Tick tick) {
    return bl::TimeSigUtils::BarForTick(song.GetGlobalsList(), tick, crotchet, meter.numerator,
                                        meter.denominator);
  };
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

void Stave::Draw(gdi::DeviceContext& dc, geom::Point<int>,
                 const std::shared_ptr<IDisplayable>& display, Tick) const {
  // The other overload takes no display object and asks its renderer for the current one, so the
  // display is handed to the canvas here.
  graphics::win::WindowsCanvas canvas(dc, display);
  Draw(canvas, {}, kNoTick);
}

void Stave::Draw(graphics::IRenderer& renderer, const geom::Point<int>&, Tick) const {
  // The pointer form of any_cast gives null instead of throwing when the renderer holds another
  // type. A shared pointer that is itself empty also ends the drawing.
  const auto* current = std::any_cast<std::shared_ptr<IDisplayable>>(&renderer.GetCurrentObject());
  if (current == nullptr || !*current) return;
  // Kept in a local until the painter is done, because the environment's callbacks refer to the
  // song.
  const auto song = LockSong(kLockSongFailed);
  if (!song) return;
  const IDisplayable& display = **current;
  StavePainter(*this, EnvironmentFor(*GetContext(), *song, display.GetRuler()))
      .Draw(renderer, display);
}

void Stave::Drag(gdi::DeviceContext& dc, bool, const CursorPos& position,
                 DisplayObjectType kind) const {
  IPageWindow* window = GetContext()->GetPageWindow();
  // Only dragging the stave itself shows a guide; its other display kinds, such as titles and bar
  // lines, show none.
  if (window != nullptr && kind == DisplayObjectType::Stave) {
    window->DrawHorizontalGuide(dc, position.pt.y);
  }
}

}  // namespace qv
