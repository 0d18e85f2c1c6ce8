/*
 * Exercises ParseCommandLine through its result, its two streams and its report callback.
 * Successful starts go through the Parse helper, which gathers options, error text and reports in
 * one value. Cases that throw or return nothing call ParseCommandLine directly, since Parse
 * expects a result. Together the tests fix which stream gets the help text: the error stream after
 * a bad option, the output stream when help was asked for.
 */
#include "app/commandline.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv {
namespace {

struct Parsed {
  CommandLineOptions options;
  std::string errors;
  std::vector<std::string> reports;
};

// Puts the program name in front, as argv[0], so callers list only the real arguments. The
// pointers are borrowed: the strings behind them must live until the call returns.
Parsed Parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "quavermint");
  Parsed parsed;
  std::ostringstream output;
  std::ostringstream errors;
  const std::optional<CommandLineOptions> options =
      ParseCommandLine(static_cast<int>(arguments.size()), arguments.data(), output, errors,
                       [&](const std::string& text, const std::string& caption) {
                         // Caption and text are joined by a bar so that one string comparison
                         // covers both.
                         parsed.reports.push_back(caption + "|" + text);
                       });
  // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is recorded and
  // the copy below is guarded instead.
  EXPECT_TRUE(options.has_value());
  if (options) parsed.options = *options;
  parsed.errors = errors.str();
  return parsed;
}

TEST(CommandLineTest, OptionsReachTheirFields) {
  const std::string config = std::filesystem::temp_directory_path().string();
  const Parsed parsed = Parse({"--config", config.c_str(), "--hidesplash", "--listenPort", "7000",
                               "-d", "2", "--log-output", "CONSOLE", "--log-file", "q.log", "-l",
                               "info", "--debuglog-level", "warn", "first.mid", "second.mid"});
  const CommandLineOptions& o = parsed.options;
  EXPECT_EQ(o.configFile, config);  // a folder passes the existence check
  EXPECT_TRUE(o.hideSplash);
  EXPECT_FALSE(o.testVisualStyles);
  EXPECT_EQ(o.listenPort, 7000);
  EXPECT_EQ(o.debugLevel, 2);
  EXPECT_EQ(o.logToConsole, true);
  EXPECT_EQ(o.logFile, "q.log");
  EXPECT_EQ(o.logLevel, "info");
  EXPECT_EQ(o.debugLogLevel, "warn");
  // Two files are given and the first is the one to open.
  EXPECT_EQ(o.fileToOpen, "first.mid");
  EXPECT_TRUE(parsed.reports.empty());
}

// An empty optional means the command line made no choice, which is different from a choice of
// false: "File" gives false, while "both" and an absent option give nothing. Port 0 counts as no
// choice too.
TEST(CommandLineTest, ValuesThatChooseNothingLeaveTheSettingsToDecide) {
  struct Row {
    std::vector<const char*> arguments;
    std::optional<int> port;
    std::optional<bool> console;
  } const rows[] = {
      {{"--listenPort", "0"}, std::nullopt, std::nullopt},
      {{"--log-output", "both"}, std::nullopt, std::nullopt},
      {{"--log-output", "File"}, std::nullopt, false},
      {{}, std::nullopt, std::nullopt},
  };
  for (const auto& row : rows) {
    const Parsed parsed = Parse(row.arguments);
    EXPECT_EQ(parsed.options.listenPort, row.port);
    EXPECT_EQ(parsed.options.logToConsole, row.console);
    EXPECT_TRUE(parsed.options.fileToOpen.empty());
  }
}

