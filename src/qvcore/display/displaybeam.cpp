/*
 * Draws a beam with its stems, and the outline shown while it is dragged. Both DrawObject forms
 * lead through Draw to Paint, which works out the geometry once and issues it through a Painter,
 * so the device context and the renderer share the same layout. Paint sends notes that stand at
 * one x to PaintChord and the others to PaintWalk, which goes through the notes from left to
 * right. Drag stands apart: it computes the beam's two ends from its pitches and the pointer, and
 * draws only an outline.
 */
#include "qvcore/display/displaybeam.h"

#include <algorithm>
#include <vector>

#include "common/log.h"
#include "drawing/basedevicecontext.h"
#include "drawing/gdiprimitives.h"
#include "drawing/gdiwrappers.h"
#include "drawing/rendererprimitives.h"
#include "drawing/windowscanvas.h"
#include "drawing/xorfeedback.h"
#include "platform/gdi/devicecontext.h"
#include "platform/gdi/gdiconstants.h"
#include "platform/gdi/gdihandle.h"
#include "qvcore/display/displaynote.h"
#include "qvcore/display/notegaps.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/cursorpos.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/note.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/services/colour.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/services/irenderer.h"
#include "qvcore/services/pen.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv {
namespace {

using Point = geom::Point<int>;
using Rect = geom::Rect<int>;

// A setting of 0 stands for a thickness of 1; other values are passed on as they are.
double StemThickness(IQVContext& context) {
  const int setting = context.GetDisplaySettings().stemLineThickness;
  return setting == 0 ? 1.0 : setting;
}

// The colour depends on the output device, and a beam without a track is drawn black.
graphics::Colour ColourOf(const Beam& beam, graphics::OutputDeviceType device) {
  const auto track = beam.GetTrack();
  return {track ? track->GetColour(device) : symboldrawing::kOpaqueBlack};
}

class DcPainter final : public DisplayBeam::Painter {
 public:
  DcPainter(gdi::DeviceContext& dc, const Beam& beam, int lg, int hw)
      : dc_(dc),
        beam_(beam),
        wrapped_(&dc),
        lg_(lg),
        hw_(hw),
        colour_(ColourOf(beam, graphics::win::GetOutputDeviceType(dc)).ToColorRef()) {}
  void Bands(Rect line, int count, int xFrom, int xTo) override {
    graphics::win::FillBeamPolygon(dc_, line, count, xFrom, xTo, beam_.GetOrientation(), colour_,
                                   lg_, hw_);
  }
  void Stem(Rect line, Point note) override {
    graphics::win::DrawBeamStem(dc_, line, note, beam_.GetOrientation(), colour_, lg_, hw_,
                                StemThickness(*beam_.GetContext()));
  }
  void StemAndTail(const Note& note, Point head) override {
    DisplayNote::DrawStrokes(dc_, note, DisplayNote::StemAndTail(note, head, true, lg_, hw_));
  }
  void Line(Point from, Point to, int width) override {
    // wrapped_ stands on the same device context as dc_, so the pen selected through it is the one
    // MoveTo and LineTo draw with.
    wrapped_.SelectPen(gdi::CreatePen(gdi::PS_SOLID, width, colour_));
    dc_.MoveTo(from);
    dc_.LineTo(to);
  }

