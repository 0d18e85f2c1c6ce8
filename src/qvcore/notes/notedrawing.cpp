// The note's engraving: the display objects of its parts and the stem geometry others ask of it.
// A grace note's parts are sized with half the line gap and head width, passed explicitly so
// that the context's values never change while a page is built.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "common/log.h"
#include "qvcore/display/displayobjectfactory.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/model/ipagemeasure.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/songlock.h"
#include "qvcore/model/stave.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/chordnotes.h"
#include "qvcore/notes/chordsigns.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/tie.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

using Kind = DisplayObjectType;
using Rect = geom::Rect<int>;
using Point = geom::Point<int>;

struct StemLengths {
  int upTimes2;  // in half line gaps
  int downTimes2;
};

// By note value, HemiDemiSemiQuaver first; Invalid takes the first row.
constexpr std::array<StemLengths, 8> kStemLengths{
    {{10, 11}, {9, 9}, {8, 8}, {7, 8}, {7, 7}, {7, 7}, {0, 0}, {0, 0}}};

// The width of a head: a whole note's is wider than a head width, a breve's wider still.
int HeadInkWidth(NoteType type, int gap, int headWidth) {
  if (type == NoteType::Semibreve) return 2 * gap;
  if (type == NoteType::Breve) return 5 * gap / 2;
  return headWidth;
}

// How much further right a whole note's dots stand than a crotchet's, clear of its wider head.
int WholeDotShift(NoteType type, int gap) {
  if (type == NoteType::Semibreve) return gap / 2;
  if (type == NoteType::Breve) return gap;
  return 0;
}

// The half width of the head part: wider for a plain whole note.
int HeadPartHalf(HeadType head, NoteType type, int gap) {
  return head == HeadType::Normal && IsWhole(type) ? 3 * gap / 2 : gap;
}

bool HasSign(AccidentalCode accidental) {
  return accidental >= accidental::kFlat && accidental <= accidental::kDoubleSharp;
}

// A double flat, and a double sharp without its own symbol, are two signs side by side.
bool TwoSigns(AccidentalCode accidental, bool doubleSharpSymbol) {
  return accidental == accidental::kDoubleFlat ||
         (accidental == accidental::kDoubleSharp && !doubleSharpSymbol);
}

// Whether the note is under a beam: read from its links, without a copy of the beam's handle.
bool Beamed(const Note& note) { return note.GetLinks().beam != nullptr; }

// Where a lone note's right sign part stands about its tick's x: left of its own head, which
// stands headShift from the note's x.
int LoneSignRightPartX(const Note& note, NoteType value, int headShift, int gap) {
  return note.GetXAdjust() + headShift - gap / 2 - HeadPartHalf(note.GetHeadType(), value, gap);
}

}  // namespace

namespace notedrawing {

int StemLength(NoteType type, Orientation orientation, int gap) {
  const auto index = static_cast<std::size_t>(type);
  const StemLengths row = index < kStemLengths.size() ? kStemLengths[index] : kStemLengths[0];
  return orientation == Orientation::Up ? row.upTimes2 * gap / 2 : -(row.downTimes2 * gap / 2);
}

}  // namespace notedrawing

bool Note::AllowsDoubleDots() const {
  return GetContext()->GetDisplaySettings().allowDoubleDottedNotes == 1;
}

int Note::GetStemLength(bool allowDoubleDots) const {
  const NoteType type = GetNoteTypeFromDuration(duration_, allowDoubleDots).noteType;
  return notedrawing::StemLength(type, orientation_, GetContext()->GetLineGap());
}

Expected<int> Note::GetDisplayPosition(graphics::OutputDeviceType device,
                                       bool allowDoubleDots) const {
  if (const auto beam = std::dynamic_pointer_cast<Beam>(GetBeam())) {
    return beam->GetBeamYAtTick(device, GetTick());
  }
  const auto y = GetY(device);
  if (!y) return y;
  return *y - GetStemLength(allowDoubleDots);
}

geom::Rect<int> Note::GetExtents() const {
  const int g = GetContext()->GetLineGap();
  Rect rect = orientation_ == Orientation::Down ? Rect{-g, -2 * g, 2 * g, 6 * g}
                                                : Rect{-g, -6 * g, 2 * g, 2 * g};
  const DottedNoteType value = GetNoteTypeFromDuration(duration_, AllowsDoubleDots());
  if (IsWhole(value.noteType)) rect = {-3 * g / 2, -2 * g, -3 * g / 2 + 4 * g, 2 * g};
  const AccidentalCode accidental = GetAccidental();
  const int widen =
      accidental >= accidental::kFlat && accidental <= accidental::kNatural             ? 2 * g
      : accidental == accidental::kDoubleFlat || accidental == accidental::kDoubleSharp ? 4 * g
                                                                                        : 0;
  rect.left -= widen;
  rect.right += widen;
  if (value.dots == 2) rect.right += g;
  return rect;
}

