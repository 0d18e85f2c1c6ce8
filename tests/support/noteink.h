#pragma once
// Where the notes of the page last built put their ink, measured from the geometry the page
// build places, not from pixels: each head, shown sign, dot and flag is its glyph's ink box in
// the music font at the point its part draws it. Counts the parts that ink over a head of
// their stave, of their own chord or at another tick, and the heads that ink into the lines of
// another stave or system. Beside the notes it measures the marks: rests (their glyphs),
// syllables (their text), ties (their crescents), beams (their bands, with the stems and flags
// they draw) and tuplet numbers (their digits), and counts each mark that inks over a head,
// stem or syllable; a syllable counts also over ledger lines, flags, beams, ties and rests.

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "drawing/pagedrawing.h"
#include "drawing/primitivegeometry.h"
#include "platform/gdi/fontsystem.h"
#include "qvcore/display/displaybeam.h"
#include "qvcore/display/displaylist.h"
#include "qvcore/display/displaynote.h"
#include "qvcore/display/displaytie.h"
#include "qvcore/display/displaytriplet.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/fontutils.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/model/stave.h"
#include "qvcore/notes/beam.h"
#include "qvcore/notes/note.h"
#include "qvcore/notes/tie.h"
#include "qvcore/notes/triplet.h"
#include "qvcore/records/displaysettings.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/symbols/lyric.h"
#include "qvcore/symbols/ornament.h"
#include "qvcore/symbols/symboldrawing.h"

namespace qv::test {

class NoteInk {
 public:
  using Box = geom::Rect<int>;  // page units, y down

  using Point = geom::Point<int>;

  // A note part (head, sign, dot, flag, stem, ledger lines) or a mark (rest, syllable, tie,
  // beam band, tuplet number). Stems and lines are outlines of two points, crescents and beam
  // bands closed outlines; the box bounds the outline.
  struct Part {
    const Note* note = nullptr;  // the note of a note part; null for a mark
    const Stave* stave = nullptr;
    const Ruler* ruler = nullptr;
    DisplayObjectType kind = DisplayObjectType::Note;
    Box box;
    int gap = 0;                  // the line gap the part is drawn at
    const void* owner = nullptr;  // the model object that draws the part
    std::vector<Point> outline;
    std::vector<const Note*> joined;  // the notes a tie or beam joins
  };

  // Marks over a head, stem or syllable (a syllable also over other ink), by the mark's kind.
  struct OverInk {
    int rests = 0;
    int words = 0;
    int ties = 0;
    int beams = 0;
    int numbers = 0;
    std::array<std::string, 5> first;  // a description of the first of each kind

    [[nodiscard]] std::array<int, 5> Columns() const {
      return {rests, words, ties, beams, numbers};
    }
    [[nodiscard]] int All() const { return rests + words + ties + beams + numbers; }
    void Add(const OverInk& other) {
      rests += other.rests;
      words += other.words;
      ties += other.ties;
      beams += other.beams;
      numbers += other.numbers;
      for (std::size_t i = 0; i < first.size(); ++i) {
        if (first[i].empty()) first[i] = other.first[i];
      }
    }
  };
  static constexpr std::array<std::string_view, 5> kMarkNames{"rests", "words", "ties", "beams",
                                                              "numbers"};

  // Parts over a head, by the part's kind.
  struct OverHeads {
    int signs = 0;
    int heads = 0;
    int dots = 0;
    int flags = 0;
    std::string firstSign;  // a description of the first sign found over a head
    std::string first;      // of the first part of any kind

    [[nodiscard]] int All() const { return signs + heads + dots + flags; }
    void Add(const OverHeads& other) {
      signs += other.signs;
      heads += other.heads;
      dots += other.dots;
      flags += other.flags;
      if (firstSign.empty()) firstSign = other.firstSign;
      if (first.empty()) first = other.first;
    }
  };

