/*
 * Parsing goes in two stages. ParseRemoteCommand trims the text, tries the plain commands and
 * leaves whatever matches none of them to the JSON parser, so unknown words and blank text reach
 * onError as JSON errors. The tick stays text until RemoteTickArgument reads it, so a valid
 * PlayTick can still hold no usable number.
 */
#include "qvcore/context/remotecommand.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>

#include "qvcore/foundation/trim.h"

namespace qv {
namespace {

constexpr std::string_view kPlayTickPrefix = "setplaytick:";

// The result is a view into the caller's text and lasts no longer than it. Blank text gives an
// empty view.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(io::kWhiteSpace);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(io::kWhiteSpace);
  return text.substr(first, last - first + 1);
}

RemoteCommand FixedCommand(RemoteCommandCode code) {
  return {RemoteMessageKind::WindowCommand, true, code, true, {}};
}

RemoteCommand ParseJsonCommand(std::string_view text, const RemoteParseError& onError) {
  nlohmann::json document;
  try {
    // The flags make bad input throw and treat comments inside the JSON as errors.
    document = nlohmann::json::parse(text, nullptr, true, false);
  } catch (const nlohmann::json::parse_error& error) {
    if (onError) onError(Error::Plain(ErrorKind::Malformed, error.what()));
    return {};
  }
  // Well-formed JSON that is no object, such as 42, ends as an invalid command without a call to
  // onError.
  const auto command = document.is_object() ? document.find("command") : document.end();
  if (command != document.end() && command->is_string() &&
      command->get_ref<const std::string&>() == "WM_COMMAND") {
    return {RemoteMessageKind::WindowCommand, true, RemoteCommandCode::None, false, {}};
  }
  return {};
}

}  // namespace

RemoteCommand ParseRemoteCommand(const std::string& text,
                                 const RemoteParseError& onError) noexcept {
  try {
    const std::string_view trimmed = Trim(text);
    if (trimmed == "refresh") return FixedCommand(RemoteCommandCode::Refresh);
    if (trimmed == "fliptickdisplay") return FixedCommand(RemoteCommandCode::FlipTickDisplay);
    // A bare "setplaytick:" fails the size test and falls through to the JSON parser.
    // "setplaytick: 480" keeps the blank in its argument, " 480".
    if (trimmed.starts_with(kPlayTickPrefix) && trimmed.size() > kPlayTickPrefix.size()) {
      return {RemoteMessageKind::PlayTick, true, RemoteCommandCode::None, false,
              std::string(trimmed.substr(kPlayTickPrefix.size()))};
    }
    return ParseJsonCommand(trimmed, onError);
  } catch (...) {
    // Only memory can run out here; the text is then simply not a command.
    return {};
  }
}

Expected<std::int32_t> RemoteTickArgument(std::string_view argument) {
  const auto refused = [](ErrorKind kind, std::errc why) {
    return std::unexpected(Error::Plain(kind, std::make_error_code(why).message()));
  };
  const auto noNumber = [&refused] {
    return refused(ErrorKind::Malformed, std::errc::invalid_argument);
  };
  const auto first = argument.find_first_not_of(io::kWhiteSpace);
  if (first == std::string_view::npos) return noNumber();
  argument.remove_prefix(first);
  // std::from_chars accepts a minus but no plus, so "+7" loses its sign here. "+-7" keeps the plus
  // and is therefore refused as malformed.
  if (argument.starts_with('+') && !argument.substr(1).starts_with('-')) argument.remove_prefix(1);
  std::int32_t tick = 0;
  // Reading stops at the first character that is no digit, so "480abc" gives 480.
  const auto [end, error] =
      std::from_chars(argument.data(), argument.data() + argument.size(), tick);
  if (error == std::errc::result_out_of_range) return refused(ErrorKind::OutOfRange, error);
  if (error != std::errc()) return noNumber();
  return tick;
}

std::int32_t RemoteCommandId(RemoteCommandCode code) {
  // None also maps to the refresh id, so only hasCommandCode tells a JSON WM_COMMAND from a
  // refresh.
  return code == RemoteCommandCode::FlipTickDisplay ? kFlipTickDisplayCommandId : kRefreshCommandId;
}

std::int32_t RemoteCommandMessage(RemoteMessageKind kind) {
  return kind == RemoteMessageKind::PlayTick ? kPlayTickMessage : kWindowCommandMessage;
}

}  // namespace qv