 private:
  gdi::DeviceContext& dc_;
  const Beam& beam_;
  graphics::win::BaseDeviceContext wrapped_;
  int lg_;
  int hw_;
  gdi::ColorRef colour_;
};

class RendererPainter final : public DisplayBeam::Painter {
 public:
  RendererPainter(graphics::IRenderer& renderer, const Beam& beam, int lg, int hw)
      : renderer_(renderer),
        beam_(beam),
        lg_(lg),
        hw_(hw),
        colour_(ColourOf(beam, renderer.GetOutputDeviceType())) {}
  void Bands(Rect line, int count, int xFrom, int xTo) override {
    graphics::FillBeamPolygon(renderer_, line, count, xFrom, xTo, beam_.GetOrientation(), colour_,
                              lg_, hw_);
  }
  void Stem(Rect line, Point note) override {
    graphics::DrawBeamStem(renderer_, line, note, beam_.GetOrientation(), colour_, lg_, hw_,
                           StemThickness(*beam_.GetContext()));
  }
  void StemAndTail(const Note& note, Point head) override {
    DisplayNote::DrawStrokes(renderer_, note, DisplayNote::StemAndTail(note, head, true, lg_, hw_));
  }
  void Line(Point from, Point to, int width) override {
    renderer_.DrawLine(from, to, graphics::Pen(colour_, static_cast<float>(width)));
  }

 private:
  graphics::IRenderer& renderer_;
  const Beam& beam_;
  int lg_;
  int hw_;
  graphics::Colour colour_;
};

// Half size for a beam of grace notes.
NoteGaps GapsOf(const Beam& beam) {
  const auto first = beam.GetFirstNote();
  return NoteGapsFor(*beam.GetContext(), first && first->IsGraceNote());
}

// Null for an index outside the list, a note that is gone, or an entry that is not a Note. Callers
// rely on this when they ask for index - 2 near the start of the list.
std::shared_ptr<Note> NoteAt(const Beam::NoteList& notes, int index) {
  if (index < 0 || index >= static_cast<int>(notes.size())) return nullptr;
  return std::dynamic_pointer_cast<Note>(notes[static_cast<std::size_t>(index)].lock());
}

}  // namespace

// beam_ is null when the object is not a Beam, so the drawing and dragging entry points test it
// before use.
DisplayBeam::DisplayBeam(const geom::Point<int>& position, const geom::Rect<int>& rect,
                         const std::shared_ptr<MusicObjectImpl>& object, DisplayObjectType kind,
                         const std::shared_ptr<Ruler>& ruler, Tick tick)
    : DisplayObject(position, rect, object, kind, ruler, tick),
      beam_(dynamic_cast<Beam*>(object.get())) {}

void DisplayBeam::DrawObject(gdi::DeviceContext& dc) {
  if (!HasVisibleObject()) return;
  WithTrackColour(dc, [&] {
    // A null beam_ must take this branch, because the test reads the control flags through beam_;
    // Draw then returns at once.
    if (!beam_ || beam_->GetContext()->GetControlFlags().useNewGraphics) {
      graphics::win::WindowsCanvas canvas(dc, Self());
      Draw(canvas, GetPosition(), kNoTick);
    } else {
      Draw(dc, GetPosition(), kNoTick);
    }
  });
}

void DisplayBeam::DrawObject(graphics::IRenderer& renderer) {
  if (!HasVisibleObject()) return;
  AsCurrentObject(renderer, [&] { Draw(renderer, GetPosition(), kNoTick); });
}

void DisplayBeam::Draw(gdi::DeviceContext& dc, geom::Point<int>, Tick) {
  if (beam_ == nullptr) return;
  const NoteGaps gaps = GapsOf(*beam_);
  DcPainter painter(dc, *beam_, gaps.lineGap, gaps.headWidth);
  Paint(painter, graphics::win::GetOutputDeviceType(dc));
}

void DisplayBeam::Draw(graphics::IRenderer& renderer, const geom::Point<int>&, const Tick&) const {
  if (beam_ == nullptr) return;
  const NoteGaps gaps = GapsOf(*beam_);
  RendererPainter painter(renderer, *beam_, gaps.lineGap, gaps.headWidth);
  Paint(painter, renderer.GetOutputDeviceType());
}

