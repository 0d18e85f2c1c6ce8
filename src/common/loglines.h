#pragma once
// Log lines that tools outside the program read (the session tests, the program benchmark):
// the program writes each from its format here, and the readers find it with LogLinePattern.

#include <initializer_list>
#include <string>
#include <string_view>

namespace qv::loglines {

inline constexpr char kFirstPagePainted[] =
    "first page painted {:.0f} ms after start; page window {}x{} at {},{}";
inline constexpr char kPageWindowDpi[] = "page window at {} dpi";
inline constexpr char kPageAreaDrawn[] = "page area {}x{} drawn in {:.2f} ms{}";
inline constexpr char kMenuItemHighlighted[] = "menu item {} highlighted";
inline constexpr char kCommandChosen[] = "command {} chosen";
inline constexpr char kCommandDone[] = "command {} done";
inline constexpr char kMessageBoxShown[] = "message box \"{}\": {}";
inline constexpr char kMessageBoxAnswered[] = "message box \"{}\" answered {}";
inline constexpr char kListenerStarted[] = "listener started on port {}";
inline constexpr char kListenerReceived[] = "listener received {}";
inline constexpr char kEndedKeepingSong[] = "ended by signal {}; the edited song was kept in {}";
inline constexpr char kEndedWithNothingToKeep[] = "ended by signal {}; no edited song to keep";
inline constexpr char kDialogsClosedOnSignal[] = "the open dialogs closed on signal {}";
inline constexpr char kDialogsAskedToEnd[] = "{} open dialogs asked to end";
inline constexpr char kStoppingOperation[] = "signal {} while {}: stopping it";
inline constexpr char kOperationStopped[] =
    "{} stopped by signal {}; the song is as it was before it";
inline constexpr char kWindowThreadBusy[] =
    "signal {} came {} ms ago while the window thread was busy ({})";
inline constexpr char kEndedWithoutKeeping[] =
    "ended by signal {}; the edited song was not kept within {} ms of it ({}): the edits since it "
    "was last saved are lost";
inline constexpr char kNoteOnSent[] = "note on {:#x} sent";

// A regular expression (ECMAScript) that finds a line of the format: each replacement field
// matches the next of the given values as written, and a capture group once they run out (to
// the line's end when the field ends the format).
std::string LogLinePattern(std::string_view format,
                           std::initializer_list<std::string_view> values = {});

}  // namespace qv::loglines