  struct Counts {
    OverHeads inChords;  // over a head struck at the part's own tick, its own note's included
    OverHeads across;    // over a head at another tick
    int headsOverOtherStaves = 0;
    std::string firstOverStave;
    OverInk marks;
    std::vector<std::string> listed;  // every overlap, when asked for

    void Add(const Counts& other) {
      inChords.Add(other.inChords);
      across.Add(other.across);
      marks.Add(other.marks);
      headsOverOtherStaves += other.headsOverOtherStaves;
      if (firstOverStave.empty()) firstOverStave = other.firstOverStave;
      listed.insert(listed.end(), other.listed.begin(), other.listed.end());
    }
  };

  // listAll: Count lists every overlap it finds, not only the first of each kind.
  explicit NoteInk(IQVContext& context, bool listAll = false)
      : context_(context), listAll_(listAll) {}

  // The ink of the note parts and marks among the display objects of the page last built.
  [[nodiscard]] std::vector<Part> PartsOfPage() {
    std::vector<Part> parts;
    const auto* list = dynamic_cast<const DisplayList*>(&context_.GetDisplayList());
    if (list == nullptr) return parts;
    for (const auto& shown : list->GetObjects()) {
      const auto object = shown->GetObject();
      if (!object || !object->IsVisible()) continue;
      Part base;
      base.stave = object->GetStave().get();
      base.ruler = shown->GetRuler().get();
      base.kind = shown->GetDisplayType();
      base.gap = context_.GetLineGap();
      base.owner = object.get();
      if (const auto* display = dynamic_cast<const DisplayNote*>(shown.get())) {
        AddNoteParts(parts, base, *display);
      } else if (const auto* beam = dynamic_cast<const DisplayBeam*>(shown.get())) {
        AddBeamParts(parts, base, *beam);
      } else if (const auto* tuplet = dynamic_cast<const DisplayTriplet*>(shown.get())) {
        AddNumber(parts, base, *tuplet);
      } else if (const auto* tie = dynamic_cast<const DisplayTie*>(shown.get())) {
        AddTie(parts, base, *tie);
      } else if (base.kind == DisplayObjectType::Lyric) {
        AddWord(parts, base, *shown);
      } else if (base.kind == DisplayObjectType::Ornament) {
        AddRest(parts, base, *shown);
      }
    }
    return parts;
  }

  // Every part that inks over a head of its stave on its system, its own note's included, and
  // every head that inks into the five lines of another stave of the page.
  [[nodiscard]] Counts Count(const std::vector<Part>& parts) const {
    Counts counts;
    std::map<std::pair<const Ruler*, const Stave*>, std::vector<const Part*>> heads;
    for (const Part& part : parts) {
      if (part.kind == DisplayObjectType::Note) heads[{part.ruler, part.stave}].push_back(&part);
    }
    for (const Part& part : parts) {
      if (!Measured(part.kind) || part.note == nullptr) continue;
      const auto found = heads.find({part.ruler, part.stave});
      if (found == heads.end()) continue;
      for (const Part* head : found->second) {
        if (head == &part) continue;
        // Each box is rounded outward to whole units, so boxes that meet seem to overlap by up
        // to two units more than their ink does, a larger share of a smaller gap.
        if (!Overlap(part.box, head->box, std::max(1, head->gap / 8) + 2)) continue;
        // A head pair is counted once; two voices on one step at one tick share their head.
        if (part.kind == DisplayObjectType::Note &&
            (head < &part || (part.note->GetTick() == head->note->GetTick() &&
                              part.note->GetPitch() == head->note->GetPitch()))) {
          continue;
        }
        CountOverHead(counts, part, *head);
      }
    }
    CountOverStaves(counts, parts);
    CountMarks(counts, parts);
    return counts;
  }

 private:
  enum class Role { Head, Stem, Word, Rest, Tie, Beam, Number, OtherNoteInk, None };

