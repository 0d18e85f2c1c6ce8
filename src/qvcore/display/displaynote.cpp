/*
 * Works out the parts of a note as strokes, glyphs and lines with their positions, and then puts
 * them on a device. Each display object stands for one part, and PartStrokes computes just that
 * part from its position and rectangle. StemAndTail computes a stem with its flag around any head
 * position, and Drag composes a whole note at the pointer. All of them end in one of two
 * DrawStrokes overloads, one for a device context and one for a renderer, so both outputs share
 * the same geometry.
 */
#include "qvcore/display/displaynote.h"

#include <algorithm>
#include <array>
#include <utility>

#include "common/log.h"
#include "drawing/basedevicecontext.h"
#include "drawing/gdiwrappers.h"
#include "drawing/pagedrawing.h"
#include "drawing/windowscanvas.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/gdihandle.h"
#include "qvcore/display/notegaps.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/note.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/services/irenderer.h"

namespace qv {
namespace {

using Kind = DisplayObjectType;
using Point = geom::Point<int>;

constexpr SymbolIndex kMarcato = 69;
constexpr SymbolIndex kStaccato = 72;
constexpr SymbolIndex kVeryStaccato = 73;
constexpr SymbolIndex kStrong = 74;
constexpr SymbolIndex kFirm = 75;
constexpr SymbolIndex kBreveHead = 96;
constexpr SymbolIndex kSemibreveHead = 97;
constexpr SymbolIndex kMinimHead = 98;
constexpr SymbolIndex kCrotchetHead = 99;
constexpr SymbolIndex kDrumHead = 100;
constexpr SymbolIndex kHeadDot = 101;
constexpr SymbolIndex kSharp = 109;
constexpr SymbolIndex kFlat = 110;
constexpr SymbolIndex kNatural = 111;
constexpr SymbolIndex kDoubleSharp = 112;

struct Flag {
  SymbolIndex up;
  SymbolIndex down;
};
// HemiDemiSemiQuaver to Quaver; longer values have no flag.
constexpr std::array<Flag, 4> kFlags{{{106, 79}, {105, 78}, {104, 77}, {103, 76}}};

// Staccato to Tenuto.
constexpr std::array<SymbolIndex, 5> kArticulations{kStaccato, kVeryStaccato, kStrong, kMarcato,
                                                    kFirm};

// Multiplies by five: a thickness of 3 gives a width of 15.
int LineWidth(int thickness) { return static_cast<int>(thickness * 50.0 / 10.0); }
// A setting of 0 counts as 1, so LineWidth yields 5 and not 0.
int Thickness(int setting) { return setting == 0 ? 1 : setting; }

SymbolIndex FlagOf(NoteType type, bool up) {
  const int index = static_cast<int>(type);
  // Relies on the numeric order of NoteType: 0 to 3 index the table and 4 to 7 have no flag, given
  // back as symbol 0. Any other number gets the flag of index 0.
  if (index >= 4 && index <= 7) return 0;
  const Flag flag = index >= 0 && index < 4 ? kFlags[static_cast<std::size_t>(index)] : kFlags[0];
  return up ? flag.up : flag.down;
}

SymbolIndex ArticulationOf(Articulation accent) {
  // The table follows the enum's order from Staccato, so both must change together. An accent
  // outside these five gives 0, which stands for no glyph.
  const int index = static_cast<int>(accent) - static_cast<int>(Articulation::Staccato);
  return index >= 0 && index < static_cast<int>(kArticulations.size())
             ? kArticulations[static_cast<std::size_t>(index)]
             : 0;
}

bool UsesDoubleSharpSymbol(const IQVContext& context) {
  return context.GetControlFlags().useDoubleSharpSymbol;
}

// Gives a single glyph even for double accidentals: a double flat comes back as a flat, and a
// double sharp as a sharp when the special symbol is off. Drag places the glyph a second time in
// those cases.
SymbolIndex AccidentalOf(AccidentalCode code, bool doubleSharpSymbol) {
  switch (code) {  // a short fixed mapping of codes to glyphs
    case accidental::kFlat:
    case accidental::kDoubleFlat:
      return kFlat;
    case accidental::kSharp:
      return kSharp;
    case accidental::kNatural:
      return kNatural;
    case accidental::kDoubleSharp:
      return doubleSharpSymbol ? kDoubleSharp : kSharp;
    default:
      return 0;
  }
}

SymbolIndex HeadOf(const Note& note, NoteType type) {
  const ControlFlags& flags = note.GetContext()->GetControlFlags();
  // Tested before the value, so a drum head looks the same for every note length. The symbols come
  // from the control flags, while Drag uses the fixed ones above.
  if (note.GetHeadType() == HeadType::Drum) return flags.drumHead;
  if (type == NoteType::Minim) return flags.minimHead;
  if (type == NoteType::Semibreve) return flags.semiBreveHead;
  if (type == NoteType::Breve) return flags.breveHead;
  return flags.crotchetHead;
}

NoteGaps GapsOf(const Note& note) { return NoteGapsFor(*note.GetContext(), note.IsGraceNote()); }

NoteType ValueOf(const Note& note) {
  return note.GetNoteTypeFromDuration(note.GetDuration(), note.AllowsDoubleDots()).noteType;
}

graphics::Pen PenOf(const Note& note, graphics::OutputDeviceType device, bool black, int width) {
  graphics::Pen pen = symboldrawing::SymbolPen(black ? nullptr : note.GetTrack(), device);
  pen.width = static_cast<float>(width);
  return pen;
}

}  // namespace

// The cast gives null for an object that is no Note, and for no object at all. The drawing methods
// check for that and then draw nothing.
DisplayNote::DisplayNote(const geom::Point<int>& position, const geom::Rect<int>& rect,
                         const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
                         const std::shared_ptr<Ruler>& ruler, Tick tick)
    : DisplayObject(position, rect, object, kind, ruler, tick),
      note_(dynamic_cast<Note*>(object.get())) {}

DisplayNote::Strokes DisplayNote::PartStrokes() const {
  if (note_ == nullptr) return {};
  if (!LockSongOrLog(note_->GetSongLink())) return {};
  const Note& note = *note_;
  IQVContext& context = *note.GetContext();
  const auto [lg, hw] = GapsOf(note);
  const Point pos = GetPosition();
  const geom::Rect<int> rect = GetRect();
  Strokes strokes;
  strokes.lineGap = lg;
  // Drops symbol 0, so the cases below can pass on a lookup that found no glyph.
  auto glyph = [&](SymbolIndex symbol, Point at) {
    if (symbol != 0) strokes.symbols.push_back({symbol, at});
  };
  switch (GetDisplayType()) {  // one drawing per part kind
    case Kind::Note: {
      const NoteType type = ValueOf(note);
      // The glyph starts half a head width left of the anchor and half a gap below it; the longer
      // values start further left still. With hw 26, lg 20 and the anchor at x 100, a crotchet
      // starts at 87, a semibreve at 82 and a breve at 77.
      Point origin{pos.x - hw / 2, pos.y + lg / 2};
      if (note.GetHeadType() != HeadType::Drum && type == NoteType::Semibreve) origin.x -= lg / 4;
      if (note.GetHeadType() != HeadType::Drum && type == NoteType::Breve) origin.x -= lg / 2;
      glyph(HeadOf(note, type), origin);
      break;
    }
    case Kind::NoteAccident:
      if (note.GetShowAccidental()) {
        glyph(AccidentalOf(note.GetAccidental(), UsesDoubleSharpSymbol(context)),
              {pos.x - lg / 2, pos.y + lg / 2});
      }
      break;
    case Kind::NoteDot:
      glyph(kHeadDot, pos);
      break;
    case Kind::NoteAccent:
      glyph(ArticulationOf(note.GetAccent()), pos);
      break;
    case Kind::NoteTail:
      glyph(
          FlagOf(ValueOf(note), static_cast<Orientation>(note.GetOrientation()) == Orientation::Up),
          pos);
      break;
    case Kind::NoteStem: {
      int width = LineWidth(Thickness(context.GetDisplaySettings().stemLineThickness));
      // Integer halving: a width of 15 becomes 7 for a grace note.
      if (note.IsGraceNote()) width /= 2;
      // The rectangle may be stored with its top and bottom swapped, so the ends are sorted before
      // the line is inset by its own width at both.
      const int top = std::min(rect.top, rect.bottom);
      const int bottom = std::max(rect.top, rect.bottom);
      strokes.lines.push_back({{pos.x, top + width}, {pos.x, bottom - width}, width});
      // A grace note played ahead of its tick gets a slash through the middle of its stem,
      // reaching half the rectangle's width to each side. In a rectangle from 100 to 120 it runs
      // from x 120 to 100, and the stem direction decides which way it slants.
      if (note.IsGraceNote() && note.GetPlayTickOffset() < 0) {
        const int cx = (rect.left + rect.right) / 2;
        const int cy = (top + bottom) / 2;
        const int h = (rect.right - rect.left) / 2;
        const bool down = static_cast<Orientation>(note.GetOrientation()) == Orientation::Down;
        strokes.lines.push_back(down ? Line{{cx + h, cy + h}, {cx - h, cy - h}, width}
                                     : Line{{cx + h, cy - h}, {cx - h, cy + h}, width});
      }
      break;
    }
    case Kind::NoteLedgerLines: {
      // Ledger lines keep the full line gap even for a grace note, because they continue the
      // stave.
      const int full = context.GetLineGap();
      const int width = LineWidth(Thickness(context.GetDisplaySettings().ledgerLineThickness));
      // A gap of zero would never advance the loop below.
      if (full <= 0) break;
      // An anchor on the rectangle's top edge means that the lines run down from it, otherwise
      // they run up. With the anchor and top at 100, bottom at 150 and a gap of 20, lines come at
      // 120 and 140.
      const bool below = pos.y == rect.top;
      for (int y = below ? pos.y + full : pos.y - full; below ? y <= rect.bottom : y >= rect.top;
           y += below ? full : -full) {
        // The last value marks the line as black, so it does not take the colour of the track.
        strokes.lines.push_back({{rect.left + 5, y}, {rect.right - 5, y}, width, true});
      }
      break;
    }
    default:
      break;
  }
  return strokes;
}

// Measures with the context's full line gap and head width, also for a grace note. A caller that
// needs other sizes passes them to the overload below.
DisplayNote::Strokes DisplayNote::StemAndTail(const Note& note, geom::Point<int> head,
                                              bool drawnDirection) {
  const IQVContext& context = *note.GetContext();
  return StemAndTail(note, head, drawnDirection, context.GetLineGap(), context.GetHeadWidth());
}

DisplayNote::Strokes DisplayNote::StemAndTail(const Note& note, geom::Point<int> head,
                                              bool drawnDirection, int lg, int hw) {
  Strokes strokes;
  strokes.lineGap = lg;
  const NoteType type = ValueOf(note);
  // Whole values have neither stem nor flag, so only the line gap is filled in.
  if (IsWhole(type)) return strokes;
  // Both sizes scale with the head. A head width of 100 gives a pen of 6 and an inset s of 3; a
  // width of 16 gives a pen of 0, which is why the line below uses at least 1.
  const int penWidth = static_cast<int>(hw * 0.16 / 2.6);
  const int s = static_cast<int>(hw * 0.08 / 2.6);
  const auto direction =
      static_cast<Orientation>(drawnDirection ? note.GetDrawnOrientation() : note.GetOrientation());
  const bool up = direction == Orientation::Up;
  // The stem starts a little off the head's centre: with a gap of 20 by 2 for a normal head and by
  // 10 for others. The sign turns for an upward stem and turns again for a flipped head.
  int offset = note.GetHeadType() == HeadType::Normal ? lg / 10 : lg / 2;
  if (up) offset = -offset;
  if (note.IsHeadFlipped()) offset = -offset;
  // Upward stems stand at the right edge of the head, others at the left, each moved inwards by s:
  // with the head at x 500 and a width of 100, at 547 or 453.
  const int x = up ? head.x + hw / 2 - s : head.x - hw / 2 + s;
  const int endY = head.y - notedrawing::StemLength(type, direction, lg);
  const SymbolIndex flag = FlagOf(type, up);
  if (flag != 0) strokes.symbols.push_back({flag, {head.x - hw / 2, head.y + lg / 2}});
  strokes.lines.push_back({{x, head.y + offset}, {x, endY}, std::max(penWidth, 1)});
  return strokes;
}

void DisplayNote::DrawStemAndTail(gdi::DeviceContext& dc, const Note& note, geom::Point<int> head,
                                  bool drawnDirection) {
  DrawStrokes(dc, note, StemAndTail(note, head, drawnDirection));
}

void DisplayNote::DrawStemAndTail(graphics::IRenderer& renderer, const Note& note,
                                  geom::Point<int> head, bool drawnDirection) {
  DrawStrokes(renderer, note, StemAndTail(note, head, drawnDirection));
}

void DisplayNote::DrawStrokes(graphics::IRenderer& renderer, const Note& note,
                              const Strokes& strokes) {
  const auto device = renderer.GetOutputDeviceType();
  // The line gap sets the font size, so without a positive one the glyphs are left out; the lines
  // are drawn all the same.
  if (!strokes.symbols.empty() && strokes.lineGap > 0) {
    symboldrawing::DrawSymbols(renderer, strokes.symbols,
                               symboldrawing::MusicFonts(*note.GetContext(), strokes.lineGap),
                               PenOf(note, device, false, 1));
  }
  for (const Line& line : strokes.lines) {
    renderer.DrawLine(line.from, line.to, PenOf(note, device, line.black, line.width));
  }
}

void DisplayNote::DrawStrokes(gdi::DeviceContext& dc, const Note& note, const Strokes& strokes) {
  const IQVContext& context = *note.GetContext();
  graphics::win::BaseDeviceContext wrapped(&dc);
  if (!strokes.symbols.empty() && strokes.lineGap > 0) {
    const ControlFlags& flags = context.GetControlFlags();
    MusicFonts fonts;
    graphics::win::BuildMusicFonts(fonts, flags.musicFontName, flags.musicFontName2,
                                   strokes.lineGap, 100);
    wrapped.SelectFont(fonts.Primary());
    for (const auto& placed : strokes.symbols) {
      graphics::win::DrawSymbol(dc, placed.symbol, placed.at, fonts);
    }
  }
  const auto device = graphics::win::GetOutputDeviceType(dc);
  for (const Line& line : strokes.lines) {
    // Black lines, and notes without a track, use opaque black instead of a track colour.
    const auto track = line.black ? nullptr : note.GetTrack();
    const graphics::Colour colour(track ? track->GetColour(device) : symboldrawing::kOpaqueBlack);
    // Each line has its own width and colour, so the pen is made anew for each.
    wrapped.SelectPen(gdi::CreatePen(gdi::PS_SOLID, line.width, colour.ToColorRef()));
    dc.MoveTo(line.from);
    dc.LineTo(line.to);
  }
}

void DisplayNote::DrawObject(gdi::DeviceContext& dc) {
  if (!HasVisibleObject()) return;
  WithTrackColour(dc, [&] {
    // The control flag chooses between a canvas over the context and plain context calls. An
    // object that is no note takes the canvas way too, where Draw does nothing.
    if (!note_ || note_->GetContext()->GetControlFlags().useNewGraphics) {
      graphics::win::WindowsCanvas canvas(dc, Self());
      Draw(canvas, GetPosition(), kNoTick);
    } else {
      Draw(dc, GetPosition(), kNoTick);
    }
  });
}

void DisplayNote::DrawObject(graphics::IRenderer& renderer) {
  if (!HasVisibleObject()) return;
  AsCurrentObject(renderer, [&] { Draw(renderer, GetPosition(), kNoTick); });
}

// The point and tick passed in are ignored: PartStrokes reads the stored position, so another
// point does not move the part.
void DisplayNote::Draw(gdi::DeviceContext& dc, geom::Point<int>, Tick) {
  if (note_ != nullptr) DrawStrokes(dc, *note_, PartStrokes());
}

void DisplayNote::Draw(graphics::IRenderer& renderer, const geom::Point<int>&, const Tick&) const {
  if (note_ != nullptr) DrawStrokes(renderer, *note_, PartStrokes());
}

// Draws the complete note at the pointer, with head, stem, dots, accidental and accent, whichever
// part was grabbed. It uses full-size gaps for grace notes too.
void DisplayNote::Drag(gdi::DeviceContext& dc, bool, const CursorPos& position, DisplayObjectType) {
  if (note_ == nullptr || !position.location.isValid) return;
  if (!LockSongOrLog(note_->GetSongLink())) return;
  const Note& note = *note_;
  const IQVContext& context = *note.GetContext();
  const int lg = context.GetLineGap();
  const int hw = context.GetHeadWidth();
  const Point point = position.pt;
  Point p{point.x - hw / 2, point.y + lg / 2};
  const DottedNoteType value =
      note.GetNoteTypeFromDuration(note.GetDuration(), note.AllowsDoubleDots());
  const bool drum = note.GetHeadType() != HeadType::Normal;
  Strokes strokes;
  strokes.lineGap = lg;
  auto glyph = [&](SymbolIndex symbol, Point at) { strokes.symbols.push_back({symbol, at}); };
  int dotShift = 0;
  if (value.noteType == NoteType::Semibreve) {
    // Longer heads start further left, and dotShift takes back part of that for the dots. With lg
    // 20 and the pointer at x 500, a semibreve starts at 485 with its first dot at 495, a breve at
    // 480 with its dot at 500. Drum heads keep the common origin.
    if (!drum) p.x = point.x - 3 * lg / 4, dotShift = lg / 2;
    glyph(drum ? kDrumHead : kSemibreveHead, p);
  } else if (value.noteType == NoteType::Breve) {
    if (!drum) p.x = point.x - lg, dotShift = lg;
    glyph(drum ? kDrumHead : kBreveHead, p);
  } else {
    glyph(drum ? kDrumHead : value.noteType == NoteType::Minim ? kMinimHead : kCrotchetHead, p);
    // Starts from the pointer itself and not from p, since StemAndTail takes the head's anchor and
    // works out the glyph origin on its own.
    const Strokes stem = StemAndTail(note, point, false);
    strokes.symbols.insert(strokes.symbols.end(), stem.symbols.begin(), stem.symbols.end());
    strokes.lines = stem.lines;
  }
  if (value.dots > 0) glyph(kHeadDot, {p.x + dotShift, p.y});
  // The second dot stands two thirds of a gap further right, 13 units with a gap of 20.
  if (value.dots > 1) glyph(kHeadDot, {p.x + dotShift + 2 * lg / 3, p.y});
  const AccidentalCode accidental = note.GetAccidental();
  const bool doubleSharpSymbol = UsesDoubleSharpSymbol(context);
  const SymbolIndex accidentalGlyph = AccidentalOf(accidental, doubleSharpSymbol);
  // Drawn whether or not the note shows its accidental on the page, as GetShowAccidental is not
  // asked here.
  if (accidentalGlyph != 0) glyph(accidentalGlyph, {p.x - lg, p.y});
  // These two codes have only a single-accidental glyph, so a second copy goes one more gap to the
  // left. With the double sharp symbol in use, one glyph is enough.
  if (accidental == accidental::kDoubleFlat ||
      (accidental == accidental::kDoubleSharp && !doubleSharpSymbol)) {
    glyph(accidentalGlyph, {p.x - 2 * lg, p.y});
  }
  const Articulation accent = note.GetAccent();
  const bool up = static_cast<Orientation>(note.GetOrientation()) == Orientation::Up;
  if (accent == Articulation::Staccato || accent == Articulation::Tenuto ||
      accent == Articulation::Marcato) {
    glyph(ArticulationOf(accent), {p.x, up ? p.y + lg : p.y - lg});
  } else if (accent == Articulation::Staccatissimo || accent == Articulation::Martelato) {
    const int index = static_cast<int>(value.noteType);
    // The distance above the head in half gaps, larger for the two shortest values. With lg 20,
    // index 0 gives 11 and so 110 units, index 1 gives 90, whole values 20 and the others 80. It
    // applies only to upward stems; otherwise the distance is one gap.
    const int k = index == 0 || index > 7 ? 11 : index == 1 ? 9 : IsWhole(value.noteType) ? 2 : 8;
    const int shift = IsWhole(value.noteType) ? 0 : lg / 2;
    glyph(ArticulationOf(accent), up ? Point{p.x + shift, p.y - k * lg / 2} : Point{p.x, p.y - lg});
  }
  DrawStrokes(dc, note, strokes);
}

}  // namespace qv
