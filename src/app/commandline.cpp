/*
 * Turns the program's arguments into a CommandLineOptions in two steps. The parser first writes
 * plain values straight into the options and the rest into locals, which are then converted, so
 * that an option not given stays empty. A --config path is checked last, on disk, and a failure
 * there goes through the caller's report before the exception leaves.
 */
#include "app/commandline.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <boost/algorithm/string/case_conv.hpp>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "qvcore/foundation/fileutils.h"

namespace qv {

namespace {

// Case does not matter: "Console" gives true. Any other word, such as "syslog", gives an empty
// choice, the same as leaving the option out, and no error.
std::optional<bool> LogOutputChoice(const std::string& choice) {
  const std::string text = boost::algorithm::to_lower_copy(choice);
  if (text == "file") return false;
  if (text == "console") return true;
  return std::nullopt;
}

}  // namespace

std::optional<CommandLineOptions> ParseCommandLine(int argc, const char* const* argv,
                                                   std::ostream& output, std::ostream& errors,
                                                   const StartupErrorReport& report) {
  CommandLineOptions options;
  std::string configFile;
  int listenPort = 0;
  std::string logOutput;
  std::vector<std::string> files;

  CLI::App parser{"Quavermint Solo", ""};
  parser.add_option("--config", configFile, "Configuration file")->type_name("TEXT");
  parser.add_flag("--hidesplash", options.hideSplash, "Hide splash screen");
  parser.add_flag("--testvisualstyles", options.testVisualStyles,
                  "`Test visual styles are enabled");
  // A port beyond 16 bits would be cut to another one; 0 means no listener.
  constexpr int kHighestPort = 65535;
  // The range is checked during parse, so 70000 ends as a parse error instead of becoming port
  // 4464.
  parser.add_option("--listenPort", listenPort, "Port to listen on")
      ->check(CLI::Range(0, kHighestPort));
  parser.add_option("-d,--debug", options.debugLevel, "Debug level");
  parser.add_option("--log-output", logOutput, "Log to console or file");
  parser.add_option("--log-file", options.logFile, "File to log to");
  parser.add_option("-l,--log-level", options.logLevel, "Log level");
  parser.add_option("--debuglog-level", options.debugLogLevel, "Debug log level");
  parser.add_option("file", files, "Input files")->type_name("TEXT");
  try {
    parser.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp is itself a ParseError, so this handler has to come first, or --help would be
    // reported as an error.
    output << parser.help() << '\n';
    return std::nullopt;
  } catch (const CLI::ParseError& error) {
    errors << "Command line error: " << error.what() << '\n' << parser.help() << '\n';
    throw;
  }

  if (listenPort != 0) options.listenPort = listenPort;
  if (!logOutput.empty()) options.logToConsole = LogOutputChoice(logOutput);
  if (!files.empty()) options.fileToOpen = files.front();
  if (!configFile.empty()) {
    options.configFile = configFile;
    const auto exists = FileUtils::Exists(configFile);
    // A failed check and a missing file both stop the start; only the reported text differs.
    if (!exists || !*exists) {
      // With an error code, an unreadable current directory gives an empty path instead of an
      // exception that would replace the report.
      std::error_code unknown;
      const auto current = std::filesystem::current_path(unknown);
      report(exists
                 ? fmt::format("Configuration file not found: {}\nCurrent directory: {}",
                               configFile, current.string())
                 : fmt::format("Configuration file {} cannot be used: {}.\nCurrent directory: {}",
                               configFile, exists.error().description, current.string()),
             "Missing Config");
      throw std::runtime_error("Invalid configuration file");
    }
  }
  return options;
}

}  // namespace qv
