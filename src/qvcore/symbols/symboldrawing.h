#pragma once
// What the score symbols (key and time signatures, clefs, tempo marks, ornaments) share in
// drawing: glyphs placed as (symbol, point) lists that either back end writes, the music
// fonts and pen of the renderer, the drag outline on the window's feedback overlay, and the
// single display object that most of them make.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qvcore/foundation/error.h"
#include "qvcore/foundation/fontutils.h"
#include "qvcore/foundation/geometry.h"
#include "qvcore/foundation/logfont.h"
#include "qvcore/foundation/types.h"
#include "qvcore/model/rulemarktype.h"
#include "qvcore/records/idisplayable.h"
#include "qvcore/records/idisplaylist.h"
#include "qvcore/records/irenderer.h"

namespace qv::gdi {
class DeviceContext;
}  // namespace qv::gdi

namespace qv {

struct CursorPos;
class IQVContext;
class IRulerMeasure;
class MusicObjectImpl;
class Ruler;
class Stave;
class Track;

namespace symboldrawing {

inline constexpr float kMusicFontScale = 5.29F;  // music font size in line gaps
inline constexpr std::uint32_t kOpaqueBlack = 0xff000000;

struct PlacedSymbol {
  SymbolIndex symbol = 0;
  geom::Point<int> at;
  bool operator==(const PlacedSymbol&) const = default;
};
using PlacedSymbols = std::vector<PlacedSymbol>;

struct MusicFontPair {
  graphics::FontSpec primary;
  graphics::FontSpec secondary;
};

// The primary and secondary music fonts of the control flags at 5.29 line gaps.
[[nodiscard]] MusicFontPair MusicFonts(const IQVContext& context, int lineGap);
// The renderer's font of a text font whose height is already in page units: bold from the
// bold weight up.
[[nodiscard]] graphics::FontSpec TextFontSpec(const LogFont& font);
// The track's colour for the device, opaque black without a track; width 1, solid.
[[nodiscard]] graphics::Pen SymbolPen(const std::shared_ptr<Track>& track,
                                      graphics::OutputDeviceType device);

// The extent of the symbol's glyph in the music fonts, measured on an image device context
// whose logical units are the page units of the fonts.
[[nodiscard]] geom::Size<int> MeasureSymbol(SymbolIndex symbol, const MusicFontPair& fonts);

// Each symbol through the renderer's DrawSymbol.
void DrawSymbols(graphics::IRenderer& renderer, const PlacedSymbols& symbols,
                 const MusicFontPair& fonts, const graphics::Pen& pen);
// Each symbol through the page window's symbol drawing, in the context's current font and
// colour; nothing without a page window.
void DrawSymbols(gdi::DeviceContext& dc, IQVContext& context, const PlacedSymbols& symbols);

// The dotted outline of the rectangle in the highlight colour, toggled on the window's
// feedback overlay (drawing it again erases it).
void DrawDragOutline(gdi::DeviceContext& dc, const IQVContext& context, geom::Rect<int> rect);

// "Display.CancelKeySignatures": key signatures draw the naturals of the previous key.
[[nodiscard]] bool CancelsKeySignatures(IQVContext& context);
// "Display.MidiEvents" (-1 none, 0..127 one controller, above 127 all events).
[[nodiscard]] int MidiEventsFilter(IQVContext& context);
// Marks the display list for rebuilding and invalidates the page window without erasing:
// after a change that moves bar lines or note heights.
void RebuildPage(IQVContext& context);
// True while the player is playing: placing and moving score symbols then changes nothing.
[[nodiscard]] bool IsPlaying(const IQVContext& context);

// Positions on the page, from the context's layout.
// The x of the tick's mark of the kind (AnyLast: interpolated), snapped.
[[nodiscard]] Expected<int> XOfTick(IQVContext& context, Tick tick, RuleMarkType type);
// The y of the stave's middle line in the system holding the tick.
[[nodiscard]] Expected<int> MiddleLineY(IQVContext& context, graphics::OutputDeviceType device,
                                        Tick tick, const std::shared_ptr<const Stave>& stave);
// The middle line of the stave in the ruler: its top, the stave's offset and space above.
[[nodiscard]] int MiddleLineInRuler(const IRulerMeasure& ruler, const Stave& stave, int lineGap);
// How far above the stave's middle line a display pitch stands: half a line gap a step,
// rounded half away from zero.
[[nodiscard]] int PitchRise(int pitch, int lineGap);
// The y of a display pitch on the stave at the tick: its middle line raised by PitchRise.
[[nodiscard]] Expected<int> YOfDisplayPitch(IQVContext& context, graphics::OutputDeviceType device,
                                            Tick tick, const std::shared_ptr<Stave>& stave,
                                            int pitch);
// The stave position under a drag, as the drop would take it; empty off the staves.
[[nodiscard]] std::optional<geom::Point<int>> DragPoint(IQVContext& context,
                                                        const CursorPos& position);

[[nodiscard]] geom::Rect<int> Offset(geom::Rect<int> rect, geom::Point<int> by);

// Whether both have values; else the warning "x is not valid " and/or "y is not valid".
[[nodiscard]] bool PositionIsValid(const Expected<int>& x, const Expected<int>& y);
// One display object at (x, y) with the extents moved there; none when the position is not
// valid.
[[nodiscard]] DisplayObjects SingleDisplayObject(const Expected<int>& x, const Expected<int>& y,
                                                 geom::Rect<int> extents,
                                                 std::shared_ptr<MusicObjectImpl> model,
                                                 DisplayObjectType kind,
                                                 std::shared_ptr<Ruler> ruler);

}  // namespace symboldrawing
}  // namespace qv
