#pragma once
// The remote-control language: a text from the network parsed into the window message it
// stands for. Parsing keeps no state and throws nothing, so any thread may call it.
//
//   const RemoteCommand command = ParseRemoteCommand("refresh\r\n", [](const Error&) {});
//   // command.valid, command.hasCommandCode, command.commandCode == RemoteCommandCode::Refresh

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/error.h"

namespace qv {

// Which window message a command becomes.
enum class RemoteMessageKind : std::int32_t {
  WindowCommand = 0,  // WM_COMMAND
  PlayTick = 1,       // WM_USER + 0x35
};

// The fixed commands, which carry no argument.
enum class RemoteCommandCode : std::int32_t {
  None = 0,
  Refresh = 1,
  FlipTickDisplay = 2,
};

struct RemoteCommand {
  RemoteMessageKind messageKind = RemoteMessageKind::WindowCommand;
  bool valid = false;  // false: nothing is posted and the other fields are zero or empty
  RemoteCommandCode commandCode = RemoteCommandCode::None;
  bool hasCommandCode = false;
  std::string argument;  // the text after "setplaytick:"; empty for the fixed commands
  bool operator==(const RemoteCommand&) const = default;
};

// Window message numbers and the command ids the fixed commands post.
inline constexpr std::int32_t kWindowCommandMessage = 273;
inline constexpr std::int32_t kPlayTickMessage = 1024 + 0x35;
inline constexpr std::int32_t kRefreshCommandId = cmd::Refresh;
inline constexpr std::int32_t kFlipTickDisplayCommandId = cmd::FlipTickDisplay;

// Called when a text is neither a plain command nor JSON: a malformed-text error whose
// description is the JSON parser's message.
using RemoteParseError = std::function<void(const Error&)>;

// Trims " \f\n\r\t\v" at both ends and matches, case-sensitively: "refresh",
// "fliptickdisplay", "setplaytick:" with at least one more character, or a JSON object whose
// "command" is the string "WM_COMMAND". Anything else is invalid. Never throws.
[[nodiscard]] RemoteCommand ParseRemoteCommand(const std::string& text,
                                               const RemoteParseError& onError) noexcept;
// The play position a command's argument holds: the decimal integer at its start, after blanks
// and an optional sign, as std::stoi reads it; a malformed-text error when there is none, an
// out-of-range one when it is outside int, each described in the system's words.
[[nodiscard]] Expected<std::int32_t> RemoteTickArgument(std::string_view argument);
// 662 for Refresh, 32827 for FlipTickDisplay, 662 for anything else.
[[nodiscard]] std::int32_t RemoteCommandId(RemoteCommandCode code);
// 273 for WindowCommand, 1077 for PlayTick, 273 for anything else.
[[nodiscard]] std::int32_t RemoteCommandMessage(RemoteMessageKind kind);

}  // namespace qv