TEST(CommandLineTest, ParseErrorsNameTheOptionPrintTheHelpAndThrow) {
  struct Row {
    std::vector<const char*> arguments;
    const char* named;  // what the error line names
  } const rows[] = {
      {{"--no-such-option"}, "--no-such-option"},
      {{"--listenPort", "many"}, "--listenPort"},
      {{"--debug"}, "--debug"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.named);
    std::vector<const char*> argv{"quavermint"};
    argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
    std::ostringstream output;
    std::ostringstream errors;
    EXPECT_THROW((void)ParseCommandLine(static_cast<int>(argv.size()), argv.data(), output, errors,
                                        [](const std::string&, const std::string&) {}),
                 CLI::ParseError);
    const std::string text = errors.str();
    // rfind with position 0 matches only at the start of the text, so this checks the prefix.
    EXPECT_EQ(text.rfind("Command line error: ", 0), 0u) << text;
    // Only the first line is searched for the option, because the help text after it could name
    // the option as well.
    const std::string errorLine = text.substr(0, text.find('\n'));
    EXPECT_NE(errorLine.find(row.named), std::string::npos) << errorLine;
    EXPECT_NE(text.find("`Test visual styles are enabled"), std::string::npos);
    EXPECT_NE(text.find("Input files"), std::string::npos);
    EXPECT_TRUE(output.str().empty());
  }
}

// A port outside 16 bits was cut to another port and listened on there.
TEST(ListenPortTest, APortOutsideTheRangeIsRefusedNamingTheOption) {
  // Cut to 16 bits, 70000 would be 4464 and 65536 would be 0; 4294967297 is 2^32 + 1 and would
  // pass as 1 if cut to 32 bits.
  for (const char* port : {"65536", "70000", "-1", "4294967297"}) {
    SCOPED_TRACE(port);
    const std::vector<const char*> argv{"quavermint", "--listenPort", port};
    std::ostringstream output;
    std::ostringstream errors;
    EXPECT_THROW((void)ParseCommandLine(static_cast<int>(argv.size()), argv.data(), output, errors,
                                        [](const std::string&, const std::string&) {}),
                 CLI::ParseError);
    const std::string errorLine = errors.str().substr(0, errors.str().find('\n'));
    EXPECT_NE(errorLine.find("--listenPort"), std::string::npos) << errorLine;
  }
  for (const char* port : {"1", "65535"}) {
    SCOPED_TRACE(port);
    EXPECT_EQ(Parse({"--listenPort", port}).options.listenPort, std::stoi(port));
  }
}

TEST(CommandLineTest, HelpGoesToTheOutputAndEndsTheStartWithoutAnError) {
  for (const char* help : {"--help", "-h"}) {
    SCOPED_TRACE(help);
    std::vector<const char*> argv{"quavermint", help, "song.qvw"};
    std::ostringstream output;
    std::ostringstream errors;
    const std::optional<CommandLineOptions> options =
        ParseCommandLine(static_cast<int>(argv.size()), argv.data(), output, errors,
                         [](const std::string&, const std::string&) {});
    // An empty result without an exception is how the caller learns to stop without an error.
    EXPECT_FALSE(options.has_value());
    EXPECT_TRUE(errors.str().empty()) << errors.str();
    EXPECT_NE(output.str().find("Print this help message and exit"), std::string::npos);
    EXPECT_NE(output.str().find("Input files"), std::string::npos);
  }
}

TEST(CommandLineTest, AMissingConfigurationFileIsReportedAndStopsTheStart) {
  std::vector<std::string> reports;
  std::vector<const char*> argv{"quavermint", "--config", "/no/such/Quavermint.toml"};
  std::ostringstream errors;
  try {
    std::ostringstream output;
    (void)ParseCommandLine(3, argv.data(), output, errors,
                           [&](const std::string& text, const std::string& caption) {
                             reports.push_back(caption + "|" + text);
                           });
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    // CLI::ParseError is a std::runtime_error too, so the text is what tells this failure from a
    // parse error.
    EXPECT_STREQ(error.what(), "Invalid configuration file");
  }
  // ASSERT stops the test here, so reports[0] is not read from an empty vector.
  ASSERT_EQ(reports.size(), 1u);
  // The current directory differs from run to run, so the comparison ends at its label.
  EXPECT_EQ(
      reports[0].rfind("Missing Config|Configuration file not found: /no/such/Quavermint.toml\n"
                       "Current directory: ",
                       0),
      0u);
}

}  // namespace
}  // namespace qv
