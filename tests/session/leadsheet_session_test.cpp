// Session: a lead sheet written from nothing as the user guide teaches: a 3/4 time signature and
// repeat marks from their palettes and every note entered with Go To and Space, a slur and a
// triplet with the mouse, syllables typed with the Lyric tool under quavers. The exported MIDI
// file is checked note by note; the printed PDF is checked from its text boxes: the syllables
// do not overlap and stand centred under their notes; and from its drawing: the triplet's number
// stands beside its notes, and every slur and tie ends at its notes. Auto Layout, then the same
// checks again.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "qvcore/palettes/iconbuttons.h"
#include "qvcore/palettes/palettebutton.h"
#include "qvcore/palettes/propertybuttons.h"
#include "qvcore/palettes/prototypebuttons.h"
#include "session/sessiontest.h"
#include "session/writingsession.h"
#include "support/session/exportednotes.h"
#include "support/session/framebuttons.h"
#include "support/session/pdfdrawing.h"
#include "support/session/screenpage.h"
#include "support/session/songnotes.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

constexpr double kCentredWithin = 2.5;  // points
constexpr double kHeadWidth = 8.0;      // points
constexpr int kLyricLine = 23;          // stave position under the stave where a lyric is clicked
constexpr int kLeadB4 = 35, kLeadD5 = 37;
// How far, in line gaps, a tuplet's number may stand off its notes' heads and stems, and a
// curve's end off its notes.
constexpr double kNumberReach = 1.5;
constexpr double kCurveReach = 1.5;
// The music font's glyph for the digit 3 as pdftotext reads it (U+F0D5).
constexpr std::string_view kTupletThree = "\xEF\x83\x95";

// A word pdftotext found, in points from the page's top left.
struct PdfWord {
  std::string text;
  double xMin, yMin, xMax, yMax;
  [[nodiscard]] double Middle() const { return (xMin + xMax) / 2; }
};

std::vector<PdfWord> PdfWords(const fs::path& pdf) {
  const std::string output = PdfToolOutput("pdftotext -bbox", pdf, "-");
  std::vector<PdfWord> words;
  const std::regex word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  for (std::sregex_iterator it(output.begin(), output.end(), word), end; it != end; ++it) {
    words.push_back({(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                     std::stod((*it)[4])});
  }
  return words;
}

// The staves of a printed page, from their long horizontal lines: each stave's middle line, the
// line gap and how far the lines reach left and right.
struct PrintedStaves {
  std::vector<double> middles;
  double gap = 0;
  double left = 0;
  double right = 0;

  [[nodiscard]] std::size_t Nearest(double y) const {
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < middles.size(); ++i) {
      if (std::abs(middles[i] - y) < std::abs(middles[nearest] - y)) nearest = i;
    }
    return nearest;
  }
};

PrintedStaves StavesOf(const PdfDrawing& page) {
  constexpr double kLongLine = 100;  // points
  std::vector<double> ys;
  PrintedStaves staves{{}, 0, 1e9, 0};
  for (const PdfLine& line : page.strokes) {
    if (std::abs(line.from.y - line.to.y) > 0.01 || std::abs(line.to.x - line.from.x) < kLongLine)
      continue;
    ys.push_back(line.from.y);
    staves.left = std::min({staves.left, line.from.x, line.to.x});
    staves.right = std::max({staves.right, line.from.x, line.to.x});
  }
  std::ranges::sort(ys);
  std::vector<std::vector<double>> groups;
  for (const double y : ys) {
    if (!groups.empty() && y - groups.back().back() < 0.5) continue;
    if (groups.empty() || y - groups.back().back() > 10) groups.emplace_back();
    groups.back().push_back(y);
  }
  for (const auto& lines : groups) {
    if (lines.size() != 5) continue;
    staves.middles.push_back(lines[2]);
    staves.gap = (lines[4] - lines[0]) / 4;
  }
  return staves;
}

bool IsStem(const PdfLine& line, double gap) {
  const double length = std::abs(line.to.y - line.from.y);
  return std::abs(line.to.x - line.from.x) < 0.01 && length > 2 * gap && length < 5 * gap;
}