void DisplayBeam::Paint(Painter& painter, graphics::OutputDeviceType device) const {
  if (beam_ == nullptr || GetDisplayType() != DisplayObjectType::Beam) return;
  if (!LockSongOrLog(beam_->GetSongLink())) return;
  if (beam_->IsEmpty()) {
    QV_LOG_WARN("attempting to display beam with no attachments");
    return;
  }
  if (beam_->NoteCount() == 1) {
    QV_LOG_WARN("attempting to display beam attached to single object");
    return;
  }
  const auto extremes = Beam::GetNoteExtremes(beam_->GetNotes());
  if (!extremes.first || !extremes.last) return;
  const NoteGaps gaps = GapsOf(*beam_);
  // Notes at one x leave no width for bands to span, so they are drawn as a chord with a tail
  // instead.
  if (AtOneX(*extremes.first, *extremes.last)) {
    PaintChord(painter, device, gaps.lineGap, gaps.headWidth);
  } else {
    PaintWalk(painter, device, gaps.lineGap, gaps.headWidth);
  }
}

void DisplayBeam::PaintChord(Painter& painter, graphics::OutputDeviceType device, int lg,
                             int hw) const {
  const auto extremes = Beam::GetNoteExtremes(beam_->GetNotes());
  const auto yLow = extremes.lowest->GetY(device);
  const auto yHigh = extremes.highest->GetY(device);
  if (!yLow || !yHigh) {
    QV_LOG_ERROR("{}", !yLow ? yLow.error() : yHigh.error());
    return;
  }
  // The line is set in by half its nominal thickness from the head's edge: for hw 52, off is 26 -
  // 1 = 25 and width is 3. For narrow heads the width would round down to 0, so it is held at 1 or
  // more.
  const int off = hw / 2 - static_cast<int>(hw * 0.08 / 2.6);
  const int width = std::max(static_cast<int>(hw * 0.16 / 2.6), 1);
  const bool up = beam_->GetOrientation() == Beam::kUp;
  // The note at the stem's end carries the stem and tail: the highest when stems go up, the lowest
  // when they go down. The other one is joined to it by a plain line.
  const auto& stemNote = up ? extremes.highest : extremes.lowest;
  const auto& other = up ? extremes.lowest : extremes.highest;
  const auto note = std::dynamic_pointer_cast<Note>(stemNote);
  if (!note) {
    QV_LOG_WARN("beam connected to {}", stemNote->GetObjectClass());
    return;
  }
  const auto stemX = note->GetX();
  const auto otherX = other->GetX();
  if (!stemX || !otherX) {
    QV_LOG_ERROR("{}", !stemX ? stemX.error() : otherX.error());
    return;
  }
  const int stemY = up ? *yHigh : *yLow;
  const int otherY = up ? *yLow : *yHigh;
  painter.StemAndTail(*note, {*stemX, stemY});
  // Moves both ends of the joining line by a tenth of the line gap, the opposite way when the
  // other head is flipped. With lg 20 and the stem up, that is -2, or +2 for a flipped head.
  const int a = other->IsHeadFlipped() ? lg / 10 : -(lg / 10);
  if (up) {
    painter.Line({*otherX + off, otherY + a}, {*otherX + off, stemY + a}, width);
  } else {
    painter.Line({*otherX - off, otherY - a}, {*otherX - off, stemY - a}, width);
  }
}

