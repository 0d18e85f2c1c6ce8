// Session: every menu of the real menu bar opened from the keyboard, and every item it offers
// run in turn, its dialogs closed with Escape, on the empty song and on a loaded piece with
// everything selected: the program stays up and logs no error, the bar toggles and the zoom
// commands change what the window shows, and each palette toggle saves its palette's state.
// File > Exit ends each walk.
#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <iostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "qvcore/foundation/commandids.h"
#include "qvcore/frame/menubar.h"
#include "session/sessiontest.h"

namespace qv::test {
namespace {

constexpr int kExit = cmd::Exit;
constexpr int kNew = cmd::FileNew;
constexpr int kUndo = cmd::Undo;
constexpr int kSelectAll = cmd::SelectAll;

// What the walk on a piece does around a command besides selecting everything: a shortcut
// first, so that the command has something to work on, and one after it, which undoes what
// takes the music away or adds to it, or stops what plays.
struct Around {
  int id;
  const char* keysBefore = nullptr;
  int commandBefore = 0;
  const char* keysAfter = nullptr;
  int commandAfter = 0;
};
constexpr int kCut = cmd::Cut;
constexpr int kCopy = cmd::Copy;
constexpr int kPlay = cmd::Play;
constexpr Around kAround[] = {
    {.id = kUndo, .keysBefore = "ctrl+x", .commandBefore = kCut},
    {.id = cmd::Redo, .keysAfter = "ctrl+z", .commandAfter = kUndo},  // Redo: the Cut again
    {.id = kCut, .keysAfter = "ctrl+z", .commandAfter = kUndo},
    {.id = cmd::Paste,
     .keysBefore = "ctrl+c",
     .commandBefore = kCopy,
     .keysAfter = "ctrl+z",
     .commandAfter = kUndo},
    {.id = cmd::PasteSpecial, .keysBefore = "ctrl+c", .commandBefore = kCopy},
    {.id = cmd::Replicate, .keysBefore = "ctrl+c", .commandBefore = kCopy},
    {.id = cmd::Clear, .keysAfter = "ctrl+z", .commandAfter = kUndo},
    {.id = kPlay, .keysAfter = "ctrl+l", .commandAfter = kPlay},  // Play, stopped
    {.id = cmd::PlayCurrentTrack, .keysAfter = "ctrl+l", .commandAfter = kPlay},
    {.id = cmd::PlayCurrentStave, .keysAfter = "ctrl+l", .commandAfter = kPlay},
    {.id = cmd::PlaySelection, .keysAfter = "ctrl+l", .commandAfter = kPlay},
    {.id = cmd::Pause,
     .keysBefore = "ctrl+l",
     .commandBefore = kPlay,
     .keysAfter = "ctrl+l",
     .commandAfter = kPlay},  // Pause, while playing
};

const Around* AroundOf(int id) {
  const auto found = std::ranges::find(kAround, id, &Around::id);
  return found == std::end(kAround) ? nullptr : &*found;
}
// Commands whose effect shows in the main window: the bars shown or hidden, the page zoomed.
const std::set<int> kShowChanges{cmd::ZoomIn, cmd::ZoomOut, cmd::ShowPlayer, cmd::ShowRuler,
                                 cmd::ShowToolBar};
// Palette toggles: each writes whether its palette is shown to the settings at once (a palette
// hidden under others changes nothing on the screen).
const std::set<int> kPaletteToggles{cmd::ToggleNotePalette,         cmd::ToggleMidiEventPalette,
                                    cmd::ToggleOrnamentPalette,     cmd::ToggleRestPalette,
                                    cmd::ToggleKeySignaturePalette, cmd::ToggleTimeSignaturePalette,
                                    cmd::ToggleStavePalette,        cmd::ShowTrackPalette,
                                    cmd::ToggleGuitarTabPalette,    cmd::ToggleDynamicPalette,
                                    cmd::ToggleRegionPalette,       cmd::TogglePlayerPalette,
                                    cmd::ToggleSymbolPalette,       cmd::ShowClefPalette};

const std::regex kHighlighted(loglines::LogLinePattern(loglines::kMenuItemHighlighted));
const std::regex kErrorRecord(R"(\] \[error\] [^\n]*)");

std::string MenuLetter(std::string_view text) {
  const auto amp = text.find('&');
  return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(text[amp + 1]))));
}