// The tuplet's number as drawn: the glyph placed where pdftotext reads the digit 3.
std::optional<PdfGlyph> TupletNumber(const PdfDrawing& page, const std::vector<PdfWord>& words) {
  const auto word = std::ranges::find(words, kTupletThree, &PdfWord::text);
  if (word == words.end()) return std::nullopt;
  const auto glyph = std::ranges::find_if(page.glyphs, [&](const PdfGlyph& g) {
    return std::abs(g.origin.x - word->xMin) < 0.5 && g.origin.y >= word->yMin &&
           g.origin.y <= word->yMax;
  });
  if (glyph == page.glyphs.end()) return std::nullopt;
  return *glyph;
}

bool SameGlyph(const PdfGlyph& a, const PdfGlyph& b) {
  return std::abs(a.origin.x - b.origin.x) < 0.1 && std::abs(a.origin.y - b.origin.y) < 0.1;
}

std::string Described(const PdfBox& box) {
  return "(" + std::to_string(box.left) + ", " + std::to_string(box.top) + ")-(" +
         std::to_string(box.right) + ", " + std::to_string(box.bottom) + ")";
}

class LeadSheetSession : public PaletteEntrySession {
 protected:
  ~LeadSheetSession() override {
    std::error_code ignored;
    for (int print = 1; print <= prints_; ++print) fs::remove(PrintedCopy(print), ignored);
  }

  // A palette entry, then Go To the bar and Space: the entry placed at the bar's start.
  void PlaceFromPalette(const std::string& what, const char* letter, const PaletteButton& button,
                        int bar) {
    ASSERT_NO_FATAL_FAILURE(EnterFromPalette(what, letter, button, bar));
    session.AnswerDialogIfShown("Return");
    ASSERT_TRUE(session.Menu("p", letter)) << session.Where();
    ClickTool(kPointerTool);
  }

  void Join(const std::string& what, int toolId, Tick from, int fromPosition, Tick to,
            int toPosition) {
    session.Step(what);
    const auto a = Place(from, fromPosition);
    const auto b = Place(to, toPosition);
    ASSERT_TRUE(a && b) << session.Where();
    ClickTool(toolId);
    session.Display().Drag(a->x, a->y, b->x, b->y);
    session.AnswerDialogIfShown("Return");
    ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
    ClickTool(kNoteTool);
  }

  // Lyric tool, a click under the first note, each syllable typed and Tab to the next.
  void Lyrics(Tick first, const std::vector<std::string>& syllables) {
    session.Step("lyrics under the quavers");
    const auto at = Place(first, kLyricLine);
    ASSERT_TRUE(at) << session.Where();
    ClickTool(kLyricTool);
    session.Display().Click(at->x, at->y);
    ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
    for (std::size_t i = 0; i < syllables.size(); ++i) {
      for (const char c : syllables[i]) session.Keys(std::string(1, c));
      session.Keys(i + 1 < syllables.size() ? "Tab" : "Return");
      ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
    }
    ClickTool(kPointerTool);
  }

  // Ctrl+P to a PDF file; its words.
  std::vector<PdfWord> Print(const std::string& what) {
    session.Step("print " + what + " to a PDF file");
    for (const auto& old : PdfFilesIn(session.Home())) fs::remove(old);
    session.Keys("ctrl+p");
    EXPECT_TRUE(session.WaitForDialog()) << session.Where();
    session.Display().Keys("Down");
    EXPECT_TRUE(session.AnswerDialog("Return")) << session.Where();
    std::vector<PdfWord> words;
    session.WaitUntil(
        [&] {
          const auto pdfs = PdfFilesIn(session.Home());
          if (pdfs.empty() || !IsWholePdf(pdfs.front())) return false;
          if ((words = PdfWords(pdfs.front())).empty()) return false;
          printed_ = PrintedCopy(++prints_);
          fs::copy_file(pdfs.front(), printed_, fs::copy_options::overwrite_existing);
          return true;
        },
        60s);
    return words;
  }