int Note::SignRightPartX(const ChordNotes& chord, int gap, int headWidth) const {
  const bool doubleSharpSymbol = GetContext()->GetControlFlags().useDoubleSharpSymbol;
  // A shown note with a sign sees the chord as every other such note of its size does.
  const bool shares = IsVisible() && showAccidental_ && HasSign(GetAccidental());
  const ChordNotes::SignsKey key{IsGraceNote(), gap, headWidth, doubleSharpSymbol};
  if (const ChordSigns* placed = shares ? chord.PlacedSigns(key) : nullptr) {
    if (const auto own = ShownSignPlace(chord)) {
      return placed->RightPartX(*own) - GetXAdjust() + GetAccidentalOffset();
    }
  }
  int firstRight = std::numeric_limits<int>::max();
  std::vector<ChordSigns::Sign> signs;
  std::size_t own = 0;
  const bool inSong = chord.ForEach(*this, [&](const Note& note, DottedNoteType value) {
    firstRight =
        std::min(firstRight, LoneSignRightPartX(note, value.noteType,
                                                note.HeadShiftInChord(chord, gap, headWidth), gap));
    if (&note == this) own = signs.size();
    if (&note == this || (note.GetShowAccidental() && HasSign(note.GetAccidental()))) {
      signs.push_back({note.GetPitch(), note.GetAccidental(),
                       TwoSigns(note.GetAccidental(), doubleSharpSymbol)});
    }
  });
  if (!inSong) {
    firstRight = LoneSignRightPartX(*this, ChordNotes::ValueOf(*this).noteType,
                                    HeadShiftInChord(chord, gap, headWidth), gap);
    signs = {{GetPitch(), GetAccidental(), TwoSigns(GetAccidental(), doubleSharpSymbol)}};
    own = 0;
  }
  // A lone sign stands in the column nearest the heads.
  if (signs.size() == 1) return firstRight - GetXAdjust() + GetAccidentalOffset();
  const ChordSigns placed(signs, gap, firstRight);
  if (shares && inSong) chord.KeepPlacedSigns(key, placed);
  return placed.RightPartX(own) - GetXAdjust() + GetAccidentalOffset();
}

std::optional<std::size_t> Note::ShownSignPlace(const ChordNotes& chord) const {
  std::size_t place = 0;
  bool passed = false;
  const bool inChord = chord.ForEach(*this, [&](const Note& note, DottedNoteType) {
    passed = passed || &note == this;
    if (!passed && note.GetShowAccidental() && HasSign(note.GetAccidental())) ++place;
  });
  return inChord ? std::optional(place) : std::nullopt;
}

int Note::RightHeadShift(const ChordNotes& chord, int gap, int headWidth) const {
  const auto shiftOf = [&chord, gap, headWidth](const Note& note) {
    return note.GetXAdjust() + note.HeadShiftInChord(chord, gap, headWidth);
  };
  int right = shiftOf(*this);
  chord.ForEach(*this,
                [&](const Note& note, DottedNoteType) { right = std::max(right, shiftOf(note)); });
  return right - GetXAdjust();
}

int Note::HeadShiftInChord(const ChordNotes& chord, int gap, int headWidth) const {
  if (!isHeadFlipped_) return 0;
  const int own = HeadInkWidth(ChordNotes::ValueOf(*this).noteType, gap, headWidth);
  int widest = own;
  chord.ForEach(*this, [&](const Note&, DottedNoteType value) {
    widest = std::max(widest, HeadInkWidth(value.noteType, gap, headWidth));
  });
  // Half its own head and half the widest apart; never nearer than its own width.
  const int shift = std::max(own, (own + widest) / 2);
  return static_cast<Orientation>(GetDrawnOrientation()) == Orientation::Up ? shift : -shift;
}

bool Note::HasOwnFlag(NoteType type) const {
  return IsFlagged(type) && !Beamed(*this) && !IsTailHidden();
}

