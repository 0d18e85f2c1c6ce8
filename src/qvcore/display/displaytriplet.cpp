/*
 * Draws a tuplet's bracket and its number, using the chord and curve values that DisplayTie
 * provides. Both Draw methods follow the same steps: DrawnChord decides whether there is anything
 * to draw, the settings choose a square or curved bracket, and the digit goes into the gap around
 * the anchor. Sizes scale with the line gap, so the two methods must keep the same offsets to give
 * the same picture.
 */
#include "qvcore/display/displaytriplet.h"

#include <algorithm>

#include "drawing/basedevicecontext.h"
#include "drawing/gdiprimitives.h"
#include "drawing/gdiwrappers.h"
#include "drawing/pagedrawing.h"
#include "drawing/rendererprimitives.h"
#include "platform/gdi/gdiconstants.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/triplet.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/services/colour.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/services/irenderer.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv {

DisplayTriplet::DisplayTriplet(const geom::Point<int>& position, const geom::Rect<int>& rect,
                               const std::shared_ptr<MusicObjectImpl>& object,
                               DisplayObjectType kind, const std::shared_ptr<Ruler>& ruler,
                               Tick tick)
    : DisplayTie(position, rect, object, kind, ruler, tick) {}

int DisplayTriplet::ShownDigit(int number) { return std::clamp(number, 1, 9); }

SymbolIndex DisplayTriplet::Digit() const {
  const auto* triplet = dynamic_cast<const Triplet*>(GetObject().get());
  // The symbol index is the first digit's index plus the digit: 5 gives 215, 12 is held to 9 and
  // gives 219. An object that is not a Triplet shows 3.
  return kFirstDigit + ShownDigit(triplet ? triplet->GetNumberToShow() : 3);
}

// Visibility is tested here as well as in DrawObject, because Draw can be called directly.
std::optional<geom::Rect<int>> DisplayTriplet::DrawnChord(graphics::OutputDeviceType device) const {
  const auto kind = GetDisplayType();
  if (kind != DisplayObjectType::Triplet && kind != DisplayObjectType::TripletExtra) return {};
  const auto object = GetObject();
  if (!object || !object->IsVisible()) return {};
  return Chord(device);
}

void DisplayTriplet::Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick) {
  const auto device = graphics::win::GetOutputDeviceType(dc);
  const auto chord = DrawnChord(device);
  if (!chord) return;
  const auto view = View(device);
  // DrawnChord returned a chord, so the object was present and is used without a test.
  IQVContext& context = *GetObject()->GetContext();
  const int lg = context.GetLineGap();
  const auto colour =
      graphics::Colour(view->track ? view->track->GetColour(device) : symboldrawing::kOpaqueBlack)
          .ToColorRef();
  const records::DisplaySettings& settings = context.GetDisplaySettings();
  if (settings.useSquareTriplets != 0) {
    // The square bracket gets only the left edge of the gap, and a line at least 1 thick. Integer
    // division applies: with a line gap of 25 and an anchor x of 400, the edge is 400 - 50 / 3 =
    // 384.
    graphics::win::DrawTupletBracket(dc, colour, *chord, at.x - 2 * lg / 3, view->height,
                                     std::max(settings.squareTripletLineThickness, 1));
  } else {
    // The curved bracket gets both edges of the gap, 384 and 416 for the same numbers.
    graphics::win::DrawCurvedTupletBracket(dc, colour, *chord, at.x - 2 * lg / 3, at.x + 2 * lg / 3,
                                           view->height, view->thickness, CurveSteps(), lg,
                                           kTupletSpan);
  }
  const ControlFlags& flags = context.GetControlFlags();
  MusicFonts fonts;
  graphics::win::BuildMusicFonts(fonts, flags.musicFontName, flags.musicFontName2, lg, 100);
  graphics::win::BaseDeviceContext wrapped(&dc);
  // Font, colour and alignment are state of the device context, so they are set before the symbol
  // is drawn.
  wrapped.SelectFont(fonts.Primary());
  wrapped.SetTextColor(colour);
  wrapped.SetTextAlign(gdi::TA_BASELINE, device);
  // With baseline alignment the y given is the digit's baseline: a line gap of 25 puts it 16 units
  // past the anchor's y and the x 12 units to its left.
  graphics::win::DrawSymbol(dc, Digit(), {at.x - lg / 2, at.y + 2 * lg / 3}, fonts);
}

void DisplayTriplet::Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
                          const Tick&) const {
  const auto device = renderer.GetOutputDeviceType();
  const auto chord = DrawnChord(device);
  if (!chord) return;
  const auto view = View(device);
  IQVContext& context = *GetObject()->GetContext();
  const int lg = context.GetLineGap();
  const graphics::Colour colour(view->track ? view->track->GetColour(device)
                                            : symboldrawing::kOpaqueBlack);
  const records::DisplaySettings& settings = context.GetDisplaySettings();
  if (settings.useSquareTriplets != 0) {
    graphics::DrawTupletBracket(renderer, colour, *chord, at.x - 2 * lg / 3, view->height,
                                std::max(settings.squareTripletLineThickness, 1));
  } else {
    graphics::DrawCurvedTupletBracket(renderer, colour, *chord, at.x - 2 * lg / 3,
                                      at.x + 2 * lg / 3, view->height, view->thickness,
                                      CurveSteps(), lg, kTupletSpan);
  }
  // Here font and pen travel with the call instead of being selected beforehand; the offsets match
  // those of the device context version.
  symboldrawing::DrawSymbols(renderer, {{Digit(), {at.x - lg / 2, at.y + 2 * lg / 3}}},
                             symboldrawing::MusicFonts(context, lg),
                             symboldrawing::SymbolPen(view->track, device));
}

}  // namespace qv