  // The syllables as printed: no two overlap, and each stands centred under a note head, the
  // printed word nearest above it on the page.
  void ExpectSyllablesPrinted(const std::vector<PdfWord>& words,
                              const std::vector<std::string>& syllables) {
    std::vector<PdfWord> printed;
    for (const std::string& syllable : syllables) {
      const auto found = std::ranges::find(words, syllable, &PdfWord::text);
      EXPECT_NE(found, words.end()) << "\"" << syllable << "\" is not printed apart";
      if (found != words.end()) printed.push_back(*found);
    }
    for (std::size_t i = 1; i < printed.size(); ++i) {
      EXPECT_LE(printed[i - 1].xMax, printed[i].xMin + 0.5)
          << "\"" << printed[i - 1].text << "\" overlaps \"" << printed[i].text << "\"";
    }
    // Music glyphs print as words without letters or digits. A note's glyph starts with its
    // head (a stem and flag stand right of it); the syllable's note is the one whose head's
    // middle is nearest, among the notes just above the syllable.
    for (const PdfWord& syllable : printed) {
      std::optional<double> nearest;
      for (const PdfWord& glyph : words) {
        const double width = glyph.xMax - glyph.xMin;
        if (std::ranges::any_of(glyph.text, [](unsigned char c) { return std::isalnum(c); }) ||
            width < kHeadWidth - 1 || width > 3 * kHeadWidth || glyph.yMin > syllable.yMin ||
            glyph.yMax < syllable.yMin - kHeadWidth)
          continue;
        const double off = glyph.xMin + kHeadWidth / 2 - syllable.Middle();
        if (!nearest || std::abs(off) < std::abs(*nearest)) nearest = off;
      }
      ASSERT_TRUE(nearest) << "no note above \"" << syllable.text << "\"";
      EXPECT_LE(std::abs(*nearest), kCentredWithin)
          << "\"" << syllable.text << "\" is not centred under its note";
    }
  }

  // The triplet in bar 3 of the first system: its number stands within the span of its three
  // notes and beside them (heads, and stems up to the beam), nearest their stave.
  void ExpectTupletNumberBesideItsNotes(const PdfDrawing& page, const std::vector<PdfWord>& words) {
    const auto number = TupletNumber(page, words);
    ASSERT_TRUE(number) << "no tuplet number printed";
    EXPECT_EQ(std::ranges::count(words, kTupletThree, &PdfWord::text), 1);
    const PrintedStaves staves = StavesOf(page);
    ASSERT_FALSE(staves.middles.empty()) << "no stave printed";
    const double g = staves.gap;
    const auto bar = [&](const char* text) {
      return std::ranges::find(words, text, &PdfWord::text);
    };
    const auto three = bar("3");
    const auto four = bar("4");
    ASSERT_TRUE(three != words.end() && four != words.end() &&
                std::abs(three->yMin - four->yMin) < 1)
        << "bars 3 and 4 do not start on one system";
    std::vector<PdfGlyph> notes;
    for (const PdfGlyph& glyph : page.glyphs) {
      if (glyph.font == number->font && glyph.origin.x > three->xMin &&
          glyph.origin.x < four->xMin && glyph.origin.y > three->yMax &&
          glyph.origin.y < three->yMax + 10 * g && glyph.ink.Width() > 0.8 * g &&
          !SameGlyph(glyph, *number))
        notes.push_back(glyph);
    }
    std::ranges::sort(notes, {}, [](const PdfGlyph& glyph) { return glyph.origin.x; });
    ASSERT_GE(notes.size(), 3U) << "the triplet's notes are not printed in bar 3";
    notes.resize(3);
    PdfBox reach = notes.front().ink;
    double middle = 0;
    for (const PdfGlyph& note : notes) {
      reach = {std::min(reach.left, note.ink.left), std::min(reach.top, note.ink.top),
               std::max(reach.right, note.ink.right), std::max(reach.bottom, note.ink.bottom)};
      middle += note.origin.y / 3;
      for (const PdfLine& stem : page.strokes) {
        const double top = std::min(stem.from.y, stem.to.y);
        const double bottom = std::max(stem.from.y, stem.to.y);
        if (!IsStem(stem, g) || stem.from.x < note.ink.left - 1 ||
            stem.from.x > note.ink.right + 1 || bottom < note.ink.top - 1 ||
            top > note.ink.bottom + 1)
          continue;
        reach.top = std::min(reach.top, top);
        reach.bottom = std::max(reach.bottom, bottom);
      }
    }
    // The bracket's ends stand at the stems, up to half a head beside the heads.
    const PdfBox& ink = number->ink;
    EXPECT_GE(ink.left, notes.front().ink.left - g / 2) << "the number " << Described(ink);
    EXPECT_LE(ink.right, notes.back().ink.right + g / 2) << "the number " << Described(ink);
    const double off = std::max({reach.top - ink.bottom, ink.top - reach.bottom, 0.0});
    EXPECT_LE(off, kNumberReach * g) << "the number " << Described(ink) << " stands " << off / g
                                     << " gaps off its notes " << Described(reach);
    EXPECT_EQ(staves.Nearest((ink.top + ink.bottom) / 2), staves.Nearest(middle))
        << "the number " << Described(ink) << " is nearer another system";
  }

