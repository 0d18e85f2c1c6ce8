/*
 * Tests the message boxes and file dialogs against real GTK windows, together with the plain
 * functions that work out their flags, wildcards, extensions and starting folders. Where a window
 * opens, a DialogResponder is built first and then the blocking call is made; the responder's
 * timer answers from inside the dialog's loop. Its Prepare callback doubles as a probe that copies
 * out what the dialog shows, because the dialog is gone by the time the call returns. Answered()
 * is checked afterwards to prove that the result came from the simulated answer.
 */
#include <gtest/gtest.h>
#include <wx/defs.h>
#include <wx/frame.h>

#include <filesystem>
#include <fstream>
#include <string>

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

// The low hex digit of a style word picks the buttons and the next digit the icon, so 0x44 is 4
// for Yes and No plus 0x40 for the information icon. A zero button digit, as in 0x30, means OK
// alone.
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
  // Style 3 puts up Yes, No and Cancel, so the No response has a button behind it and comes back
  // as 7.
  EXPECT_EQ(ui::ShowMessageBox(nullptr, "Save file now ?", "Quavermint Solo", 3), 7);
  EXPECT_EQ(responder.Answered(), 1);
}

// A box without an owner belongs to no window: a top window that goes while the box is up
// (the splash closing on its timer) leaves it no freed parent.
TEST(MessageBoxTest, ABoxWithoutOwnerOutlivesTheTopWindowThatGoes) {
  // The frame must be on the heap because Destroy() makes wxWidgets delete it.
  auto* splash = new wxFrame(nullptr, wxID_ANY, "splash");
  splash->Show();
  // Starts as true so that the test also fails if the callback never runs.
  bool transient = true;
  test::DialogResponder responder{GTK_RESPONSE_OK, [&](GtkDialog* dialog) {
                                    transient =
                                        gtk_window_get_transient_for(GTK_WINDOW(dialog)) != nullptr;
                                    // Runs while the box is on screen, so the rest of the box's
                                    // life passes without the top window.
                                    splash->Destroy();
                                  }};
  EXPECT_EQ(ui::ShowMessageBox(nullptr, "MIDI out device set", "Quavermint Solo", 0), 1);
  EXPECT_EQ(responder.Answered(), 1);
  EXPECT_FALSE(transient);
}

TEST(MessageBoxTest, StringTableBoxShowsItsTextUnderTheProgramsCaption) {
  ui::MessageBoxService boxes{nullptr};
  ResourceStrings strings{&boxes};
  std::string title;
  std::string text;
  // The title and text are read while the box is up; the strings they are copied into are declared
  // before the responder and so outlive it.
  test::DialogResponder responder{GTK_RESPONSE_OK, [&](GtkDialog* dialog) {
                                    title = gtk_window_get_title(GTK_WINDOW(dialog));
                                    gchar* shown = nullptr;
                                    // g_object_get hands out a copy of the string, which is freed
                                    // below, and its argument list must end with a null.
                                    g_object_get(dialog, "text", &shown, nullptr);
                                    text = shown ? shown : "";
                                    g_free(shown);
                                  }};
  EXPECT_EQ(strings.MessageBoxIds(nullptr, 24, 453, 0), 1);
  EXPECT_EQ(responder.Answered(), 1);
  EXPECT_EQ(title, "Quavermint Solo");
  EXPECT_EQ(text, "No valid midi devices found");
}

// A pattern with letters is listed in both cases, *.qvw becoming *.qvw;*.QVW, while *.* has none
// and is listed once.
TEST(FileDialogTest, WildcardsMatchBothCases) {
  EXPECT_EQ(ui::WildcardFromFilters({{"QVW (*.QVW)", "*.qvw"}, {"All Files (*.*)", "*.*"}}),
            "QVW (*.QVW)|*.qvw;*.QVW|All Files (*.*)|*.*");
}