void DisplayBeam::PaintWalk(Painter& painter, graphics::OutputDeviceType device, int lg,
                            int) const {
  const Beam::NoteList& notes = beam_->GetNotes();
  const auto [left, right] = beam_->CalcBeamPos(device, beam_->GetNoteExtremes(notes).first,
                                                beam_->GetNoteExtremes(notes).last);
  // Not an area but the beam's slanted line, from its left end point to its right one; it may rise
  // or fall.
  const Rect line{left.x, left.y, right.x, right.y};
  const auto beamable = std::count_if(notes.begin(), notes.end(), [](const auto& entry) {
    const auto note = std::dynamic_pointer_cast<Note>(entry.lock());
    return note && note->CanBeam();
  });
  // Other entries may remain in the list, but with fewer than two notes that can be beamed nothing
  // is drawn.
  if (beamable < 2) return;
  const bool up = beam_->GetOrientation() == Beam::kUp;

  const int count = static_cast<int>(notes.size());
  int start = 0;
  int prevX = -1;
  int curX = -1;
  int curY = 0;
  // Finds the first note with a usable position to open the first group. Leaving prevX equal to
  // curX marks that no group stands before it.
  for (; start < count; ++start) {
    const auto note = NoteAt(notes, start);
    if (!note) continue;
    const auto x = note->GetX();
    const auto y = note->GetY(device);
    if (!x) QV_LOG_DEBUG("FindXPos() is invalid");
    if (x && !y) QV_LOG_ERROR("{}", y.error());
    if (!x || !y) continue;
    prevX = curX = *x;
    curY = *y;
    break;
  }
  if (start == count) return;

  // The walk keeps two groups of notes, each group sharing one x: "cur" is still being collected
  // and "prev" is the one before it. For x values 100, 100, 140, 180, reaching 140 draws the stem
  // at 100, and reaching 180 draws the stem at 140 and the bands from 100 to 140. The code after
  // the loop finishes 180.
  int drawn = 0;
  int prevBeams = 0;
  int curBeams = 0;
  Tick prevTick = 0;
  Tick prevDur = 0;
  Tick curTick = 0;
  Tick curDur = 0;
  // At most half the distance between the groups, so short bands from two neighbours cannot cross.
  // With lg 10, a distance of 40 gives 15 and a distance of 20 gives 10.
  auto partialLength = [&] { return std::min((curX - prevX) / 2, 3 * lg / 2); };
  // The extra bands of the group before the last finished one; `index` is the current entry.
  auto partialsOfEarlierGroup = [&](int index) {
    // Here drawn still holds the number of bands to the left of the previous group; if that covers
    // all of its bands, no short ones are needed.
    if (drawn >= prevBeams) return;
    const int len = partialLength();
    // When each group is a single note, this is the note of the previous group, whose short bands
    // are being decided.
    const auto twoBefore = NoteAt(notes, index - 2);
    // A tick that is a multiple of twice the duration starts a pair, so its short bands point
    // right, otherwise left: with duration 24, tick 48 points right and tick 72 left. The first
    // group keeps tick 0 and so points right.
    if (prevTick <= 0 || prevDur <= 0 || prevTick % (2 * prevDur) == 0) {
      if (!(twoBefore && twoBefore->IsTailHidden())) {
        painter.Bands(line, prevBeams, prevX, prevX + len);
      }
    } else if (!twoBefore || (!twoBefore->IsTailHidden() && drawn >= curBeams)) {
      painter.Bands(line, prevBeams, prevX - len, prevX);
    }
  };
  auto fullBands = [&] {
    // Only bands that both groups have run the whole way: 2 and 1 give one full band. The count is
    // kept for the next call of partialsOfEarlierGroup.
    drawn = std::min(prevBeams, curBeams);
    painter.Bands(line, drawn, prevX, curX);
  };
  for (int index = start; index < count; ++index) {
    const auto note = NoteAt(notes, index);
    if (!note) continue;
    const auto x = note->GetX();
    const auto y = note->GetY(device);
    if (!x || !y) {
      QV_LOG_ERROR("{}", !x ? x.error() : y.error());
      continue;
    }
    const int beams = note->GetBeamCount();
    if (*x == curX) {
      // A chord takes the largest band count among its notes.
      curBeams = std::max(curBeams, beams);
      // Keeps the head farthest from the beam, so that the one stem reaches past every head of the
      // chord.
      if (up ? *y > curY : *y < curY) curY = *y;
      continue;
    }
    // The stem waits until x changes, because only then is the group's farthest head known.
    painter.Stem(line, {curX, curY});
    if (prevX != curX) {
      // This must come before fullBands, which overwrites the drawn count that the short bands are
      // judged by.
      partialsOfEarlierGroup(index);
      fullBands();
    }
    // The finished group becomes the previous one; its values must be moved before the new note's
    // are stored.
    prevX = curX;
    curX = *x;
    prevBeams = curBeams;
    curBeams = beams;
    prevTick = curTick;
    prevDur = curDur;
    curTick = note->GetTick();
    curDur = note->GetDuration();
    curY = *y;
  }
  // No later note closes the last group, so its stem and bands are drawn here.
  painter.Stem(line, {curX, curY});
  // Only one group was found, for instance because other notes had no position; its stem is all
  // there is to draw.
  if (prevX == curX) return;
  partialsOfEarlierGroup(count);
  fullBands();
  // Nothing follows the last group, so its extra bands can only point left.
  if (drawn < curBeams) {
    const auto lastNote = NoteAt(notes, count - 1);
    if (!(lastNote && lastNote->IsTailHidden())) {
      const int len = partialLength();
      painter.Bands(line, curBeams, curX - len, curX);
    }
  }
}