  // Every slur and tie (a filled curve away from the tuplet's number) starts and ends at a
  // note: its end within a little of a note's glyph or stem, unless it runs off a system's end.
  void ExpectCurvesEndAtTheirNotes(const PdfDrawing& page, const std::vector<PdfWord>& words) {
    constexpr std::size_t kCurvePoints = 12;
    const auto number = TupletNumber(page, words);
    ASSERT_TRUE(number) << "no tuplet number printed";
    const PrintedStaves staves = StavesOf(page);
    const double g = staves.gap;
    std::vector<PdfBox> notes;
    for (const PdfGlyph& glyph : page.glyphs) {
      if (glyph.font == number->font && !SameGlyph(glyph, *number)) notes.push_back(glyph.ink);
    }
    for (const PdfLine& stem : page.strokes) {
      if (IsStem(stem, g))
        notes.push_back({stem.from.x, std::min(stem.from.y, stem.to.y), stem.from.x,
                         std::max(stem.from.y, stem.to.y)});
    }
    int curves = 0;
    for (const auto& outline : page.outlines) {
      if (outline.size() < kCurvePoints) continue;
      const auto [first, last] = std::ranges::minmax(outline, {}, &PdfPoint::x);
      const PdfPoint middle{(first.x + last.x) / 2, (first.y + last.y) / 2};
      if (number->ink.DistanceTo(middle) < 2 * g) continue;  // the tuplet's bracket
      ++curves;
      for (const PdfPoint end : {first, last}) {
        if (end.x > staves.right - g || end.x < staves.left + g) continue;
        double nearest = 1e9;
        for (const PdfBox& note : notes) nearest = std::min(nearest, note.DistanceTo(end));
        EXPECT_LE(nearest, kCurveReach * g)
            << "a curve from (" << first.x << ", " << first.y << ") to (" << last.x << ", "
            << last.y << ") ends " << nearest / g << " gaps off any note";
      }
    }
    EXPECT_GE(curves, 1) << "no slur printed";
  }

  // Beside the home, where the next print's search for its file does not find it.
  fs::path PrintedCopy(int print) const {
    return session.Home().parent_path() /
           (session.Home().filename().string() + "-" + std::to_string(print) + ".pdf");
  }

  // The PDF last printed, kept with the report when its checks fail.
  void KeepPrinted() {
    const auto folder = session.KeepForReport();
    fs::copy_file(printed_, folder / printed_.filename(), fs::copy_options::overwrite_existing);
  }

  fs::path printed_;
  int prints_ = 0;
};

