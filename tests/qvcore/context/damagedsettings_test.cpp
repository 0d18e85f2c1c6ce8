// A damaged settings file stops the start with an error that names the file, the line and the
// fault, and is left exactly as it was for the user to mend.
#include <gtest/gtest.h>

#include <stdexcept>

#include "qvcore/context/contextconfiguration.h"
#include "qvcore/io/files/filehandlerfixture.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

class DamagedSettingsTest : public FileHandlerFixture {};

int AnyKey(const std::string&) { return 8; }

TEST_F(DamagedSettingsTest, TheErrorNamesTheFileTheLineAndTheFault) {
  const struct {
    const char* name;
    std::string text;
    int line;
  } cases[] = {
      {"garbage", "[Display]\nBar = 1\n\x01\x02\xfe garbage ]]\n", 3},
      {"cut short", "[Display]\nBarLineThickness = 3\nTitle = \"unfinish", 3},
      {"invalid UTF-8", "[Display]\n\nTitle = \"\xff\xfe\"\n", 3},
      {"duplicate key", "[Display]\nBarLineThickness = 3\nBarLineThickness = 4\n", 3},
      {"a 1 MB value cut short", "[Display]\nTitle = \"" + std::string(1 << 20, 'x'), 2},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const fs::path file = File("Quavermint.toml");
    WriteText(file, row.text);
    std::string message;
    {
      ContextConfiguration configuration{nullptr, &notifier, AnyKey};
      try {
        configuration.Init(*folders, file);
      } catch (const std::runtime_error& error) {
        message = error.what();
      }
    }
    EXPECT_NE(message.find("The settings file " + file.string() + " is damaged at line " +
                           std::to_string(row.line) + ": "),
              std::string::npos)
        << message;
    EXPECT_EQ(Contents(file), row.text);
  }
}

}  // namespace
}  // namespace qv::test
