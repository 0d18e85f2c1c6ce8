// Session: a two-stave piece written from nothing as the user guide teaches: a second stave by
// Tools > Add Stave made a bass stave from the Clefs palette, notes by Go To and Space on each
// stave, a key change placed on each stave from the Key Signatures palette, two tempo marks
// from the MIDI Events palette and a rest from the Rests palette in the last bar. Then Edit >
// Select All and Tools > Auto Layout with its default options, a print to PDF, an export as
// MIDI and a save: the rest is on the printed page, the export holds every note as written and
// one tempo per tick, and the saved score, opened again in a new start and saved, is the same
// song.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "qvcore/palettes/palettebutton.h"
#include "qvcore/palettes/propertybuttons.h"
#include "qvcore/palettes/prototypebuttons.h"
#include "session/sessiontest.h"
#include "session/writingsession.h"
#include "support/session/exportednotes.h"
#include "support/session/pdfdrawing.h"
#include "support/session/screenpage.h"
#include "support/session/songnotes.h"
#include "support/session/songoutline.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

constexpr int kPieceMiddleLine = 35;
constexpr int kPieceGMajor = 9;
constexpr int kPieceMinimRest = 5;
constexpr int kPieceBassClef = 1;
constexpr int kPieceKeyB2 = 47, kPieceKeyB4 = 71, kPieceKeyC5 = 72, kPieceKeyD5 = 74;
constexpr Tick kPieceRestTick = 3360;
constexpr long kPieceBar = 960;

// A symbol of the music font as pdftotext reads it: code c becomes U+F000 + c.
std::string PrintedSymbol(int code) {
  const unsigned point = 0xF000U + static_cast<unsigned>(code);
  return {static_cast<char>(0xE0U | (point >> 12)),
          static_cast<char>(0x80U | ((point >> 6) & 0x3FU)),
          static_cast<char>(0x80U | (point & 0x3FU))};
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    ++count;
  return count;
}

class GrandStaffSession : public PaletteEntrySession {
 protected:
  // The Pointer tool (Esc) and a click on the stave's middle line at the tick: the marker
  // stands there and the stave is the current one.
  void MarkerOnStave(std::size_t stave, Tick tick) {
    Press({"Escape"});
    const auto main = session.MainWindow();
    if (main && main->title.find("edited") != std::string::npos) {
      ASSERT_TRUE(SaveByCtrlS(file_));
    }
    const auto at =
        PlaceOnScreen(file_, page_.width, page_.height, dpi_, tick, kPieceMiddleLine, stave);
    ASSERT_TRUE(at) << "stave " << stave + 1 << " is not on the first page\n" << session.Where();
    session.Display().Click(page_.x + at->x, page_.y + at->y);
    ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
  }

  // Ctrl+P to a PDF file; its text as pdftotext reads it, empty when nothing was printed.
  std::string Print() {
    session.Step("print to a PDF file");
    for (const auto& old : PdfFilesIn(session.Home())) fs::remove(old);
    session.Keys("ctrl+p");
    EXPECT_TRUE(session.WaitForDialog()) << session.Where();
    session.Display().Keys("Down");
    EXPECT_TRUE(session.AnswerDialog("Return")) << session.Where();
    std::string text;
    session.WaitUntil(
        [&] {
          const auto pdfs = PdfFilesIn(session.Home());
          if (pdfs.empty() || !IsWholePdf(pdfs.front())) return false;
          text = PdfToolOutput("pdftotext", pdfs.front(), "-");
          return !text.empty();
        },
        60s);
    return text;
  }

  void SaveAsThrough(const fs::path& path) {
    session.Step("save as " + path.filename().string());
    session.Menu("f", "a");
    ASSERT_TRUE(session.AnswerFileDialog(path)) << session.Where();
    ASSERT_TRUE(session.WaitForTitle(path.filename().string())) << session.Where();
  }
};