  static Role RoleOf(const Part& part) {
    switch (part.kind) {
      case DisplayObjectType::Note:
        return part.note != nullptr ? Role::Head : Role::None;
      case DisplayObjectType::NoteStem:
        return Role::Stem;
      case DisplayObjectType::Lyric:
        return Role::Word;
      case DisplayObjectType::Ornament:
        return Role::Rest;
      case DisplayObjectType::Tie:
        return Role::Tie;
      case DisplayObjectType::Beam:
        return Role::Beam;
      case DisplayObjectType::Triplet:
        return Role::Number;
      case DisplayObjectType::NoteTail:
      case DisplayObjectType::NoteLedgerLines:
        return Role::OtherNoteInk;
      default:
        return Role::None;
    }
  }

  // The column of a mark; none for a note part.
  static std::optional<std::size_t> ColumnOf(Role role) {
    switch (role) {
      case Role::Rest:
        return 0;
      case Role::Word:
        return 1;
      case Role::Tie:
        return 2;
      case Role::Beam:
        return 3;
      case Role::Number:
        return 4;
      default:
        return std::nullopt;
    }
  }

  // Whether the mark is counted over the other part: over heads, stems and syllables; a
  // syllable over all ink of its system, a rest over other rests. Marks of a tie or beam are
  // not counted over the heads and stems of the notes it joins; a mark on another stave counts
  // only over a syllable, and a syllable over anything of its system.
  static bool Counted(const Part& mark, Role role, const Part& other) {
    if (&mark == &other || mark.owner == other.owner || other.ruler != mark.ruler) return false;
    const Role target = RoleOf(other);
    if (target == Role::None) return false;
    if (role == Role::Word) {
      // Two syllables count once.
      return target != Role::Word || &other < &mark;
    }
    const bool sameStave = other.stave == mark.stave;
    if (target == Role::Word) return true;
    if (!sameStave) return false;
    if (role == Role::Rest && target == Role::Rest) return &other < &mark;
    if (target != Role::Head && target != Role::Stem) return false;
    return other.note == nullptr || !Joins(mark, *other.note);
  }

  // The note is one the mark joins, or shares the head of one: another voice on its step at
  // its tick.
  static bool Joins(const Part& mark, const Note& note) {
    return std::ranges::any_of(mark.joined, [&](const Note* joined) {
      return joined == &note ||
             (joined->GetTick() == note.GetTick() && joined->GetPitch() == note.GetPitch());
    });
  }

  void CountMarks(Counts& counts, const std::vector<Part>& parts) const {
    std::map<const Ruler*, std::vector<const Part*>> byRuler;
    for (const Part& part : parts) {
      if (RoleOf(part) != Role::None) byRuler[part.ruler].push_back(&part);
    }
    for (const auto& [ruler, inked] : byRuler) {
      for (const Part* mark : inked) {
        const Role role = RoleOf(*mark);
        const auto column = ColumnOf(role);
        if (!column) continue;
        for (const Part* other : inked) {
          if (!Counted(*mark, role, *other)) continue;
          if (!Touch(*mark, *other, std::max(1, mark->gap / 8) + 2)) continue;
          CountMark(counts.marks, *column, *mark, *other, counts.listed);
        }
      }
    }
  }

  void CountMark(OverInk& over, std::size_t column, const Part& mark, const Part& other,
                 std::vector<std::string>& listed) const {
    std::array<int*, 5> columns{&over.rests, &over.words, &over.ties, &over.beams, &over.numbers};
    ++*columns[column];
    const std::string text =
        fmt::format("{} {} over {}", kMarkNames[column], DescribeMark(mark), DescribeMark(other));
    if (listAll_) listed.push_back(text);
    if (over.first[column].empty()) over.first[column] = text;
  }