std::vector<geom::Point<int>> DisplayBeam::DragOutline(int xL, int xR, int left, int right,
                                                       int lineGap, bool up) {
  // The outline has half a line gap of thickness, laid towards the heads: with lineGap 10, t is 5
  // for stems up and -5 for stems down. The first point is repeated to close the shape.
  const int t = up ? lineGap / 2 : -(lineGap / 2);
  return {{xL, left}, {xR, right}, {xR, right + t}, {xL, left + t}, {xL, left}};
}

void DisplayBeam::Drag(gdi::DeviceContext& dc, bool, const CursorPos& position,
                       DisplayObjectType kind) {
  if (!position.location.isValid) return;
  if (beam_ == nullptr) {
    QV_LOG_ERROR("attempting cast from MusicObjectImpl to Beam");
    return;
  }
  if (!LockSongOrLog(beam_->GetSongLink())) return;
  beam_->SetDragKind(kind);
  const Beam::NoteList& notes = beam_->GetNotes();
  if (notes.empty()) return;
  const auto first = notes.front().lock();
  const auto last = notes.back().lock();
  // Notes at one x have no slanted beam to drag, so no outline is drawn for them.
  if (!first || !last || AtOneX(*first, *last)) return;
  IQVContext& context = *beam_->GetContext();
  const bool up = beam_->GetOrientation() == Beam::kUp;
  // Shifts both ends from the note's x to the stem's side, right for stems up and left for stems
  // down. A head width of 12 gives 6, or 3 for grace notes.
  int d = context.GetHeadWidth() / (first->IsGraceNote() ? 4 : 2);
  if (!up) d = -d;
  const auto xL = first->GetX();
  const auto xR = last->GetX();
  const auto device = graphics::win::GetOutputDeviceType(dc);
  const auto yL =
      beam_->FindYPos(device, first->GetStave(), first->GetTick(), beam_->GetLeftPitch());
  const auto yR =
      beam_->FindYPos(device, last->GetStave(), last->GetTick(), beam_->GetRightPitch());
  // All four values are checked before any is used; one failure drops the outline rather than
  // drawing it in part.
  for (const auto* value : {&xL, &xR, &yL, &yR}) {
    if (!*value) {
      QV_LOG_ERROR("{}", value->error());
      return;
    }
  }
  const int py = position.pt.y;
  // Dragging the whole beam keeps its slope and centres it on the pointer: ends at 100 and 120
  // give half 10, so a pointer at 200 puts them at 190 and 210. Dragging one end leaves the other
  // where it is.
  const int half = (*yR - *yL) / 2;
  const int leftY = kind == DisplayObjectType::BeamLeft    ? py
                    : kind == DisplayObjectType::BeamRight ? *yL
                                                           : py - half;
  const int rightY = kind == DisplayObjectType::BeamLeft    ? *yR
                     : kind == DisplayObjectType::BeamRight ? py
                                                            : py + half;
  graphics::win::DrawXorPolyline(
      dc, DragOutline(*xL + d, *xR + d, leftY, rightY, context.GetLineGap(), up),
      context.GetHighlightColour());
}

}  // namespace qv