std::optional<Note::StemReach> Note::StemReachAmongMates(const ChordNotes& chord,
                                                         NoteType type) const {
  // A small chord is walked for each of its notes sooner than its mates are gathered.
  constexpr std::size_t kFewMates = 4;
  if (chord.Size() <= kFewMates || !IsVisible() || Beamed(*this) || !chord.Holds(*this)) {
    return std::nullopt;
  }
  const ChordNotes::StemKey key{IsGraceNote(), orientation_, GetXAdjust()};
  const ChordNotes::StemMates* mates = chord.KeptStemMates(key);
  if (mates == nullptr) {
    ChordNotes::StemMates found;
    bool valued = true;
    chord.ForEach(*this, [&](const Note& note, DottedNoteType value) {
      const bool whole = IsWhole(value.noteType);
      if (Beamed(note) || note.GetXAdjust() != key.xAdjust) return;
      if (note.orientation_ != orientation_ && !whole) return;
      const auto index = static_cast<std::size_t>(value.noteType);
      valued = valued && index < found.byValue.size();
      if (!valued) return;
      found.all.Add(note.GetPitch());
      if (whole) found.whole.Add(note.GetPitch());
      found.anyHeadFlipped = found.anyHeadFlipped || note.IsHeadFlipped();
      found.byValue[index].Add(note.GetPitch());
    });
    if (!valued) return std::nullopt;
    chord.KeepStemMates(key, found);
    mates = chord.KeptStemMates(key);
  }
  // What the mates standing beyond the note along its stem ask of it.
  const bool stemUp = orientation_ == Orientation::Up;
  const int step = GetPitch();
  const auto beyond = [stemUp, step](const ChordNotes::StepRange& range) {
    if (range.Empty()) return 0;
    return stemUp ? range.high - step : step - range.low;
  };
  StemReach reach{.beyond = std::max(0, beyond(mates->all)), .showsFlag = HasOwnFlag(type)};
  const bool flippedOnFlagSide = (stemUp && mates->anyHeadFlipped) || beyond(mates->whole) > 0;
  const auto own = static_cast<std::size_t>(type);
  if (own < mates->byValue.size() && beyond(mates->byValue[own]) > 0) reach.showsFlag = false;
  if (IsFlagged(type) && flippedOnFlagSide) {
    reach.beyond += type == NoteType::HemiDemiSemiQuaver ? 2 : 1;
  }
  return reach;
}

Note::StemReach Note::GetStemReach(const ChordNotes& chord, NoteType type) const {
  if (const auto amongMates = StemReachAmongMates(chord, type)) return *amongMates;
  const bool stemUp = orientation_ == Orientation::Up;
  const int sign = stemUp ? 1 : -1;
  StemReach reach{.beyond = 0, .showsFlag = HasOwnFlag(type)};
  bool flippedOnFlagSide = false;
  const auto onStem = [&](const Note& note, NoteType value) {
    const int along = sign * (note.GetPitch() - GetPitch());
    reach.beyond = std::max(reach.beyond, along);
    // A whole note's head, wider than the stem's, reaches under the flag as a flipped head does,
    // whichever way it points.
    flippedOnFlagSide =
        flippedOnFlagSide || (stemUp && note.IsHeadFlipped()) || (along > 0 && IsWhole(value));
    if (reach.showsFlag && along > 0 && value == type) reach.showsFlag = false;
  };
  const bool inSong = chord.ForEach(*this, [&](const Note& note, DottedNoteType value) {
    if (Beamed(note) || note.GetXAdjust() != GetXAdjust()) return;
    if (note.orientation_ == orientation_ || IsWhole(value.noteType)) onStem(note, value.noteType);
  });
  if (!inSong) onStem(*this, ChordNotes::ValueOf(*this).noteType);
  // The flags' ink hangs to within half a gap of the head at the end of a stem of their
  // value's length; a hemidemisemiquaver's a step further. A head on the flag's side reaches
  // under it.
  if (IsFlagged(type) && flippedOnFlagSide) {
    reach.beyond += type == NoteType::HemiDemiSemiQuaver ? 2 : 1;
  }
  return reach;
}

std::pair<int, int> Note::InkGaps() const {
  const IQVContext& context = *GetContext();
  const bool grace = IsGraceNote();
  return {std::max(1, grace ? context.GetLineGap() / 2 : context.GetLineGap()),
          grace ? context.GetHeadWidth() / 2 : context.GetHeadWidth()};
}

