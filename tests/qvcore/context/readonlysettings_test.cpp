// A settings file this user may read but not write is read and used, the user is told once that
// nothing will be saved, and nothing is written: not the file, nor a temporary one beside it.
#include <gtest/gtest.h>

#include "qvcore/context/contextconfiguration.h"
#include "qvcore/io/files/filehandlerfixture.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

class ReadOnlySettingsTest : public FileHandlerFixture {};

int NoKey(const std::string&) { return 8; }

TEST_F(ReadOnlySettingsTest, AReadOnlyFileIsReadAndNeverWritten) {
  const fs::path file = File("settings.toml");
  const std::string text = "[Display]\nBarLineThickness = 3\n";
  WriteText(file, text);
  fs::permissions(file, fs::perms{0444});
  {
    ContextConfiguration configuration{nullptr, &notifier, NoKey};
    configuration.Init(*folders, file);
    EXPECT_EQ(configuration.GetConfigFileName(), file);
    EXPECT_EQ(configuration.GetConfig()->GetInt32("Display.BarLineThickness", 0), 3);
    configuration.GetConfig()->SetInt32("Display.BarLineThickness", 5);
    notifier.Notify("Config.ImportantChange", "");
  }
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0], "The settings file " + file.string() +
                                     " is read-only: its settings are used, but changes made "
                                     "now will not be saved.");
  EXPECT_TRUE(dialogs.questions.empty()) << "asked for another file";
  EXPECT_EQ(Contents(file), text);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"settings.toml"});
}

}  // namespace
}  // namespace qv::test
