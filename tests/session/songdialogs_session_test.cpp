// Session: a bar of a loaded MIDI file selected with the mouse, quantised and transposed, a
// region inserted and deleted, each through its Tools menu item and its dialog; everything
// undone gives the notes as loaded, everything redone the notes as edited.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "session/sessiontest.h"
#include "support/session/songnotes.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// The rows of the first stave's five lines crossing the page's column x, in the image's
// pixels: the first five dark rows at an even spacing.
std::optional<std::pair<int, int>> FirstStave(const Image& page, int x) {
  std::vector<int> dark;
  for (int y = 0; y < page.height; ++y) {
    const std::uint32_t p = page.At(x, y);
    if (((p >> 16) & 0xFF) < 180 && ((p >> 8) & 0xFF) < 180 && (p & 0xFF) < 180) {
      if (dark.empty() || y > dark.back() + 1) dark.push_back(y);
    }
  }
  for (std::size_t i = 0; i + 4 < dark.size(); ++i) {
    const int gap = dark[i + 1] - dark[i];
    bool even = gap > 2;
    for (std::size_t j = i + 1; j < i + 4; ++j)
      even = even && std::abs(dark[j + 1] - dark[j] - gap) <= 1;
    if (even) return std::pair{dark[i], dark[i + 4]};
  }
  return std::nullopt;
}

TEST_F(SessionTest, SongDialogsEditABarAndUndoAndRedoEveryEdit) {
  const auto song = TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid";
  const auto page = StartUntilPainted({song.string()});
  ASSERT_TRUE(page) << session.Where();
  const auto saveAs = [this](const fs::path& file) {
    session.Step("save as " + file.filename().string() + " through File > Save As");
    session.Keys("alt+f");
    session.Keys("a");
    EXPECT_TRUE(session.AnswerFileDialog(file)) << session.Where();
    EXPECT_TRUE(session.WaitForTitle(file.filename().string())) << session.Where();
  };
  saveAs(session.Home() / "loaded.qvw");

  session.Step("select the notes of the first bar by dragging a box around them");
  // The file chooser may still cover the page for a moment.
  std::optional<std::pair<int, int>> stave;
  session.WaitUntil(
      [&] {
        const Image shown = session.Display().Grab(*page);
        for (int column = page->width / 2; column < page->width * 9 / 10 && !stave; column += 7)
          stave = FirstStave(shown, column);
        return stave.has_value();
      },
      10s);
  ASSERT_TRUE(stave) << "no stave found on the first page";
  // The first bar lies between the time signature and the first bar line: from about 28% to
  // 45% of the page window's width at this zoom.
  const int gap = (stave->second - stave->first) / 4;
  session.Display().Drag(page->x + page->width * 28 / 100, page->y + stave->first - 5 * gap,
                         page->x + page->width * 45 / 100, page->y + stave->second + 2 * gap);

  struct Edit {
    const char* what;
    std::vector<const char*> menuKeys;
    const char* typed;
  };
  // "&Insert region..." shares its key with "T&ie": the key moves to it, Return opens it.
  const Edit edits[] = {
      {"quantise to quavers (Tools > Quantise)", {"q"}, "Quaver"},
      {"transpose an octave up (Tools > Transpose)", {"t"}, "1"},
      {"insert a bar (Tools > Insert region)", {"i", "Return"}, "1:0:0"},
      {"delete two beats (Tools > Delete region)", {"d"}, "0:2:0"},
  };
  for (const Edit& edit : edits) {
    session.Step(edit.what);
    session.Keys("alt+t");
    for (const char* key : edit.menuKeys) session.Keys(key);
    const auto dialog = session.WaitForDialog();
    ASSERT_TRUE(dialog) << "no dialog opened: nothing selected?\n" << session.Where();
    if (dialog->title == "Transpose without Key Signatures") {
      ASSERT_TRUE(session.AnswerDialog("Return")) << session.Where();
    }
    ASSERT_TRUE(session.AnswerDialogAfterTyping(edit.typed, "Return")) << session.Where();
  }
  saveAs(session.Home() / "edited.qvw");

  session.Step("undo the four edits (Ctrl+Z)");
  for (int i = 0; i < 4; ++i) session.Keys("ctrl+z");
  saveAs(session.Home() / "undone.qvw");
  session.Step("redo the four edits (Ctrl+Y)");
  for (int i = 0; i < 4; ++i) session.Keys("ctrl+y");
  saveAs(session.Home() / "redone.qvw");
  ASSERT_TRUE(QuitByMenu()) << session.Where();

  session.Step("compare the notes of the four saves");
  const auto loaded = SongNotes(session.Home() / "loaded.qvw");
  const auto edited = SongNotes(session.Home() / "edited.qvw");
  EXPECT_NE(edited, loaded) << "the edits changed no note";
  EXPECT_EQ(SongNotes(session.Home() / "undone.qvw"), loaded) << "undo left edits behind";
  EXPECT_EQ(SongNotes(session.Home() / "redone.qvw"), edited) << "redo did not repeat the edits";
}

}  // namespace
}  // namespace qv::test
