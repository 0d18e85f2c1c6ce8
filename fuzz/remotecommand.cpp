// The remote-command parser on any text from the network: it never throws, an invalid result
// carries nothing, a valid one is one of the forms of the language, and a play position is
// read as the C library reads the same number.
#include "qvcore/context/remotecommand.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "fuzzsupport.h"

namespace {

void CheckTick(const std::string& argument) {
  const auto tick = qv::RemoteTickArgument(argument);
  const char* begin = argument.c_str();
  char* end = nullptr;
  errno = 0;
  const long expected = std::strtol(begin, &end, 10);
  const bool zeroInside = argument.find('\0') != std::string::npos;
  if (end == begin || zeroInside) return;  // strtol reads C text and takes more blanks
  if (errno == ERANGE || expected < INT_MIN || expected > INT_MAX) {
    qv::fuzz::Require(!tick, "a position outside int is refused");
  } else {
    qv::fuzz::Require(tick && *tick == expected, "the position read is the C library's");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qv::fuzz::QuietLogging();
  const std::string text{qv::fuzz::AsText(data, size)};
  int errors = 0;
  const qv::RemoteCommand command =
      qv::ParseRemoteCommand(text, [&errors](const qv::Error&) { ++errors; });
  if (!command.valid) {
    qv::fuzz::Require(command == qv::RemoteCommand{}, "an invalid result carries nothing");
    return 0;
  }
  qv::fuzz::Require(errors == 0, "a valid command reports no parse error");
  if (command.hasCommandCode) {
    qv::fuzz::Require(command.argument.empty(), "a fixed command has no argument");
    qv::fuzz::Require(command.commandCode == qv::RemoteCommandCode::Refresh ||
                          command.commandCode == qv::RemoteCommandCode::FlipTickDisplay,
                      "a fixed command is Refresh or the tick display flip");
  } else if (command.messageKind == qv::RemoteMessageKind::PlayTick) {
    qv::fuzz::Require(!command.argument.empty(), "a play position has an argument");
    qv::fuzz::Require(text.find("setplaytick:" + command.argument) != std::string::npos,
                      "the argument is the text after the prefix");
    CheckTick(command.argument);
  } else {
    qv::fuzz::Require(command.argument.empty(), "the JSON form carries no argument");
  }
  return 0;
}