Note::InkBox Note::HeadInkBox(const ChordNotes& chord, DottedNoteType value, int G, int HW) const {
  const int shift = HeadShiftInChord(chord, G, HW);
  const int hw = HeadPartHalf(headType_, value.noteType, G);
  // The head's glyph is a head width wide about the head's x; a whole note's fills its part.
  const int half = IsWhole(value.noteType) ? hw : HW / 2;
  // A head covers a step either side, a breve's side bars two; the dots of a head on a line
  // stand a step higher.
  const int stepsCovered = value.noteType == NoteType::Breve ? 2 : 1;
  InkBox head{shift - half, shift + half, -stepsCovered, stepsCovered};
  const int dotShift =
      value.dots > 0 ? RightHeadShift(chord, G, HW) + WholeDotShift(value.noteType, G) : shift;
  if (value.dots > 0) head.high = 2;
  if (value.dots == 1) head.right = dotShift + HW / 2 + G;
  if (value.dots == 2) head.right = dotShift + HW / 2 + 2 * G / 3 + G + 5;
  return head;
}

void Note::AddTieRoom(const ChordNotes& chord, std::vector<InkBox>& boxes, int headWidth) const {
  // A tie outside the chords leaves and meets the head on its side, about the head's x.
  const auto overHead = [&](const Tie& tie, int left, int right) {
    const bool up = tie.GetOrientation() == kOrientationUp;
    boxes.push_back({left, right, up ? 0 : -Tie::kHeadsMetWithin, up ? Tie::kHeadsMetWithin : 0});
  };
  if (const auto* from = dynamic_cast<const Tie*>(GetTieRight().get()); from != nullptr) {
    if (from->RunsBetweenChords(*this, chord)) {
      const int gap = GetContext()->GetLineGap();
      const int right = GetChordHeads(chord, Tie::kHeadsMetWithin).right;
      boxes.push_back({right, right + Tie::ClearanceOfHeads(gap) + Tie::ShortestBetweenChords(gap),
                       -Tie::kHeadsMetWithin, Tie::kHeadsMetWithin});
    } else {
      overHead(*from, 0, headWidth / 2);
    }
  }
  if (const auto* to = dynamic_cast<const Tie*>(GetTieLeft().get());
      to != nullptr && !to->RunsBetweenChords(*this, chord)) {
    overHead(*to, -headWidth / 2, 0);
  }
}

std::vector<Note::InkBox> Note::GetInkBoxes() const {
  return GetInkBoxes(ChordNotes::Around(*this));
}

std::vector<Note::InkBox> Note::GetInkBoxes(const ChordNotes& chord) const {
  // Room for the head, a sign, a flag or a beamed stem, and a tie, taken at once.
  constexpr std::size_t kUsualBoxes = 4;
  std::vector<InkBox> boxes;
  boxes.reserve(kUsualBoxes);
  AppendInkBoxes(chord, boxes);
  return boxes;
}

void Note::AppendInkBoxes(const ChordNotes& chord, std::vector<InkBox>& boxes) const {
  const IQVContext& context = *GetContext();
  const auto [G, HW] = InkGaps();
  const DottedNoteType value = chord.WrittenValue(*this);
  boxes.push_back(HeadInkBox(chord, value, G, HW));
  const AccidentalCode accidental = GetAccidental();
  if (showAccidental_ && HasSign(accidental)) {
    const int r = SignRightPartX(chord, G, HW);
    const bool two = TwoSigns(accidental, context.GetControlFlags().useDoubleSharpSymbol);
    // A sharp or natural reaches three steps either side, a flat's stem four above.
    boxes.push_back({two ? r - G : r, r + G, -3, 4});
  }
  const StemReach reach =
      HasOwnFlag(value.noteType) ? GetStemReach(chord, value.noteType) : StemReach{};
  if (reach.showsFlag) {
    // The flag hangs right of the stem from the stem's end to near the head: its ink's step
    // nearest the head, HemiDemiSemiQuaver first, and how far right of the stem it reaches.
    constexpr std::array<int, 4> kNearUp{-1, 0, 1, 1};
    constexpr std::array<int, 4> kNearDown{-2, -1, -2, -2};
    const auto index = static_cast<std::size_t>(value.noteType);
    const int beyond = reach.beyond;
    const int end = 2 * notedrawing::StemLength(value.noteType, orientation_, G) / G;
    if (orientation_ == Orientation::Up) {
      boxes.push_back({HW / 2, HW / 2 + 4 * G / 5, kNearUp[index] + beyond, end + beyond + 1});
    } else {
      boxes.push_back({-HW / 2, -HW / 2 + 6 * G / 5, end - beyond - 1, kNearDown[index] - beyond});
    }
  }
  if (const auto stem = BeamedStemBox(HW)) boxes.push_back(*stem);
  AddTieRoom(chord, boxes, HW);
}