std::string Label(std::string_view text) {
  std::string label(text.substr(0, text.find('\t')));
  std::erase(label, '&');
  return label;
}

// Menus by their place in the bar; one past the last is the Debug menu, there when the
// program runs with a debug level.
constexpr std::size_t kDebugMenu = 8;

MenuPopup MenuAt(std::size_t position) {
  return position == kDebugMenu ? DebugMenu() : MainMenu()[position];
}

class MenuWalk : public SessionTest, public ::testing::WithParamInterface<std::size_t> {
 protected:
  // The ids highlighted in the log from the mark on, in order.
  std::vector<int> HighlightedSince(std::size_t mark) {
    const std::string log = session.Log();
    std::vector<int> ids;
    if (log.size() <= mark) return ids;
    for (auto it = std::sregex_iterator(log.cbegin() + static_cast<std::ptrdiff_t>(mark),
                                        log.cend(), kHighlighted);
         it != std::sregex_iterator(); ++it) {
      ids.push_back(std::stoi((*it)[1]));
    }
    return ids;
  }

  // Down in the open menu; the item it highlights, or nothing when none is highlighted.
  std::optional<int> Down(std::size_t mark) {
    const std::size_t before = HighlightedSince(mark).size();
    session.Display().Keys("Down");
    if (!session.WaitUntil([&] { return HighlightedSince(mark).size() > before; }, 5s)) {
      return std::nullopt;
    }
    return HighlightedSince(mark).back();
  }

  // Closes the dialog open now with Escape, or with Return where Escape does not close it;
  // false when none is open.
  bool CloseDialog() {
    if (!session.WaitForDialog(0s)) return false;
    if (!session.AnswerDialog("Escape", 1s)) session.AnswerDialog("Return", 1s);
    return true;
  }

  // Opens the menu, after closing what a command before left open; the log's mark from which
  // its highlights count, or nothing.
  std::optional<std::pair<std::size_t, TopWindow>> Open(const std::string& letter) {
    for (int dialog = 0; dialog < 5 && CloseDialog(); ++dialog) {
    }
    const std::size_t mark = session.LogMark();
    const auto menu = session.OpenMenu(letter);
    if (!menu) return std::nullopt;
    return std::pair{mark, *menu};
  }

  void Close(const TopWindow& menu) {
    session.Display().Keys("Escape");
    session.WaitUntil([&] { return !session.Display().IsShown(menu.id); }, 5s);
  }

  // The items the menu lets the keyboard reach, top first: Down from the top until the
  // highlight comes round again.
  std::vector<int> EnabledItems(const std::string& letter, std::size_t itemCount) {
    std::vector<int> enabled;
    const auto opened = Open(letter);
    if (!opened) {
      ADD_FAILURE() << "the menu did not open\n" << session.Where();
      return enabled;
    }
    const std::size_t mark = opened->first;
    const TopWindow menu = opened->second;
    // A menu opened from the keyboard highlights its first item; Down moves on.
    session.WaitUntil([&] { return !HighlightedSince(mark).empty(); }, 5s);
    auto highlighted = HighlightedSince(mark);
    if (!highlighted.empty()) enabled.push_back(highlighted.back());
    for (std::size_t step = 0; step <= itemCount; ++step) {
      const auto id = Down(mark);
      if (!id || std::ranges::find(enabled, *id) != enabled.end()) break;
      enabled.push_back(*id);
    }
    Close(menu);
    return enabled;
  }