  static std::string DescribeMark(const Part& part) {
    if (part.note != nullptr) return Describe(part);
    const auto* object = static_cast<const MusicObjectImpl*>(part.owner);
    std::string joins;
    for (const Note* note : part.joined) joins += fmt::format(" {}", note->GetId());
    return fmt::format("{} {} (tick {}, stave {}{}{}) kind {} at ({}, {}, {}, {})",
                       object->GetClassName(), object->GetId(), object->GetTick(),
                       part.stave != nullptr ? part.stave->GetStaveNumber() : -1,
                       joins.empty() ? "" : ", joins", joins, static_cast<int>(part.kind),
                       part.box.left, part.box.top, part.box.right, part.box.bottom);
  }

  // The ink of two parts meets by more than the tolerance: boxes overlap both ways; an
  // outline meets where a point along it lies inside the other part, or a box's centre inside
  // a closed outline.
  static bool Touch(const Part& a, const Part& b, int tolerance) {
    if (a.outline.empty() && b.outline.empty()) return Overlap(a.box, b.box, tolerance);
    if (!Overlap(a.box, b.box, -1)) return false;
    auto pointsInside = [tolerance](const Part& from, const Part& into) {
      return std::ranges::any_of(Samples(from),
                                 [&](Point p) { return Inside(p, into, tolerance); });
    };
    return pointsInside(a, b) || pointsInside(b, a);
  }

  // Points along the outline of a part, a few units apart; a box's centre.
  static std::vector<Point> Samples(const Part& part) {
    if (part.outline.empty()) {
      return {{(part.box.left + part.box.right) / 2, (part.box.top + part.box.bottom) / 2}};
    }
    std::vector<Point> points;
    const std::size_t count = part.outline.size();
    const std::size_t edges = count == 2 ? 1 : count;
    const int step = std::max(2, part.gap / 6);
    for (std::size_t i = 0; i < edges; ++i) {
      const Point from = part.outline[i];
      const Point to = part.outline[(i + 1) % count];
      const int length = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
      const int pieces = std::max(1, length / step);
      for (int k = 0; k <= pieces; ++k) {
        points.push_back(
            {from.x + (to.x - from.x) * k / pieces, from.y + (to.y - from.y) * k / pieces});
      }
    }
    return points;
  }

  // Inside a box by more than the tolerance, or inside a closed outline; never inside a line.
  static bool Inside(Point p, const Part& part, int tolerance) {
    if (part.outline.empty()) {
      return p.x > part.box.left + tolerance && p.x < part.box.right - tolerance &&
             p.y > part.box.top + tolerance && p.y < part.box.bottom - tolerance;
    }
    if (part.outline.size() < 3) return false;
    bool inside = false;
    const auto& o = part.outline;
    for (std::size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
      if ((o[i].y > p.y) != (o[j].y > p.y) &&
          p.x < static_cast<long long>(o[j].x - o[i].x) * (p.y - o[i].y) / (o[j].y - o[i].y) +
                    o[i].x) {
        inside = !inside;
      }
    }
    return inside;
  }

  static Box BoundsOf(const std::vector<Point>& points, int reach) {
    Box box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const Point& p : points) {
      box = {std::min(box.left, p.x - reach), std::min(box.top, p.y - reach),
             std::max(box.right, p.x + reach), std::max(box.bottom, p.y + reach)};
    }
    return box;
  }

  static void AddOutline(std::vector<Part>& parts, Part part, std::vector<Point> outline,
                         int reach) {
    if (outline.empty()) return;
    part.box = BoundsOf(outline, reach);
    part.outline = std::move(outline);
    parts.push_back(std::move(part));
  }

  void AddGlyph(std::vector<Part>& parts, Part part, SymbolIndex symbol, Point at, int gap) {
    const auto box = GlyphBox(symbol, at, gap);
    if (!box) return;
    part.box = *box;
    part.gap = gap;
    parts.push_back(std::move(part));
  }

