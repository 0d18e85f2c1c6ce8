// Session: the command line's help and its errors as a user meets them in a terminal.
#include <string>

#include "session/sessiontest.h"

namespace qv::test {
namespace {

class CommandLineSession : public SessionTest {};

TEST_F(CommandLineSession, HelpIsPrintedOnTheStandardOutputAndTheProgramEndsWithoutAnError) {
  session.Step("start with --help");
  session.Start({"--help"});
  const auto code = session.WaitForExit();
  ASSERT_TRUE(code) << session.Where();
  EXPECT_EQ(*code, 0);
  const std::string output = ReadFileBytes(session.Home() / "stdout.txt");
  EXPECT_NE(output.find("Print this help message and exit"), std::string::npos) << output;
  EXPECT_NE(output.find("Input files"), std::string::npos) << output;
  // Help that was asked for is not an error, so the error stream stays empty.
  EXPECT_EQ(ReadFileBytes(session.Home() / "stderr.txt"), "");
  EXPECT_FALSE(session.MainWindow());
}

TEST_F(CommandLineSession, AnOptionWithAWrongValueIsNamedAndTheProgramEndsWithAnError) {
  session.Step("start with a port that is no number");
  // The option wants a number, so the word must stop the start before a window opens.
  session.Start({"--listenPort", "many"});
  const auto code = session.WaitForExit();
  ASSERT_TRUE(code) << session.Where();
  EXPECT_EQ(*code, 1);
  const std::string errors = ReadFileBytes(session.Home() / "stderr.txt");
  // Without a line break find gives npos, and substr then takes the whole text.
  const std::string firstLine = errors.substr(0, errors.find('\n'));
  // rfind from position 0 can match only at the start, so this is a prefix test: 0 when the line
  // begins with these words, npos otherwise.
  EXPECT_EQ(firstLine.rfind("Command line error: ", 0), 0u) << errors;
  EXPECT_NE(firstLine.find("--listenPort"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("This should be caught"), std::string::npos) << errors;
  EXPECT_FALSE(session.MainWindow());
}

}  // namespace
}  // namespace qv::test
