#pragma once
// Draws the six display kinds of a stave through a renderer: the five stave lines, bar lines,
// bar numbers, the bracket or brace that joins it to the stave above, and its full and short
// titles. Everything it needs of the page, the systems and the settings comes in its
// environment, so the drawing reads the model and changes nothing.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "qvcore/foundation/types.h"
#include "qvcore/services/idisplayable.h"
#include "qvcore/services/irenderer.h"
#include "qvcore/services/rendererfont.h"

namespace qv {

class Ruler;
class Stave;

class StavePainter {
 public:
  struct Environment {
    int lineGap = 0;  // page units
    // Line thicknesses in tenths of a millimetre ("Display.StaveLineThickness" and
    // "Display.BarLineThickness").
    double staveLineThickness = 1.0;
    double barLineThickness = 2.0;
    bool verticalLineFix = true;
    // The text font of bar numbers and titles, its size already the negative converted height.
    graphics::FontSpec textFont;
    std::optional<int> shortTitleLength;
    std::string musicFontName;
    std::string musicFontName2;
    bool showLeftBarLine = true;
    bool showRightBarLine = true;
    int startBarNumber = 1;
    // The bar index of a tick under the song's time signatures.
    std::function<Bar(Tick)> barForTick;
    // The start and end tick of a system.
    std::function<std::pair<Tick, Tick>(const Ruler*)> rulerTicks;
    // The next and previous stave of the current system shown on the output device.
    std::function<std::shared_ptr<Stave>(const Stave&)> nextStaveInRuler;
    std::function<std::shared_ptr<Stave>(const Stave&)> previousStaveInRuler;
  };

  StavePainter(const Stave& stave, Environment environment);

  // Dispatches on the display kind; kinds that are not the stave's draw nothing.
  void Draw(graphics::IRenderer& renderer, const IDisplayable& display) const;

  void DrawStave(graphics::IRenderer& renderer, const IDisplayable& display) const;
  void DrawBarLine(graphics::IRenderer& renderer, const IDisplayable& display) const;
  void DrawBarNumber(graphics::IRenderer& renderer, const IDisplayable& display) const;
  void DrawBrace(graphics::IRenderer& renderer, const IDisplayable& display) const;
  void DrawTitle(graphics::IRenderer& renderer, const IDisplayable& display) const;
  void DrawShortTitle(graphics::IRenderer& renderer, const IDisplayable& display) const;

 private:
  [[nodiscard]] bool ShowsBarLine(const IDisplayable& display) const;
  [[nodiscard]] graphics::FontSpec MusicFont(std::string faceName, float size) const;
  void DrawSquareBracket(graphics::IRenderer& renderer, const IDisplayable& display) const;
  void DrawCurlyBrace(graphics::IRenderer& renderer, const IDisplayable& display) const;
  void DrawTitleText(graphics::IRenderer& renderer, const IDisplayable& display,
                     const std::string& text) const;

  const Stave& stave;
  Environment environment;
};

}  // namespace qv