  // Heads, signs, dots and flags as glyph boxes; stems and ledger lines as lines.
  void AddNoteParts(std::vector<Part>& parts, Part base, const DisplayNote& display) {
    base.note = dynamic_cast<const Note*>(static_cast<const MusicObjectImpl*>(base.owner));
    if (base.note == nullptr) return;
    const auto strokes = display.PartStrokes();
    if (Measured(base.kind)) {
      for (const auto& placed : strokes.symbols) {
        AddGlyph(parts, base, placed.symbol, placed.at, strokes.lineGap);
      }
    }
    if (base.kind != DisplayObjectType::NoteStem && base.kind != DisplayObjectType::NoteLedgerLines)
      return;
    for (const auto& line : strokes.lines) {
      AddOutline(parts, base, {line.from, line.to}, std::max(line.width / 2, 1));
    }
  }

  // The bands of a beam, and the stems and flags it draws as the stems and flags of no note.
  class BeamPainter final : public DisplayBeam::Painter {
   public:
    BeamPainter(NoteInk& ink, std::vector<Part>& parts, Part base, const Beam& beam)
        : ink_(ink), parts_(parts), base_(std::move(base)), beam_(beam) {}
    void Bands(Box line, int count, int xFrom, int xTo) override {
      for (const auto& bar : graphics::BeamBarPolygons(line, count, xFrom, xTo,
                                                       beam_.GetOrientation(), Gap(), HeadWidth()))
        AddOutline(parts_, base_, {bar.begin(), bar.end()}, 0);
    }
    void Stem(Box line, Point note) override {
      const auto stem =
          graphics::BeamStemLine(line, note, beam_.GetOrientation(), Gap(), HeadWidth(), 1.0);
      if (stem) StemPart({stem->line.from, stem->line.to}, NoteAt(note));
    }
    void StemAndTail(const Note& note, Point head) override {
      const auto strokes = DisplayNote::StemAndTail(note, head, true, Gap(), HeadWidth());
      for (const auto& line : strokes.lines) StemPart({line.from, line.to}, &note);
      Part flag = base_;
      flag.kind = DisplayObjectType::NoteTail;
      for (const auto& placed : strokes.symbols) {
        ink_.AddGlyph(parts_, flag, placed.symbol, placed.at, strokes.lineGap);
      }
    }
    void Line(Point from, Point to, int) override { StemPart({from, to}, nullptr); }

   private:
    int Gap() const { return base_.gap; }
    int HeadWidth() const { return beam_.GetContext()->GetHeadWidth(); }
    // The joined note whose head stands at the point.
    const Note* NoteAt(Point head) const {
      for (const Note* note : base_.joined) {
        const auto x = note->GetX();
        const auto y = note->GetY(graphics::OutputDeviceType::Printer);
        if (x && y && *x == head.x && *y == head.y) return note;
      }
      return nullptr;
    }
    void StemPart(std::vector<Point> line, const Note* note) {
      Part stem = base_;
      stem.kind = DisplayObjectType::NoteStem;
      stem.note = note;
      AddOutline(parts_, stem, std::move(line), 1);
    }

    NoteInk& ink_;
    std::vector<Part>& parts_;
    Part base_;
    const Beam& beam_;
  };

  static std::vector<const Note*> JoinedNotes(const Beam::NoteList& notes) {
    std::vector<const Note*> joined;
    for (const auto& entry : notes) {
      if (const auto note = std::dynamic_pointer_cast<const Note>(entry.lock())) {
        joined.push_back(note.get());
      }
    }
    return joined;
  }

  void AddBeamParts(std::vector<Part>& parts, Part base, const DisplayBeam& display) {
    const auto* beam = dynamic_cast<const Beam*>(static_cast<const MusicObjectImpl*>(base.owner));
    if (beam == nullptr || base.kind != DisplayObjectType::Beam) return;
    base.joined = JoinedNotes(beam->GetNotes());
    BeamPainter painter(*this, parts, base, *beam);
    display.Paint(painter, graphics::OutputDeviceType::Printer);
  }

