#include <gtest/gtest.h>
#include <wx/defs.h>

#include <filesystem>

#include "platform/ui/dialogresponder.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/linuxplatform.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/messageboxservice.h"
#include "platform/ui/userinteraction.h"
#include "qvcore/foundation/fileutils.h"
#include "qvcore/foundation/resourcestrings.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

const io::FileFilterList kConfigFilters{{"Config Files (*.TOML)", "*.toml"}};

TEST(MessageBoxTest, StyleWordsAndResultsMapBothWays) {
  EXPECT_EQ(ui::MessageBoxStyleFlags(0x30), wxOK | wxICON_WARNING);
  EXPECT_EQ(ui::MessageBoxStyleFlags(3), wxYES_NO | wxCANCEL);
  EXPECT_EQ(ui::MessageBoxStyleFlags(1), wxOK | wxCANCEL);
  EXPECT_EQ(ui::MessageBoxStyleFlags(0x44), wxYES_NO | wxICON_INFORMATION);
  EXPECT_EQ(ui::MessageBoxResultCode(wxID_OK), 1);
  EXPECT_EQ(ui::MessageBoxResultCode(wxID_CANCEL), 2);
  EXPECT_EQ(ui::MessageBoxResultCode(wxID_YES), 6);
  EXPECT_EQ(ui::MessageBoxResultCode(wxID_NO), 7);
}

TEST(MessageBoxTest, RealBoxAnswersTheButtonPressed) {
  test::DialogResponder responder{GTK_RESPONSE_NO};
  EXPECT_EQ(ui::ShowMessageBox(nullptr, "Save file now ?", "Quavermint Solo", 3), 7);
  EXPECT_EQ(responder.Answered(), 1);
}

TEST(MessageBoxTest, StringTableBoxShowsItsTextUnderTheProgramsCaption) {
  ui::MessageBoxService boxes{nullptr};
  ResourceStrings strings{&boxes};
  std::string title;
  std::string text;
  test::DialogResponder responder{GTK_RESPONSE_OK, [&](GtkDialog* dialog) {
                                    title = gtk_window_get_title(GTK_WINDOW(dialog));
                                    gchar* shown = nullptr;
                                    g_object_get(dialog, "text", &shown, nullptr);
                                    text = shown ? shown : "";
                                    g_free(shown);
                                  }};
  EXPECT_EQ(strings.MessageBoxIds(nullptr, 24, 453, 0), 1);
  EXPECT_EQ(responder.Answered(), 1);
  EXPECT_EQ(title, "Quavermint Solo");
  EXPECT_EQ(text, "No valid midi devices found");
}

TEST(FileDialogTest, WildcardsMatchBothCases) {
  EXPECT_EQ(ui::WildcardFromFilters({{"QVW (*.QVW)", "*.qvw"}, {"All Files (*.*)", "*.*"}}),
            "QVW (*.QVW)|*.qvw;*.QVW|All Files (*.*)|*.*");
  EXPECT_EQ(ui::WithDefaultExtension("/tmp/settings", kConfigFilters), "/tmp/settings.toml");
  EXPECT_EQ(ui::WithDefaultExtension("/tmp/s.cfg", kConfigFilters), "/tmp/s.cfg");
  EXPECT_EQ(ui::OpenDialogStartFolder("/home/u/Music"), "/home/u");
  EXPECT_EQ(ui::OpenDialogStartFolder("/x/patch.lst"), "/x");
  EXPECT_EQ(ui::OpenDialogStartFolder("/x/y/"), "/x");
}

TEST(FileDialogTest, RealSaveDialogCreatesTheTypedFileWithItsExtension) {
  const fs::path folder = fs::temp_directory_path() / FileUtils::RandomTempName();
  fs::create_directories(folder);
  io::LinuxPlatform platform{nullptr};
  UserInteraction user{&platform, nullptr};
  test::DialogResponder responder{GTK_RESPONSE_ACCEPT,
                                  test::TypeIntoFileChooser(folder, "Quavermint"),
                                  test::FileChooserShows(folder, "Quavermint")};
  const auto chosen = user.SaveFileDialog("Select configuration file", folder, kConfigFilters);
  EXPECT_EQ(responder.Answered(), 1);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, folder / "Quavermint.toml");
  EXPECT_TRUE(fs::exists(*chosen));
  fs::remove_all(folder);
}

TEST(FileDialogTest, CancelledOpenDialogGivesNothing) {
  io::LinuxPlatform platform{nullptr};
  test::DialogResponder responder{GTK_RESPONSE_CANCEL};
  EXPECT_FALSE(platform.OpenFileDialog("Select Support File", "/tmp/patch.lst", kConfigFilters));
  EXPECT_EQ(responder.Answered(), 1);
}

}  // namespace
}  // namespace qv