TEST_F(LeadSheetSession, ALeadSheetWrittenWithGoToAndSpacePlaysAndPrintsAsWritten) {
  file_ = session.Home() / "leadsheet.qvw";
  const fs::path exported = session.Home() / "leadsheet.mid";
  ASSERT_TRUE(Start()) << session.Where();
  SaveAs(file_);

  const auto signatures = TimeSigButtons();
  const auto threeFour = std::ranges::find_if(
      signatures, [](const TimeSigButton& b) { return b.numerator == 3 && b.denominator == 4; });
  ASSERT_NE(threeFour, signatures.end());
  PlaceFromPalette("3/4 from the Time Signatures palette at bar 1", "i", threeFour->button, 1);
  const auto regions = PrototypeButtons(PaletteKind::Region);
  const auto start = std::ranges::find(regions, PrototypeKind::RepeatStart, &PrototypeButton::kind);
  const auto end = std::ranges::find(regions, PrototypeKind::RepeatEnd, &PrototypeButton::kind);
  ASSERT_TRUE(start != regions.end() && end != regions.end());
  PlaceFromPalette("a repeat start at bar 2", "g", start->button, 2);
  PlaceFromPalette("a repeat end at bar 5", "g", end->button, 5);
  ClickTool(kNoteTool);

  session.Step("bar 1: crotchets B4 C5 D5");
  GotoBar(1);
  Press({"3", "space", "Tab", "Up", "space", "Tab", "Up", "space"});
  session.Step("bar 2: quavers E5 D5 C5 B4, crotchet C5");
  GotoBar(2);
  Press({"4", "Up", "Up", "Up", "space", "Tab", "Down", "space", "Tab", "Down", "space"});
  Press({"Tab", "Down", "space", "Tab", "3", "Up", "space"});
  session.Step("bar 3: quavers B4 C5 D5 made a triplet, minim D5");
  GotoBar(3);
  Press({"4", "space", "Tab", "Up", "space", "Tab", "Up", "space"});
  Join("the triplet", kTupletTool, 1440, kLeadB4, 1680, kLeadD5);
  GotoBar(3);
  Press({"3", "Tab", "2", "Up", "Up", "space"});
  session.Step("bar 4: dotted minim C5");
  GotoBar(4);
  Press({"2", "period", "Up", "space", "period", "period"});
  session.Step("bar 5: crotchets B4 C5 D5 under a slur");
  GotoBar(5);
  Press({"3", "space", "Tab", "Up", "space", "Tab", "Up", "space"});
  Join("the slur", kSlurTool, 2880, kLeadB4, 3360, kLeadD5);
  session.Step("bars 6 to 8");
  GotoBar(6);
  Press({"3", "Up", "Up", "space", "Tab", "Down", "space", "Tab", "Down", "space"});
  GotoBar(7);
  Press({"2", "Up", "space", "Tab", "3", "Up", "space"});
  GotoBar(8);
  Press({"2", "period", "space", "period", "period"});
  const std::vector<std::string> syllables{"sing", "a", "sweet", "song"};
  Press({"4"});
  Lyrics(720, syllables);
  if (HasFailure()) return;

  session.Keys("ctrl+s");
  session.Step("export as MIDI through File > Save As");
  session.Menu("f", "a");
  ASSERT_TRUE(session.AnswerFileDialog(exported)) << session.Where();
  ASSERT_TRUE(session.WaitForTitle("leadsheet.mid")) << session.Where();

  session.Step("check the exported notes one by one");
  const std::vector<WrittenNote> sheet{
      {0, kMidiB4, 240},    {240, kMidiC5, 240},  {480, kMidiD5, 240},  {720, kMidiE5, 120},
      {840, kMidiD5, 120},  {960, kMidiC5, 120},  {1080, kMidiB4, 120}, {1200, kMidiC5, 240},
      {1440, kMidiB4, 80},  {1520, kMidiC5, 80},  {1600, kMidiD5, 80},  {1680, kMidiD5, 480},
      {2160, kMidiC5, 720}, {2880, kMidiB4, 240}, {3120, kMidiC5, 240}, {3360, kMidiD5, 240},
      {3600, kMidiD5, 240}, {3840, kMidiC5, 240}, {4080, kMidiB4, 240}, {4320, kMidiC5, 480},
      {4800, kMidiD5, 240}, {5040, kMidiB4, 720},
  };
  ASSERT_NO_FATAL_FAILURE(
      ExpectExportedAsWritten(ReadExportedNotes(exported), sheet, "lead sheet"));
  const auto counts = SongObjectCounts(file_);
  for (const char* kind : {"Slur", "Lyric", "Triplet"})
    EXPECT_TRUE(counts.contains(kind)) << "no " << kind << ": " << testing::PrintToString(counts);
  const auto globals = SongGlobalCounts(file_);
  EXPECT_GE(globals.size(), 3U) << "a time signature and the two repeat marks: "
                                << testing::PrintToString(globals);

  const auto printed = Print("the lead sheet");
  ExpectSyllablesPrinted(printed, syllables);
  const PdfDrawing drawn = ReadPdfDrawing(printed_);
  ExpectTupletNumberBesideItsNotes(drawn, printed);
  ExpectCurvesEndAtTheirNotes(drawn, printed);
  if (HasFailure()) KeepPrinted();

  ASSERT_NO_FATAL_FAILURE(AutoLayoutAll());
  const auto laidOut = Print("the lead sheet after Auto Layout");
  ExpectSyllablesPrinted(laidOut, syllables);
  const PdfDrawing laidOutDrawn = ReadPdfDrawing(printed_);
  ExpectTupletNumberBesideItsNotes(laidOutDrawn, laidOut);
  ExpectCurvesEndAtTheirNotes(laidOutDrawn, laidOut);
  if (HasFailure()) KeepPrinted();
}

}  // namespace
}  // namespace qv::test
