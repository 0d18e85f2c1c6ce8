#pragma once
// What the sessions that write music share: the numbers of the tool bar's tools, as the
// program's tool buttons carry them, the palette a menu has just shown, found by the colour of
// its caption bar, the exported notes checked against the written ones, a session that finds
// where its saved song shows a note, and one that also places entries from the palettes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "qvcore/palettes/palettebutton.h"
#include "session/sessiontest.h"
#include "support/session/exportednotes.h"
#include "support/session/screenimage.h"
#include "support/session/screenpage.h"

namespace qv::test {

constexpr int kPointerTool = 1;
constexpr int kNoteTool = 2;
constexpr int kTieTool = 4;
constexpr int kSlurTool = 6;
constexpr int kTupletTool = 8;
constexpr int kBeamTool = 10;
constexpr int kLyricTool = 13;
constexpr int kTextTool = 14;
// RGB(77, 96, 130).
constexpr std::uint32_t kPaletteCaption = 0x4D6082;

// The top of the palette that has come up since `before`, in the grabbed area: its window
// down to the caption bar, found by the bar's colour once the bar is painted in full.
inline std::optional<ScreenRect> ShownPaletteTop(const Image& shown, const Image& before) {
  int left = shown.width;
  int top = shown.height;
  int right = -1;
  int bottom = -1;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      if (shown.At(x, y) != kPaletteCaption || before.At(x, y) == kPaletteCaption) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  }
  if (right - left + 1 < kPaletteButtonWidth || bottom - top + 1 != kPaletteCaptionHeight) {
    return std::nullopt;
  }
  const int border = kPaletteBorders / 2;
  return ScreenRect{left - border, top - border, right - left + 1 + kPaletteBorders,
                    kPaletteCaptionHeight + border};
}

// A note as a session writes it, in ticks of 240 to the crotchet.
struct WrittenNote {
  long onset;
  int key;
  long length;
};

// The exported notes, one by one, are the written ones, in the file's ticks; `what` names the
// music written.
inline void ExpectExportedAsWritten(const ExportedNotes& read,
                                    const std::vector<WrittenNote>& written,
                                    const std::string& what) {
  ASSERT_GT(read.ticksPerCrotchet, 0);
  const auto scaled = [&](long ticks) { return ticks * read.ticksPerCrotchet / 240; };
  for (std::size_t i = 0; i < std::max(written.size(), read.notes.size()); ++i) {
    SCOPED_TRACE("note " + std::to_string(i + 1));
    ASSERT_LT(i, read.notes.size()) << "the export lacks the rest of the " << what;
    ASSERT_LT(i, written.size()) << "the export has more notes than the " << what;
    EXPECT_EQ(read.notes[i].onset, scaled(written[i].onset));
    EXPECT_EQ(read.notes[i].key, written[i].key);
    EXPECT_EQ(read.notes[i].length, scaled(written[i].length));
  }
}

// A session on the empty song a start gives, saved to `file_`, that clicks its tools and finds
// where the saved song shows a note.
class NoteEntrySession : public SessionTest {
 protected:
  // Starts until the first page is painted and the page window's resolution is logged.
  bool Start() {
    const auto page = StartUntilPainted({});
    if (!page) return false;
    page_ = *page;
    const auto dpi = session.WaitForLog(std::regex(R"(page window at (\d+) dpi)"), 5s);
    if (!dpi) return false;
    dpi_ = std::stoi((*dpi)[1]);
    return true;
  }

  [[nodiscard]] Image Grab() { return session.Display().Grab(page_); }
  void ClickTool(int toolId) { ClickUntilCurrent(page_, ToolButtonCentre(page_, toolId), toolId); }

  // Ctrl+S (when the caption says "edited"), then where the saved song shows the tick at the
  // stave position.
  std::optional<ScreenPoint> Place(Tick tick, int stavePosition) {
    const auto main = session.MainWindow();
    if (main && main->title.find("edited") != std::string::npos && !SaveByCtrlS(file_))
      return std::nullopt;
    const auto at = PlaceOnScreen(file_, page_.width, page_.height, dpi_, tick, stavePosition);
    if (!at) return std::nullopt;
    return ScreenPoint{page_.x + at->x, page_.y + at->y};
  }

  ScreenRect page_;
  int dpi_ = 96;
  std::filesystem::path file_;
};

// A note-entry session that also places palette entries: keys pressed, Go To a bar, and an
// entry chosen from the palette its menu letter shows.
class PaletteEntrySession : public NoteEntrySession {
 protected:
  void Press(std::initializer_list<const char*> keys) {
    for (const char* key : keys) session.Keys(key);
    ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
  }

  void GotoBar(int bar) {
    session.Keys("ctrl+g");
    ASSERT_TRUE(session.AnswerDialogAfterTyping("b" + std::to_string(bar), "Return"))
        << session.Where();
    ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
  }

  // The palette the menu letter shows, found by its caption bar.
  std::optional<ScreenRect> ShowPalette(const char* letter) {
    const Image before = SettledGrab(page_);
    if (!session.Menu("p", letter)) return std::nullopt;
    std::optional<ScreenRect> palette;
    if (!session.WaitUntil([&] { return (palette = ShownPaletteTop(Grab(), before)).has_value(); }))
      return std::nullopt;
    SettledGrab(page_);
    return ScreenRect{page_.x + palette->x, page_.y + palette->y, palette->width, palette->height};
  }

  // The palette entry clicked, then Go To the bar and Space on the current stave; the palette
  // stays shown and a question it raises stays open.
  void EnterFromPalette(const std::string& what, const char* letter, const PaletteButton& button,
                        int bar) {
    session.Step(what);
    const auto palette = ShowPalette(letter);
    ASSERT_TRUE(palette) << "the palette did not show\n" << session.Where();
    const ScreenPoint at = PaletteButtonCentre(*palette, button);
    session.Display().Click(at.x, at.y);
    ASSERT_TRUE(session.TakesEverythingSent()) << session.Where();
    GotoBar(bar);
    Press({"space"});
  }

  // A palette entry placed with Go To and Space at the start of the bar on the current stave;
  // a question it raises is answered with OK.
  void PlaceFromPalette(const std::string& what, const char* letter, const PaletteButton& button,
                        int bar) {
    ASSERT_NO_FATAL_FAILURE(EnterFromPalette(what, letter, button, bar));
    if (session.WaitForDialog(0s)) {
      ASSERT_TRUE(session.AnswerDialog("Return")) << session.Where();
    }
    ASSERT_TRUE(session.Menu("p", letter)) << session.Where();
    Press({"Escape"});
  }

  // The Time Signatures palette's own entry placed at the bar, its metre typed into the
  // question it raises; the palette is closed again.
  void TypeTimeSignature(const std::string& what, const PaletteButton& typed, int numerator,
                         int denominator, int bar) {
    ASSERT_NO_FATAL_FAILURE(EnterFromPalette(what, "i", typed, bar));
    ASSERT_TRUE(session.WaitForDialogTakingKeys()) << "no time signature dialog\n"
                                                   << session.Where();
    session.Display().Keys("ctrl+a");
    session.Display().Type(std::to_string(numerator));
    session.Display().Keys("Tab");
    session.Display().Keys("ctrl+a");
    session.Display().Type(std::to_string(denominator));
    ASSERT_TRUE(session.AnswerDialog("Return")) << session.Where();
    ASSERT_TRUE(session.Menu("p", "i")) << session.Where();
  }
};

}  // namespace qv::test