std::optional<Note::InkBox> Note::BeamedStemBox(int headWidth) const {
  const auto* beam = dynamic_cast<const Beam*>(GetLinks().beam.get());
  if (beam == nullptr) return std::nullopt;
  // The stem runs from the head to the beam's line; the end farther from the notes bounds it
  // wherever the note stands under a sloped beam.
  const int half = headWidth / 2;
  if (beam->GetOrientation() == Beam::kUp) {
    const int top = std::max(beam->GetLeftPitch(), beam->GetRightPitch()) - GetPitch();
    return InkBox{half - 1, half + 1, 0, top + 1};
  }
  const int bottom = std::min(beam->GetLeftPitch(), beam->GetRightPitch()) - GetPitch();
  return InkBox{-half - 1, -half + 1, bottom - 1, 0};
}

Note::ChordHeads Note::GetChordHeads(int reach) const {
  return GetChordHeads(ChordNotes::Around(*this), reach);
}

Note::ChordHeads Note::GetChordHeads(const ChordNotes& chord, int reach) const {
  const auto [G, HW] = InkGaps();
  const InkBox own = HeadInkBox(chord, ChordNotes::ValueOf(*this), G, HW);
  ChordHeads heads{.left = own.left, .right = own.right};
  chord.ForEach(*this, [&](const Note& note, DottedNoteType value) {
    const NoteType type = value.noteType;
    if (!IsWhole(type)) {
      const bool stemUp = static_cast<Orientation>(note.GetDrawnOrientation()) == Orientation::Up;
      heads.inkAbove = heads.inkAbove || stemUp;
      heads.inkBelow = heads.inkBelow || !stemUp;
    }
    if (&note == this) return;
    if (std::abs(note.GetPitch() - GetPitch()) <= reach) {
      const int half = IsWhole(type) ? HeadPartHalf(note.GetHeadType(), type, G) : HW / 2;
      const int centre = note.GetXAdjust() - GetXAdjust() + note.HeadShiftInChord(chord, G, HW);
      heads.left = std::min(heads.left, centre - half);
      heads.right = std::max(heads.right, centre + half);
    }
    heads.inkAbove = heads.inkAbove || note.GetPitch() > GetPitch();
    heads.inkBelow = heads.inkBelow || note.GetPitch() < GetPitch();
  });
  return heads;
}