TEST_F(GrandStaffSession, APieceWithAKeyChangeTempoMarksAndARestKeepsThemThroughLayout) {
  file_ = session.Home() / "piece.qvw";
  const fs::path exported = session.Home() / "piece.mid";
  const fs::path laidOut = session.Home() / "laidout.qvw";
  const fs::path reopened = session.Home() / "reopened.qvw";
  ASSERT_TRUE(Start()) << session.Where();
  SaveAs(file_);

  session.Step("a second stave through Tools > Add Stave");
  ASSERT_TRUE(session.Menu("t", "s")) << session.Where();
  ASSERT_TRUE(session.WaitForTitle("edited")) << "no stave was added\n" << session.Where();
  ASSERT_TRUE(SaveByCtrlS(file_));
  ASSERT_EQ(ReadSongOutline(file_).staves.size(), 2U) << session.Where();

  session.Step("stave 1, bars 1 to 4: crotchets B4 C5 D5 C5 (Space and Tab)");
  ASSERT_NO_FATAL_FAILURE(MarkerOnStave(0, 0));
  ClickTool(kNoteTool);
  Press({"3"});
  for (int bar = 0; bar < 4; ++bar) {
    Press({"space", "Tab", "Up", "space", "Tab", "Up", "space", "Tab", "Down", "space", "Tab",
           "Down"});
  }
  session.Step("stave 2 in the bass clef: minims B2, the last bar a minim and a minim rest");
  ASSERT_NO_FATAL_FAILURE(MarkerOnStave(1, 0));
  const auto clefs = PrototypeButtons(PaletteKind::Clef);
  const auto bass = std::ranges::find(clefs, kPieceBassClef, &PrototypeButton::value);
  ASSERT_NE(bass, clefs.end());
  PlaceFromPalette("a bass clef at the start of stave 2", "l", bass->button, 1);
  ClickTool(kNoteTool);
  GotoBar(1);
  Press({"2", "Down", "Down"});
  for (int minim = 0; minim < 7; ++minim) Press({"space", "Tab"});
  {
    const auto palette = ShowPalette("r");
    ASSERT_TRUE(palette) << "the Rests palette did not show\n" << session.Where();
    const auto rests = RestButtons();
    const auto minim = std::ranges::find(rests, kPieceMinimRest, &RestButton::noteType);
    ASSERT_NE(minim, rests.end());
    const ScreenPoint at = PaletteButtonCentre(*palette, minim->button);
    session.Display().Click(at.x, at.y);
    Press({"space"});
    ASSERT_TRUE(session.Menu("p", "r")) << session.Where();
  }

  const auto keys = PrototypeButtons(PaletteKind::KeySignature);
  const auto gMajor = std::ranges::find(keys, kPieceGMajor, &PrototypeButton::value);
  ASSERT_NE(gMajor, keys.end());
  PlaceFromPalette("G major at bar 3 of stave 2", "k", gMajor->button, 3);
  ASSERT_NO_FATAL_FAILURE(MarkerOnStave(0, 0));
  PlaceFromPalette("G major at bar 3 of stave 1", "k", gMajor->button, 3);
  const auto events = PrototypeButtons(PaletteKind::MidiEvent);
  const auto tempo = std::ranges::find(events, PrototypeKind::Tempo, &PrototypeButton::kind);
  ASSERT_NE(tempo, events.end());
  PlaceFromPalette("a tempo mark at bar 1", "m", tempo->button, 1);
  PlaceFromPalette("a tempo mark at bar 3", "m", tempo->button, 3);
  ASSERT_TRUE(SaveByCtrlS(file_));
  if (HasFailure()) return;

  session.Step("what was written is in the saved score");
  ASSERT_EQ(SongRestTicks(file_), std::vector<Tick>{kPieceRestTick})
      << testing::PrintToString(SongObjectCounts(file_)) << "\n"
      << testing::PrintToString(SongNotesByTrack(file_)) << session.Where();
  const auto globals = SongGlobalCounts(file_);
  EXPECT_GE(globals.contains("Tempo") ? globals.at("Tempo") : 0, 2)
      << testing::PrintToString(globals);
  std::vector<WrittenNote> written;
  for (long bar = 0; bar < 4; ++bar) {
    const long start = bar * kPieceBar;
    for (const auto& [beat, key] : {std::pair{0L, kPieceKeyB4}, std::pair{240L, kPieceKeyC5},
                                    std::pair{480L, kPieceKeyD5}, std::pair{720L, kPieceKeyC5}})
      written.push_back({start + beat, key, 240});
  }
  for (long minim = 0; minim < 7; ++minim) written.push_back({minim * 480, kPieceKeyB2, 480});
  std::ranges::sort(written, {}, [](const WrittenNote& n) { return std::pair{n.onset, n.key}; });

  const std::string restSymbol = PrintedSymbol(RestSymbolCode(kPieceMinimRest, 0));
  const std::string beforeLayout = Print();
  ASSERT_EQ(Occurrences(beforeLayout, restSymbol), 1U)
      << "the minim rest is not on the page printed before Auto Layout\n"
      << session.Where();

  ASSERT_NO_FATAL_FAILURE(AutoLayoutAll());
  ASSERT_TRUE(session.Menu("e", "d")) << session.Where();

  const std::string printed = Print();
  ASSERT_FALSE(printed.empty()) << "nothing was printed\n" << session.Where();
  EXPECT_GE(Occurrences(printed, restSymbol), 1U)
      << "the minim rest of the last bar is not on the printed page";

  SaveAsThrough(exported);
  SaveAsThrough(laidOut);
  ASSERT_TRUE(QuitByMenu()) << session.Where();

  session.Step("the export holds every note as written and one tempo per tick");
  const ExportedNotes read = ReadExportedNotes(exported);
  ASSERT_NO_FATAL_FAILURE(ExpectExportedAsWritten(read, written, "piece"));
  std::set<long> tempoTicks;
  for (const ExportedTempo& change : read.tempos) {
    EXPECT_TRUE(tempoTicks.insert(change.tick).second)
        << "two tempos at tick " << change.tick << ": " << testing::PrintToString(read.tempos);
  }
  EXPECT_TRUE(tempoTicks.contains(2 * kPieceBar * read.ticksPerCrotchet / 240))
      << "no tempo at bar 3";
  const auto laidOutRests = SongRestTicks(laidOut);
  EXPECT_TRUE(std::ranges::find(laidOutRests, kPieceRestTick) != laidOutRests.end())
      << "Auto Layout took the rest of the last bar away: " << testing::PrintToString(laidOutRests);

  session.Step("start again on the laid-out score and save it under another name");
  const auto page = StartUntilPainted({laidOut.string()});
  ASSERT_TRUE(page) << session.Where();
  SaveAsThrough(reopened);
  ASSERT_TRUE(QuitByMenu()) << session.Where();
  EXPECT_EQ(ReadSongOutline(reopened), ReadSongOutline(laidOut)) << "the reopened score differs";
  EXPECT_EQ(SongGlobalCounts(reopened), SongGlobalCounts(laidOut));
}

}  // namespace
}  // namespace qv::test
