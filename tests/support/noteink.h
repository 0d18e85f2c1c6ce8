#pragma once
// Where the notes of the page last built put their ink, measured from the geometry the page
// build places, not from pixels: each head, shown sign, dot and flag is its glyph's ink box in
// the music font at the point its part draws it. Counts the parts that ink over a head of
// their stave, of their own chord or at another tick, and the heads that ink into the lines of
// another stave or system.

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drawing/pagedrawing.h"
#include "platform/gdi/fontsystem.h"
#include "qvcore/display/displaylist.h"
#include "qvcore/display/displaynote.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/fontutils.h"
#include "qvcore/layout/ruler.h"
#include "qvcore/model/stave.h"
#include "qvcore/notes/note.h"
#include "qvcore/records/iqvcontext.h"

namespace qv::test {

class NoteInk {
 public:
  using Box = geom::Rect<int>;  // page units, y down

  struct Part {
    const Note* note = nullptr;
    const Stave* stave = nullptr;
    const Ruler* ruler = nullptr;
    DisplayObjectType kind = DisplayObjectType::Note;
    Box box;
    int gap = 0;  // the line gap the part is drawn at
  };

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
    std::vector<std::string> listed;  // every overlap, when asked for

    void Add(const Counts& other) {
      inChords.Add(other.inChords);
      across.Add(other.across);
      headsOverOtherStaves += other.headsOverOtherStaves;
      if (firstOverStave.empty()) firstOverStave = other.firstOverStave;
      listed.insert(listed.end(), other.listed.begin(), other.listed.end());
    }
  };

  // listAll: Count lists every overlap it finds, not only the first of each kind.
  explicit NoteInk(IQVContext& context, bool listAll = false)
      : context_(context), listAll_(listAll) {}

  // The ink of the note parts among the display objects of the page last built.
  [[nodiscard]] std::vector<Part> PartsOfPage() {
    std::vector<Part> parts;
    const auto* list = dynamic_cast<const DisplayList*>(&context_.GetDisplayList());
    if (list == nullptr) return parts;
    for (const auto& shown : list->GetObjects()) {
      const auto* display = dynamic_cast<const DisplayNote*>(shown.get());
      const auto kind = shown->GetDisplayType();
      if (display == nullptr || !Measured(kind)) continue;
      const auto* note = dynamic_cast<const Note*>(shown->GetObject().get());
      if (note == nullptr || !note->IsVisible()) continue;
      const auto strokes = display->PartStrokes();
      for (const auto& placed : strokes.symbols) {
        const auto box = GlyphBox(placed.symbol, placed.at, strokes.lineGap);
        if (!box) continue;
        parts.push_back(
            {note, note->GetStave().get(), shown->GetRuler().get(), kind, *box, strokes.lineGap});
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
    return counts;
  }

 private:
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
            part.ruler->GetTop() + gap * stave->GetSpaceAbove() + stave->GetScreenOffset();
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