  // Highlights the item in its menu and chooses it with Return; false when the keyboard does
  // not reach it (any more).
  bool Choose(const std::string& letter, int id, std::size_t itemCount) {
    const auto opened = Open(letter);
    if (!opened) return false;
    const std::size_t mark = opened->first;
    const TopWindow menu = opened->second;
    session.WaitUntil([&] { return !HighlightedSince(mark).empty(); }, 5s);
    for (std::size_t step = 0; step <= itemCount; ++step) {
      const auto highlighted = HighlightedSince(mark);
      if (!highlighted.empty() && highlighted.back() == id) {
        session.Display().Keys("Return");
        return true;
      }
      if (!Down(mark)) break;
    }
    Close(menu);
    return false;
  }

  // Waits until the command has run, closing each dialog it opens with Escape (or Return
  // where Escape does not close it).
  bool RunToTheEnd(int id, std::size_t mark) {
    const std::regex done(loglines::LogLinePattern(loglines::kCommandDone, {std::to_string(id)}));
    return session.WaitUntil(
        [&] {
          CloseDialog();
          return session.WaitForLog(done, 0s, mark).has_value() && !session.WaitForDialog(0s);
        },
        60s);
  }

  // The program's settings files, one after the other.
  std::string Settings() {
    std::string text;
    const auto folder = session.Home() / ".config";
    if (!std::filesystem::exists(folder)) return text;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file()) text += ReadFileBytes(entry.path());
    }
    return text;
  }

  // The first error record logged from the mark on.
  std::optional<std::string> FirstError(std::size_t mark) {
    const std::string log = session.Log();
    if (log.size() <= mark) return std::nullopt;
    std::smatch found;
    if (!std::regex_search(log.cbegin() + static_cast<std::ptrdiff_t>(mark), log.cend(), found,
                           kErrorRecord))
      return std::nullopt;
    return found.str();
  }

  std::vector<std::string> DebugMenuArguments() const {
    return GetParam() == kDebugMenu ? std::vector<std::string>{"-d", "1"}
                                    : std::vector<std::string>{};
  }

  // The pointer away from where menus open: an item under it would be highlighted.
  void MovePointerAway() {
    const ScreenRect screen = session.Display().ScreenSize();
    session.Display().MoveTo(screen.width - 1, screen.height - 1);
  }

  // The keys of a command's shortcut, pressed on the main window; true once the command ran.
  bool RunKeys(const std::string& keys, int id) {
    const std::size_t mark = session.LogMark();
    session.Keys(keys);
    return RunToTheEnd(id, mark);
  }

  // Runs each item the keyboard reaches when its turn comes, `prepare` before each: the
  // program stays up and logs no error, bar toggles and zoom change the window, palette
  // toggles save their palette's state. With `around_` the keys after a command of kAround
  // are pressed once it has been checked.
  void RunItems(const MenuPopup& popup, const std::vector<MenuItem>& items,
                const std::function<void(int)>& prepare) {
    const std::string letter = MenuLetter(popup.text);
    const std::string menuName = Label(popup.text);
    for (const MenuItem& item : items) {
      const std::string name = menuName + " > " + Label(item.text);
      prepare(item.id);
      if (HasFatalFailure()) return;
      session.Step("run " + name);
      const Image before = GrabMain();
      const std::string settingsBefore = Settings();
      const std::size_t mark = session.LogMark();
      if (!Choose(letter, item.id, popup.items.size())) {
        std::cerr << "[menu walk] " << name << " (" << item.id << "): disabled by then\n";
        continue;
      }
      ASSERT_TRUE(RunToTheEnd(item.id, mark)) << name << " did not finish\n" << session.Where();
      const auto error = FirstError(mark);
      EXPECT_FALSE(error) << name << " logged an error: " << *error;
      if (kShowChanges.contains(item.id)) {
        const auto changed = [&] {
          return Compare(GrabMain(), before, kChannelTolerance).differing > 0;
        };
        EXPECT_TRUE(session.WaitUntil(changed)) << name << " changed nothing on the screen";
      }
      if (kPaletteToggles.contains(item.id)) {
        EXPECT_TRUE(session.WaitUntil([&] { return Settings() != settingsBefore; },
                                      ProgramSession::kBusyLimit))
            << name << " did not save whether its palette shows";
      }
      if (const Around* around = AroundOf(item.id); around && around->keysAfter && around_) {
        ASSERT_TRUE(RunKeys(around->keysAfter, around->commandAfter))
            << around->keysAfter << " after " << name << " did not run\n"
            << session.Where();
      }
      std::cerr << "[menu walk] " << name << " (" << item.id << "): run\n";
    }
  }

  // The walk may have changed the song: the save question is answered No.
  void QuitNotSaving() {
    session.Step("quit through File > Exit, not saving");
    session.Menu("f", "x");
    session.WaitUntil([&] { return session.WaitForDialog(0s).has_value(); }, 5s);
    if (session.Running()) session.AnswerDialog("alt+n", 1s);
    const auto code = session.WaitForExit();
    ASSERT_TRUE(code) << session.Where();
    EXPECT_EQ(*code, 0);
  }

  bool around_ = false;

  Image GrabMain() {
    const auto main = session.MainWindow();
    return main ? session.Display().Grab(main->rect) : Image{};
  }
};

