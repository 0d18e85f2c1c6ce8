/*
 * Checks the warnings a user can switch off, the help menu's documents and the texts of the About
 * box. Warnings and help errors go to the fixture's fake host window and message box, whose fields
 * set the answers and record what was shown. Help paths go either to a recording callback or to
 * the default opener, which meets a real folder in the temporary directory. The system name is
 * read from small files written there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framefixture.h"
#include "qvcore/frame/abouttexts.h"
#include "qvcore/frame/helpdocuments.h"
#include "qvcore/frame/warnings.h"

namespace qv::test {
namespace {

using Choice = IQVBaseWindow::CanDisableWarning;

// The getter and setter work on the fixture's own switch. Calls of the setter are counted, because
// the switch alone cannot tell a value written again from one never written.
class WarningsTest : public FrameFixture {
 protected:
  Warnings warnings{&host, &messageBox, nullptr};
  bool on = true;
  int setterCalls = 0;
  IQVBaseWindow::WarningGetter isOn = [this] { return on; };
  IQVBaseWindow::WarningSetter setOn = [this](bool value) {
    ++setterCalls;
    on = value;
  };
};

TEST_F(WarningsTest, AnswersFollowTheSwitchTheDialogAndTheBox) {
  struct Case {
    const char* name;
    Choice choice;
    bool on, answer, ticked;
    bool expected;
    int dialogs, boxes, setterCalls;
    bool onAfter;
  };
  // A warning switched off counts as accepted without asking. The tick is stored, by setting the
  // switch to false, only together with OK; Cancel discards it. The plain box cannot refuse: it
  // gives true although the message box answers 2 in every row.
  const Case cases[] = {
      {"switched off: at once", Choice::Yes, false, true, false, true, 0, 0, 0, false},
      {"OK", Choice::Yes, true, true, false, true, 1, 0, 0, true},
      {"OK with the box ticked", Choice::Yes, true, true, true, true, 1, 0, 1, false},
      {"Cancel with the box ticked", Choice::Yes, true, false, true, false, 1, 0, 0, true},
      {"plain box, even when closed", Choice::No, true, false, false, true, 0, 1, 0, true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    on = row.on;
    setterCalls = 0;
    host.warningDialogs = 0;
    messageBox.shown.clear();
    messageBox.answer = 2;
    host.warningAnswer = row.answer;
    host.warningTicked = row.ticked;
    EXPECT_EQ(warnings.ShowWarning("Tie notes of different pitch?", row.choice, isOn, setOn),
              row.expected);
    EXPECT_EQ(host.warningDialogs, row.dialogs);
    EXPECT_EQ(messageBox.shown.size(), static_cast<std::size_t>(row.boxes));
    EXPECT_EQ(setterCalls, row.setterCalls);
    EXPECT_EQ(on, row.onAfter);
  }
}

TEST_F(WarningsTest, ThePlainBoxCarriesTheWindowCaption) {
  host.caption = "Quavermint Solo - edited - song.qvw";
  warnings.ShowWarning("text", Choice::No, isOn, setOn);
  ASSERT_EQ(messageBox.shown.size(), 1U);
  EXPECT_EQ(messageBox.shown[0].caption, host.caption);
  EXPECT_EQ(messageBox.shown[0].style, 0U);
}

class HelpDocumentsTest : public FrameFixture {
 protected:
  std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "qv-help-test";
};

TEST_F(HelpDocumentsTest, EachItemOpensItsDocumentFromTheFolder) {
  std::vector<std::filesystem::path> opened;
  // The callback takes the place of the real opener, so no viewer starts and the folder need not
  // exist.
  HelpDocuments help(folder, &messageBox, [&](const std::filesystem::path& path) {
    opened.push_back(path);
    return platform::OpenResult::Started;
  });
  help.CMViewHelp();
  help.CMWhatsNew();
  help.CMSoftwareLicences();
  EXPECT_EQ(opened,
            (std::vector<std::filesystem::path>{folder / "QuavermintSolo.pdf",
                                                folder / "readme.pdf", folder / "licence.pdf"}));
  EXPECT_TRUE(messageBox.shown.empty());
}

TEST_F(HelpDocumentsTest, AMissingFolderOrDocumentIsReportedInOneErrorBox) {
  // Removes what an earlier run may have left, so the first call meets no folder. Once the folder
  // is created empty, the second call finds it but not the document, which gives the other
  // message.
  std::filesystem::remove_all(folder);
  HelpDocuments help(folder, &messageBox);
  help.CMViewHelp();
  std::filesystem::create_directories(folder);
  help.CMWhatsNew();
  ASSERT_EQ(messageBox.shown.size(), 2U);
  EXPECT_EQ(messageBox.shown[0].text, "Error starting help: Path not found");
  EXPECT_EQ(messageBox.shown[1].text, "Error starting help: File not found");
  EXPECT_EQ(messageBox.shown[1].caption, "Quavermint Solo");
  EXPECT_EQ(messageBox.shown[1].style, 0x10U);
  EXPECT_EQ(HelpErrorText(platform::OpenResult::OutOfMemory), "Error starting help: Out of memory");
  EXPECT_EQ(HelpErrorText(platform::OpenResult::NoViewer), "Error starting help");
  std::filesystem::remove_all(folder);
}

TEST(AboutTextsTest, TheSystemLineNamesTheOsReleasePrettyName) {
  const auto file = std::filesystem::path(::testing::TempDir()) / "qv-os-release";
  // Double quotes allow backslash escapes, single quotes keep the backslash, and a bare value is
  // taken as it is. Without PRETTY_NAME the result is "Linux"; NAME is not used instead.
  const std::pair<std::string, std::string> cases[] = {
      {"NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
       "Debian GNU/Linux 12 (bookworm)"},
      {"PRETTY_NAME='Plain \\Name'\n", "Plain \\Name"},
      {"PRETTY_NAME=\"Say \\\"hi\\\"\"\n", "Say \"hi\""},
      {"PRETTY_NAME=Unquoted\n", "Unquoted"},
      {"NAME=Nothing pretty\n", "Linux"},
  };
  for (const auto& [content, expected] : cases) {
    SCOPED_TRACE(content);
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read. Each case replaces the one before.
    std::ofstream(file) << content;
    EXPECT_EQ(OperatingSystemText(file), expected);
  }
  std::filesystem::remove(file);
  // A file that does not exist gives the same fallback as one without the name.
  EXPECT_EQ(OperatingSystemText(file), "Linux");
  EXPECT_EQ(MakeAboutArgs("Debian GNU/Linux 12 (bookworm)"),
            (records::AboutArgs{"Build No 192", "app version Linux 64 bit Release",
                                "system version Debian GNU/Linux 12 (bookworm) 64 bit", ""}));
}

}  // namespace
}  // namespace qv::test