  void AddTie(std::vector<Part>& parts, Part base, const DisplayTie& display) {
    const auto* tie = dynamic_cast<const Tie*>(static_cast<const MusicObjectImpl*>(base.owner));
    if (tie == nullptr || base.kind != DisplayObjectType::Tie) return;
    const auto chord = display.Chord(graphics::OutputDeviceType::Printer);
    if (!chord) return;
    for (const auto& end : {tie->GetTieFrom(), tie->GetTieTo()}) {
      if (const auto* note = dynamic_cast<const Note*>(end.get())) base.joined.push_back(note);
    }
    const int steps = std::max(context_.GetDisplaySettings().curveAccuracy, 1);
    AddOutline(parts, base,
               graphics::CurvePolygon(*chord, tie->GetCurveHeight(), tie->GetCurveThickness(),
                                      steps, DisplayTie::kCurveSpan, std::nullopt),
               0);
  }

  // The digit, where the tuplet draws it.
  void AddNumber(std::vector<Part>& parts, Part base, const DisplayTriplet& display) {
    const auto* tuplet =
        dynamic_cast<const Triplet*>(static_cast<const MusicObjectImpl*>(base.owner));
    if (tuplet == nullptr || base.kind != DisplayObjectType::Triplet ||
        !display.Chord(graphics::OutputDeviceType::Printer))
      return;
    const int gap = base.gap;
    const Point at = display.GetPosition();
    AddGlyph(parts, base,
             DisplayTriplet::kFirstDigit + DisplayTriplet::ShownDigit(tuplet->GetNumberToShow()),
             {at.x - gap / 2, at.y + 2 * gap / 3}, gap);
  }

  // The text of a syllable: its display rectangle holds a line gap of margin on each side.
  static void AddWord(std::vector<Part>& parts, Part base, const IDisplayable& shown) {
    const Box rect = shown.GetRect();
    base.box = {rect.left + base.gap, rect.top + base.gap, rect.right - base.gap,
                rect.bottom - base.gap};
    parts.push_back(std::move(base));
  }

  void AddRest(std::vector<Part>& parts, const Part& base, const IDisplayable& shown) {
    const auto* rest =
        dynamic_cast<const Ornament*>(static_cast<const MusicObjectImpl*>(base.owner));
    if (rest == nullptr || !rest->IsRest()) return;
    const SymbolIndex symbol = rest->GetCharCode();
    const auto fonts = symboldrawing::MusicFonts(context_, base.gap);
    const auto offset = Ornament::GlyphOffset(symbol, symboldrawing::MeasureSymbol(symbol, fonts));
    const Point at = shown.GetPosition();
    AddGlyph(parts, base, symbol, {at.x + offset.x, at.y + offset.y}, base.gap);
  }

  static bool Measured(DisplayObjectType kind) {
    return kind == DisplayObjectType::Note || kind == DisplayObjectType::NoteAccident ||
           kind == DisplayObjectType::NoteDot || kind == DisplayObjectType::NoteTail;
  }

  // Overlapping by more than the tolerance both ways.
  static bool Overlap(const Box& a, const Box& b, int tolerance) {
    const int wide = std::min(a.right, b.right) - std::max(a.left, b.left);
    const int high = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return wide > tolerance && high > tolerance;
  }

  static std::string Describe(const Part& part) {
    return fmt::format("note {} (tick {}, step {}) kind {} at ({}, {}, {}, {})", part.note->GetId(),
                       part.note->GetTick(), part.note->GetPitch(), static_cast<int>(part.kind),
                       part.box.left, part.box.top, part.box.right, part.box.bottom);
  }

  void CountOverHead(Counts& counts, const Part& part, const Part& head) const {
    OverHeads& over =
        part.note->GetTick() == head.note->GetTick() ? counts.inChords : counts.across;
    switch (part.kind) {  // one count per kind measured
      case DisplayObjectType::NoteAccident:
        ++over.signs;
        break;
      case DisplayObjectType::NoteDot:
        ++over.dots;
        break;
      case DisplayObjectType::NoteTail:
        ++over.flags;
        break;
      default:
        ++over.heads;
        break;
    }
    const std::string text = Describe(part) + " over the head of " + Describe(head);
    if (listAll_) counts.listed.push_back(text);
    if (over.first.empty()) over.first = text;
    if (over.firstSign.empty() && part.kind == DisplayObjectType::NoteAccident) {
      over.firstSign = text;
    }
  }