std::vector<std::shared_ptr<IDisplayable>> Note::CreateDisplayObjects(
    graphics::OutputDeviceType device) {
  IQVContext& context = *GetContext();
  const auto ruler = context.GetPageMeasure().GetRulerFromTick(GetTick());
  if (!ruler) return {};
  const auto song = LockSong(kLockSongFailed);
  if (!song) return {};
  const auto x = GetX();
  if (!x) {
    QV_LOG_ERROR("{}", x.error());
    return {};
  }
  const auto y = GetY(device);
  if (!y) {
    QV_LOG_ERROR("{}", y.error());
    return {};
  }
  const auto self = std::static_pointer_cast<MusicObjectImpl>(shared_from_this());
  std::vector<std::shared_ptr<IDisplayable>> parts;
  auto add = [&](Point at, Rect rect, Kind kind) {
    parts.push_back(MakeDisplayObject(at, rect, self, kind, ruler, kNoTick));
  };

  const bool grace = IsGraceNote();
  const int g = context.GetLineGap();
  // Positions are counted in whole gaps below, so a gap is never 0, even from a damaged file.
  const int G = std::max(1, grace ? g / 2 : g);
  const int HW = grace ? context.GetHeadWidth() / 2 : context.GetHeadWidth();
  const bool allowDoubleDots = AllowsDoubleDots();
  const DottedNoteType value = GetNoteTypeFromDuration(duration_, allowDoubleDots);
  const auto stemUp = static_cast<Orientation>(GetDrawnOrientation()) == Orientation::Up;
  const bool beamed = GetBeam() != nullptr;
  const ChordNotes chord = ChordNotes::Around(*this);
  const int xh = *x + HeadShiftInChord(chord, G, HW);
  const int hw = HeadPartHalf(headType_, value.noteType, G);
  const auto stave = GetStave();
  const IRulerMeasure& system = context.GetPageMeasure().MeasureOf(*ruler);
  const int top = system.GetTop() + (stave ? stavegeometry::TopLine(system.BandOf(*stave), g) : 0);
  const int bottom = top + 4 * g;

  // Ledger lines
  if (*y < top) add({*x, top}, {xh - g - 5, *y - g / 4, xh + g + 5, top}, Kind::NoteLedgerLines);
  if (*y > bottom) {
    add({xh, bottom}, {xh - g - 5, bottom, xh + g + 5, *y + g / 4}, Kind::NoteLedgerLines);
  }
  // Head
  add({xh, *y}, {xh - hw, *y - (G / 2 + 1), xh + hw, *y + G / 2 + 1}, Kind::Note);
  // Accidentals
  const AccidentalCode accidental = GetAccidental();
  if (HasSign(accidental)) {
    const int r = *x + SignRightPartX(chord, G, HW);
    if (TwoSigns(accidental, context.GetControlFlags().useDoubleSharpSymbol)) {
      add({r - G / 2, *y}, {r - G, *y - 2 * G, r, *y + 2 * G}, Kind::NoteAccident);
    }
    add({r + G / 2, *y}, {r, *y - 2 * G, r + G, *y + 2 * G}, Kind::NoteAccident);
  }
  // Dots: right of every head of the chord; a head on a line has its dots in the space above.
  if (value.dots > 0) {
    const int xd = *x + RightHeadShift(chord, G, HW) + WholeDotShift(value.noteType, G);
    const int x0 = xd + HW / 2;
    const int q = (*y + G / 2 - top) / G;
    const bool onLine = std::abs(*y - top - G * q) < G / 4;
    const int dy = onLine ? *y - G / 2 : *y;
    const Point first{xd - HW / 2, dy + G / 2};
    if (value.dots == 1) {
      add(first, {x0, dy - G / 2, x0 + G, dy + G / 2}, Kind::NoteDot);
    } else {
      add(first, {x0, dy - G / 2, x0 + 2 * G / 3, dy + G / 2}, Kind::NoteDot);
      add({first.x + 2 * G / 3, first.y},
          {x0 + 2 * G / 3, dy - G / 2 - 5, x0 + 2 * G / 3 + G + 5, dy + G / 2 + 5}, Kind::NoteDot);
    }
  }
  // Stem and tail
  if (!IsWhole(value.noteType) && !beamed) {
    const auto thickness = GetContext()->GetDisplaySettings().stemLineThickness;
    int w = static_cast<int>((thickness == 0 ? 1 : thickness) * 50.0 / 10.0);
    if (grace) w /= 2;
    int s = headType_ == HeadType::Drum ? G / 2 : (isHeadFlipped_ ? -G / 10 : G / 10);
    int dx = (HW - w) / 2;
    if (orientation_ == Orientation::Down) {
      dx = -dx;
      s = -s;
    }
    const int stemX = *x + dx;
    const int startY = *y + s;
    // The stem reaches past the farthest head of the chord on it.
    const StemReach reach = GetStemReach(chord, value.noteType);
    const int beyond = (orientation_ == Orientation::Up ? 1 : -1) * reach.beyond * g / 2;
    const int endY = *y - notedrawing::StemLength(value.noteType, orientation_, G) - beyond;
    const int low = std::min(startY, endY);
    const int high = std::max(startY, endY);
    add({stemX, startY}, {stemX - g / 2, low, stemX + g / 2, high}, Kind::NoteStem);
    if (reach.showsFlag) {
      add({*x - HW / 2, *y + G / 2 + 1 - beyond}, {stemX - g / 2, low, stemX + 2 * G, high},
          Kind::NoteTail);
    }
  }
  // Articulation: on the side away from the stem, or above the stem end.
  if (accent_ != Articulation::None) {
    int ax = xh;
    int ay = *y;
    const int away = stemUp ? 1 : -1;
    if ((*y - top) % G < G / 4) ay += away * G / 2;
    if (accent_ == Articulation::Staccato || accent_ == Articulation::Marcato ||
        accent_ == Articulation::Tenuto) {
      ay += away * G;
    } else if (stemUp) {
      ax = *x + HW / 2;
      const auto end = GetDisplayPosition(device, allowDoubleDots);
      if (end) {
        ay = *end - G / 2;
      } else {
        QV_LOG_ERROR("{}", end.error());
        ay += G;
      }
    } else {
      ay -= G;
    }
    add({ax - HW / 2, ay + G / 2}, {ax - G, ay - G, ax + G, ay + G}, Kind::NoteAccent);
  }
  return parts;
}

}  // namespace qv
