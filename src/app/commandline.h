#pragma once
// The program's command line: `quavermint [options] [FILE...]`. Parsed before any window
// exists; what it holds is used by the start-up.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace qv {

struct CommandLineOptions {
  int debugLevel = 0;
  std::optional<bool> logToConsole;  // set by --log-output "console" or "file"
  std::string logFile;
  std::string logLevel;
  std::string debugLogLevel;
  std::filesystem::path configFile;
  std::filesystem::path fileToOpen;  // the first input file; the others are ignored
  bool hideSplash = false;
  bool testVisualStyles = false;
  std::optional<int> listenPort;  // empty for 0: no listener
};

// Shows the text of a start-up error under a caption.
using StartupErrorReport = std::function<void(const std::string& text, const std::string& caption)>;

// A help request (-h, --help) writes the help text to output and answers nothing: the program
// ends with exit code 0. A parse error writes "Command line error: ", the parser's message,
// which names the option, and the help text to errors and is thrown on (CLI::ParseError). A
// --config file that does not exist is reported under "Missing Config" and throws
// std::runtime_error("Invalid configuration file").
[[nodiscard]] std::optional<CommandLineOptions> ParseCommandLine(int argc, const char* const* argv,
                                                                 std::ostream& output,
                                                                 std::ostream& errors,
                                                                 const StartupErrorReport& report);

}  // namespace qv