  // The lines of each stave of each system on the page, from its top line to its bottom one.
  void CountOverStaves(Counts& counts, const std::vector<Part>& parts) const {
    struct Lines {
      const Ruler* ruler;
      const Stave* stave;
      int top;
      int bottom;
    };
    std::vector<Lines> lines;
    const int gap = context_.GetLineGap();
    for (const Part& part : parts) {
      if (part.kind != DisplayObjectType::Note || part.ruler == nullptr) continue;
      if (std::ranges::any_of(lines, [&](const Lines& l) { return l.ruler == part.ruler; }))
        continue;
      for (const auto& stave : part.ruler->GetStaves()) {
        if (!stave->IsShownOn(graphics::OutputDeviceType::Printer)) continue;
        const int top =
            part.ruler->GetTop() + stavegeometry::TopLine(part.ruler->BandOf(*stave), gap);
        lines.push_back({part.ruler, stave.get(), top, top + 4 * gap});
      }
    }
    for (const Part& part : parts) {
      if (part.kind != DisplayObjectType::Note) continue;
      for (const Lines& other : lines) {
        if (other.ruler == part.ruler && other.stave == part.stave) continue;
        if (part.box.bottom - gap / 8 <= other.top || part.box.top + gap / 8 >= other.bottom)
          continue;
        // Another system counts only where the head stands over its staves' width.
        if (other.ruler != part.ruler && (part.box.right < other.ruler->GetLeftXPos() ||
                                          part.box.left > other.ruler->GetRightXPos()))
          continue;
        ++counts.headsOverOtherStaves;
        const std::string text =
            Describe(part) + fmt::format(" in the lines ({}, {}) of stave {}", other.top,
                                         other.bottom, other.stave->GetStaveNumber());
        if (counts.firstOverStave.empty()) counts.firstOverStave = text;
        if (listAll_) counts.listed.push_back(text);
        break;
      }
    }
  }

  // The glyph's ink at the point, in the music font sized for the line gap; none for a glyph
  // the fonts lack.
  std::optional<Box> GlyphBox(SymbolIndex symbol, geom::Point<int> at, int gap) {
    const gdi::MusicFace* face = FaceOf(symbol);
    if (face == nullptr) return std::nullopt;
    const int mapped = FontUtils::GetSymbolGlyph(symbol);
    const auto code = static_cast<std::uint8_t>(mapped != 0 ? mapped : symbol);
    if (face->GlyphOf(code) == 0) return std::nullopt;
    const auto& ink = face->InkOf(code);
    if (ink.right <= ink.left) return std::nullopt;
    const double em = gap * graphics::win::kMusicFontScale;
    return Box{at.x + static_cast<int>(std::floor(ink.left * em)),
               at.y - static_cast<int>(std::ceil(ink.top * em)),
               at.x + static_cast<int>(std::ceil(ink.right * em)),
               at.y - static_cast<int>(std::floor(ink.bottom * em))};
  }

  const gdi::MusicFace* FaceOf(SymbolIndex symbol) {
    const std::string secondary = FontUtils::GetSymbolFontName(symbol);
    const std::string family =
        secondary.empty() ? context_.GetControlFlags().musicFontName : secondary;
    auto& face = faces_[family];
    if (!face) {
      auto made = gdi::FontSystem::Instance().MusicFaceFor(family);
      if (made) face = *made;
    }
    return face.get();
  }

  IQVContext& context_;
  bool listAll_;
  std::map<std::string, std::shared_ptr<const gdi::MusicFace>> faces_;
};

}  // namespace qv::test
