#pragma once
// The shapes of the region pieces, through the renderer (a device context is drawn through
// the canvas over it, so both surfaces give the same pixels). Each takes the piece as the
// region's layout made it; the insets of one line gap at each end are the shapes' own.

#include "qvcore/events/regionimpl.h"
#include "qvcore/services/irenderer.h"

namespace qv::regionshapes {

enum class Hairpin { Opening, Closing };  // crescendo, decrescendo
enum class Side { Above, Below };         // of the stave position the line is drawn

struct Drops {
  bool left = false;   // on a first piece
  bool right = false;  // on a last piece
};

// A whole hairpin between the piece's insets, whatever its width; the opening is the gap
// setting × 5 page units.
void DrawHairpin(graphics::IRenderer& renderer, const RegionImpl& region, const RegionPiece& piece,
                 Hairpin shape, int gapSetting);
// The octave sign on a first piece, then a dashed line (above for octave up) ending in a hook
// towards the stave on every piece wide enough.
void DrawOctaveLine(graphics::IRenderer& renderer, const RegionImpl& region,
                    const RegionPiece& piece, Side side);
// The pedal sign on a first piece, then a line (below for pedal down) with a hook at its end.
void DrawPedalLine(graphics::IRenderer& renderer, const RegionImpl& region,
                   const RegionPiece& piece, Side side);
// The number (1 to 4) on a first piece, the top line and the drops asked for.
void DrawBracket(graphics::IRenderer& renderer, const RegionImpl& region, const RegionPiece& piece,
                 int number, Drops drops);
// The number of bars on a first piece, the bar and its end strokes; on a printer only when the
// region's stave is the one printable stave of the song.
void DrawMultiBarRest(graphics::IRenderer& renderer, const RegionImpl& region,
                      const RegionPiece& piece, int number);

}  // namespace qv::regionshapes