TEST_P(MenuWalk, EveryItemTheEmptySongOffersRunsAndTheProgramStaysUp) {
  const MenuPopup popup = MenuAt(GetParam());
  ASSERT_TRUE(StartUntilPainted(DebugMenuArguments(), "debug")) << session.Where();
  MovePointerAway();

  const std::string menuName = Label(popup.text);
  session.Step("find the items of the " + menuName + " menu the keyboard reaches");
  const auto enabled = EnabledItems(MenuLetter(popup.text), popup.items.size());
  ASSERT_FALSE(enabled.empty()) << session.Where();
  std::vector<MenuItem> items;
  for (const MenuItem& item : popup.items) {
    if (item.IsSeparator() || item.id == kExit) continue;
    if (std::ranges::find(enabled, item.id) == enabled.end()) {
      std::cerr << "[menu walk] " << menuName << " > " << Label(item.text) << " (" << item.id
                << "): disabled\n";
      continue;
    }
    items.push_back(item);
  }
  RunItems(popup, items, [](int) {});
  QuitNotSaving();
}

// The same walk on a loaded piece with everything selected before each command, so the
// commands that need music or a selection run too (Undo after a Cut, the pastes after a Copy).
// What takes the music away or adds to it is undone at once, so each command finds the piece
// as loaded; New comes last, so the others run on the piece.
TEST_P(MenuWalk, EveryItemOfALoadedPieceWithEverythingSelectedRunsAndTheProgramStaysUp) {
  const MenuPopup popup = MenuAt(GetParam());
  const auto piece = session.Home() / "prelude.mid";
  std::filesystem::copy_file(TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid", piece);
  auto arguments = DebugMenuArguments();
  arguments.push_back(piece.string());
  ASSERT_TRUE(StartUntilPainted(arguments, "debug")) << session.Where();
  MovePointerAway();

  std::vector<MenuItem> items;
  for (const MenuItem& item : popup.items) {
    if (!item.IsSeparator() && item.id != kExit) items.push_back(item);
  }
  std::ranges::stable_partition(items, [](const MenuItem& item) { return item.id != kNew; });
  const auto prepare = [this](int id) {
    ASSERT_TRUE(RunKeys("ctrl+a", kSelectAll)) << session.Where();
    if (const Around* around = AroundOf(id); around && around->keysBefore) {
      ASSERT_TRUE(RunKeys(around->keysBefore, around->commandBefore)) << session.Where();
    }
  };
  around_ = true;
  RunItems(popup, items, prepare);
  QuitNotSaving();
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuWalk, ::testing::Range(std::size_t{0}, kDebugMenu + 1),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return Label(MenuAt(info.param).text);
                         });

}  // namespace
}  // namespace qv::test