// The name takes the extension of the type chosen in the dialog: added to a bare name, put in
// place of the offered name's when that is another listed type's; an extension of no listed type,
// or one typed in place of the offered one, stays.
TEST(FileDialogTest, TheChosenTypeGivesTheExtension) {
  const io::FileFilterList music{
      {"QVW (*.QVW)", "*.qvw"}, {"MIDI Files (*.MID)", "*.mid"}, {"All Files (*.*)", "*.*"}};
  // One row per case: the path the dialog returned, the filters it offered, the index of the
  // chosen type (-1 for none), the name first offered and the path expected. The offered name
  // settles whether an extension was typed by hand: song.mid under type 0 becomes song.qvw when
  // song.mid was offered, but stays when song.qvw was offered. The filters are held by reference,
  // so the lists must outlive the table.
  const struct {
    const char* typed;
    const io::FileFilterList& filters;
    int type;
    const char* offered;
    const char* saved;
  } cases[] = {
      {"/tmp/settings", kConfigFilters, 0, "settings", "/tmp/settings.toml"},
      {"/tmp/s.cfg", kConfigFilters, 0, "s.cfg", "/tmp/s.cfg"},
      {"/m/song.qvw", music, 1, "song.qvw", "/m/song.mid"},
      {"/m/song.QVW", music, 1, "song.QVW", "/m/song.mid"},
      {"/m/song", music, 1, "song.qvw", "/m/song.mid"},
      {"/m/song.mid", music, 0, "song.mid", "/m/song.qvw"},
      {"/m/song.mid", music, 1, "song.mid", "/m/song.mid"},
      {"/m/song.qvw", music, 2, "song.qvw", "/m/song.qvw"},
      {"/m/song", music, 2, "song.qvw", "/m/song.qvw"},
      {"/m/song.v2", music, 1, "song.v2", "/m/song.v2"},
      {"/m/song", music, -1, "", "/m/song.qvw"},
      {"/m/song.mid", music, 0, "song.qvw", "/m/song.mid"},
      {"/m/song.qvw", music, 1, "song.mid", "/m/song.qvw"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(std::string(row.typed) + " as type " + std::to_string(row.type) + " offered " +
                 row.offered);
    EXPECT_EQ(ui::WithTypeExtension(row.typed, row.filters, row.type, row.offered),
              fs::path(row.saved));
  }
}

// The type box starts on the type of the name offered.
TEST(FileDialogTest, TheTypeShownFirstIsTheOfferedNames) {
  // An unlisted extension or an empty name gives index 0, the first type, and not the index of the
  // *.* entry.
  const io::FileFilterList music{
      {"QVW Files (*.QVW)", "*.qvw"}, {"MIDI Files (*.MID)", "*.mid"}, {"All Files (*.*)", "*.*"}};
  EXPECT_EQ(ui::TypeIndexOf("song.mid", music), 1);
  EXPECT_EQ(ui::TypeIndexOf("song.MID", music), 1);
  EXPECT_EQ(ui::TypeIndexOf("song.qvw", music), 0);
  EXPECT_EQ(ui::TypeIndexOf("song.txt", music), 0);
  EXPECT_EQ(ui::TypeIndexOf("", music), 0);
}

// A folder starts the dialog in itself, a file in its folder offering its name.
TEST(FileDialogTest, DialogsStartWhereTheFileIsWithItsName) {
  // An existing folder is taken whole, and so is a path ending in a slash even if nothing is
  // there. Any other path is split into its folder and name, whether or not the file exists.
  const fs::path folder = fs::temp_directory_path();
  using Start = ui::DialogStart;
  EXPECT_EQ(ui::DialogStartOf(folder), (Start{folder, {}}));
  EXPECT_EQ(ui::DialogStartOf("/no/such/folder/"), (Start{"/no/such/folder/", {}}));
  EXPECT_EQ(ui::DialogStartOf("/x/patch.lst"), (Start{"/x", "patch.lst"}));
  EXPECT_EQ(ui::DialogStartOf(folder / "song.mid"), (Start{folder, "song.mid"}));
  EXPECT_EQ(ui::DialogStartOf(""), (Start{"", {}}));
}

// The dialog names the file and makes none: nothing is under the name until a save has
// written its whole file.
TEST(SaveDialogTest, GivesTheTypedNameWithItsExtensionAndMakesNoFile) {
  const fs::path folder = fs::temp_directory_path() / FileUtils::RandomTempName();
  fs::create_directories(folder);
  io::LinuxPlatform platform{nullptr};
  UserInteraction user{&platform, nullptr};
  // The answer is held back until the chooser reports both the folder and the name, as accepting
  // earlier could act on a half-filled dialog.
  test::DialogResponder responder{GTK_RESPONSE_ACCEPT,
                                  test::TypeIntoFileChooser(folder, "Quavermint"),
                                  test::FileChooserShows(folder, "Quavermint")};
  const auto chosen = user.SaveFileDialog("Select configuration file", folder, kConfigFilters);
  EXPECT_EQ(responder.Answered(), 1);
  ASSERT_TRUE(chosen.has_value());
  // The typed name is bare, so the .toml can only have come from the filter.
  EXPECT_EQ(*chosen, folder / "Quavermint.toml");
  EXPECT_TRUE(fs::is_empty(folder));
  fs::remove_all(folder);
}

// The chooser asks before it gives an existing file; a name that only the default extension
// makes an existing file's is asked about too, and No gives nothing.
TEST(FileDialogTest, SaveDialogAsksBeforeReplacingAFile) {
  const fs::path folder = fs::temp_directory_path() / FileUtils::RandomTempName();
  fs::create_directories(folder);
  { std::ofstream(folder / "Quavermint.toml") << "kept"; }
  bool asksBeforeOverwriting = false;
  std::string question;
  // Two responders poll at the same time here, as the question appears while the chooser is still
  // open. Each has a Which filter so that neither takes the other's dialog: without it the
  // chooser's folder and name could be typed into a message box.
  test::DialogResponder chooser{
      GTK_RESPONSE_ACCEPT,
      [&](GtkDialog* dialog) {
        // Read here because the chooser no longer exists once the call returns.
        asksBeforeOverwriting =
            gtk_file_chooser_get_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog));
        test::TypeIntoFileChooser(folder, "Quavermint")(dialog);
      },
      test::FileChooserShows(folder, "Quavermint"),
      [](GtkDialog* dialog) { return GTK_IS_FILE_CHOOSER(dialog); }};
  test::DialogResponder replace{GTK_RESPONSE_NO,
                                [&](GtkDialog* dialog) {
                                  gchar* shown = nullptr;
                                  g_object_get(dialog, "text", &shown, nullptr);
                                  question = shown ? shown : "";
                                  g_free(shown);
                                },
                                {},
                                [](GtkDialog* dialog) { return GTK_IS_MESSAGE_DIALOG(dialog); }};
  const auto chosen = ui::ShowSaveFileDialog(nullptr, "Save Music File", folder, kConfigFilters);
  EXPECT_TRUE(asksBeforeOverwriting);
  EXPECT_EQ(chooser.Answered(), 1);
  EXPECT_EQ(replace.Answered(), 1);
  EXPECT_FALSE(chosen.has_value());
  EXPECT_EQ(question,
            "A file named \"Quavermint.toml\" already exists.\nDo you want to replace it?");
  // The old content is a single word, so one formatted read is enough to show that the file was
  // not replaced.
  std::ifstream in(folder / "Quavermint.toml");
  std::string text;
  in >> text;
  EXPECT_EQ(text, "kept");
  fs::remove_all(folder);
}

TEST(FileDialogTest, CancelledOpenDialogGivesNothing) {
  io::LinuxPlatform platform{nullptr};
  // Without a Which filter the first dialog on screen is answered, and without a Ready check the
  // answer goes out about 200 ms after it is found.
  test::DialogResponder responder{GTK_RESPONSE_CANCEL};
  EXPECT_FALSE(platform.OpenFileDialog("Select Support File", "/tmp/patch.lst", kConfigFilters));
  EXPECT_EQ(responder.Answered(), 1);
}

}  // namespace
}  // namespace qv
