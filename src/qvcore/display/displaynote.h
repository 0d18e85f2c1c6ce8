#pragma once
// One engraved part of a note (head, accidental, dot, stem, flag, articulation or ledger
// lines), drawn from the position and rectangle the note gave it. Both surfaces draw the same
// list of glyphs and lines. A grace note's glyphs and stem are drawn at half the line gap,
// passed to the drawing explicitly; ledger lines always keep the full gap.

#include <vector>

#include "qvcore/display/displayobject.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv {

class Note;

class DisplayNote final : public DisplayObject {
 public:
  // A straight line of the drawing; ledger lines are black, stems take the track colour.
  struct Line {
    geom::Point<int> from;
    geom::Point<int> to;
    int width = 1;
    bool black = false;
    bool operator==(const Line&) const = default;
  };
  // What one part draws.
  struct Strokes {
    symboldrawing::PlacedSymbols symbols;
    std::vector<Line> lines;
    int lineGap = 0;  // the glyphs' line gap
  };

  DisplayNote(const geom::Point<int>& position, const geom::Rect<int>& rect,
              const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
              const std::shared_ptr<Ruler>& ruler, Tick tick);

  void DrawObject(gdi::DeviceContext& dc) override;
  void DrawObject(graphics::IRenderer& renderer) override;
  // The note's preview at the drag's snapped point: head, stem and flag, dots, accidental and
  // articulation, no ledger lines.
  void Drag(gdi::DeviceContext& dc, bool flag, const CursorPos& position,
            DisplayObjectType kind) override;
  void Draw(gdi::DeviceContext& dc, geom::Point<int> at, Tick tick) override;
  void Draw(graphics::IRenderer& renderer, const geom::Point<int>& at,
            const Tick& tick) const override;

  // The glyphs and lines of this part; nothing when the model is not a note or its song is gone.
  [[nodiscard]] Strokes PartStrokes() const;

  // The stem and flag of a note at a head centre, in the given direction's drawing: the note's
  // own orientation, or its drawn one (the beam's) when `drawnDirection` is set.
  [[nodiscard]] static Strokes StemAndTail(const Note& note, geom::Point<int> head,
                                           bool drawnDirection);
  // The same at the given line gap and head width (half size for grace chords).
  [[nodiscard]] static Strokes StemAndTail(const Note& note, geom::Point<int> head,
                                           bool drawnDirection, int lineGap, int headWidth);
  static void DrawStemAndTail(gdi::DeviceContext& dc, const Note& note, geom::Point<int> head,
                              bool drawnDirection);
  static void DrawStemAndTail(graphics::IRenderer& renderer, const Note& note,
                              geom::Point<int> head, bool drawnDirection);
  // Both surfaces' drawing of strokes, in the note's track colour (black without a track).
  static void DrawStrokes(gdi::DeviceContext& dc, const Note& note, const Strokes& strokes);
  static void DrawStrokes(graphics::IRenderer& renderer, const Note& note, const Strokes& strokes);

 private:
  Note* note_;
};

}  // namespace qv
