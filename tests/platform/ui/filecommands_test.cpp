// The file commands through the real file dialogs and the main window's File menu.

#include <gtest/gtest.h>
#include <wx/menu.h>

#include <filesystem>
#include <memory>

#include "dialogresponder.h"
#include "platform/ui/filecommandwindow.h"
#include "platform/ui/linuxplatform.h"
#include "platform/ui/userinteraction.h"
#include "qvcore/context/statefactory.h"
#include "qvcore/foundation/config.h"
#include "qvcore/foundation/fileutils.h"
#include "qvcore/io/filehandler.h"
#include "qvcore/io/foldermanager.h"
#include "qvcore/layout/layout.h"
#include "qvcore/model/irulerconstructor.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/model/song.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/model/tracklistutils.h"
#include "qvcore/model/undomanager.h"
#include "qvcore/records/addstaveargs.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/stavecreation.h"
#include "support/fakecontext.h"
#include "support/fakedisplaylist.h"
#include "support/norulers.h"
#include "support/recordingnotifier.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Selects an existing file in an open dialog.
test::DialogResponder::Prepare SelectFile(const fs::path& file) {
  // The path is captured by value because the responder keeps this callback and may run it again
  // if the selection has not taken hold.
  return [file](GtkDialog* dialog) {
    gtk_file_chooser_select_filename(GTK_FILE_CHOOSER(dialog), file.c_str());
  };
}

// Holds the answer back until the chooser reports exactly this file. GTK gives null while nothing
// is selected, which counts as not ready, and otherwise a new string that must be freed.
test::DialogResponder::Ready Selected(const fs::path& file) {
  return [file](GtkDialog* dialog) {
    gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
    const bool same = chosen != nullptr && fs::path(chosen) == file;
    g_free(chosen);
    return same;
  };
}

// Wires a FileHandler to the real dialogs, a real wxMenu and a fake context, all working in a
// temporary folder of its own. Tests put a song into the context with MakeNamedSong, run a command
// on the handler and tell the songs apart by the name of their first track.
class FileCommandsWindowTest : public ::testing::Test {
 protected:
  // The initializers run in the order the members are declared, not the order written here, and
  // several of them take the address of an earlier member.
  FileCommandsWindowTest()
      : folder(fs::temp_directory_path() / FileUtils::RandomTempName()),
        config(std::make_shared<Config>(nullptr)),
        undoManager(&context),
        pageSize(PageSize::Create()),
        platform(nullptr),
        user(&platform, nullptr),
        folders(&platform, &user, folder / "qv"),
        window(nullptr, &fileMenu, {}) {
    fs::create_directories(folder);
    // The context holds plain pointers to the fixture's members. They are filled in before
    // PageDetails and the FileHandler are built, since both receive the context.
    context.notifier = &notifier;
    context.undoManager = &undoManager;
    context.displayList = &displayList;
    context.config = config;
    context.pageSize = pageSize.get();
    context.staveDefaults = &staveDefaults;
    context.stateFactory = &stateFactory;
    context.folderManager = &folders;
    context.disableWarning = true;
    context.numFilesToDisplay = 5;
    staveDefaults.spaceAbove = 3;
    staveDefaults.spaceBelow = 4;
    pageDetails =
        std::make_unique<PageDetails>(&context, &notifier, &rulers, PageDetails::MeasureSource{});
    context.pageDetails = pageDetails.get();
    context.layout = &layout;
    folders.SetMusicFolder(folder);
    undoManager.Enable(true);
    // This one entry stands for the program's own menu; the recent files are expected to be added
    // behind it.
    fileMenu.Append(24331, "&New\tCtrl+N");
    handler = std::make_unique<io::FileHandler>(
        &context, &notifier, &window, [] {}, [] {});
  }
  ~FileCommandsWindowTest() override {
    // The error_code overload does not throw on a file system error, which matters because an
    // exception leaving a destructor ends the program.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // Replaces the context's song with a small one holding a stave, its clef and key, and one track
  // of the given name. Undo is off while the parts are added and is switched on again before the
  // song is marked as saved.
  void MakeNamedSong(const std::string& trackName) {
    undoManager.Enable(false);
    auto song = MakeSong(&context, &notifier, &undoManager, *config, 240);
    context.song = song;
    auto [stave, clef, key] = MakeStave(&context, song, &notifier, &undoManager, 0, 2, 3, "Stave",
                                        false, false, 0, 0, true, true, false, false);
    song->AddToList(stave);
    song->AddToList(clef, 2);
    song->AddToList(key, 2);
    auto track = MakeTrack(&context, song, &notifier, &undoManager, trackName, 0, 0, "Piano", 0, 0,
                           100, ObjectAttributes{}, 0);
    song->AddToList(track);
    undoManager.Enable(true);
    undoManager.MarkSaved();
  }

  // Needs a song in the context with at least one track.
  std::string TrackName() const {
    return bl::TrackListUtils::First(context.song->GetTracks())->GetName();
  }

  // The order of these members matters: folder comes before folders, which is built from it, and
  // the context before the objects that are given its address. Destruction runs in reverse, so the
  // handler goes before everything it points to.
  fs::path folder;
  std::shared_ptr<Config> config;
  test::FakeContext context;
  test::RecordingNotifier notifier;
  UndoManager undoManager;
  test::FakeDisplayList displayList;
  std::shared_ptr<PageSize> pageSize;
  records::AddStaveArgs staveDefaults;
  StateFactory stateFactory;
  test::NoRulers rulers;
  Layout layout{&context, &notifier};
  std::unique_ptr<PageDetails> pageDetails;
  io::LinuxPlatform platform;
  UserInteraction user;
  io::FolderManager folders;
  wxMenu fileMenu;
  ui::FileCommandWindow window;
  std::unique_ptr<io::FileHandler> handler;
};

TEST_F(FileCommandsWindowTest, OpensThroughTheOpenDialogSavesThroughTheSaveDialogAndReadsBack) {
  const fs::path source = folder / "source.qvw";
  MakeNamedSong("Written");
  ASSERT_TRUE(handler->SaveAs(source, FilterList::Type::Default, 77));
  // A different song is put in memory so that finding "Written" again can only mean that the file
  // was read.
  MakeNamedSong("Replaced");
  context.songFileName.clear();

  {
    // The block ends this responder before the next dialog opens, so the two never poll at once.
    test::DialogResponder responder{GTK_RESPONSE_ACCEPT, SelectFile(source), Selected(source)};
    handler->CMFileOpen();
    EXPECT_EQ(responder.Answered(), 1);
  }
  EXPECT_EQ(TrackName(), "Written");
  EXPECT_EQ(context.GetSongFileName(), source);

  {
    // A name typed without an extension is saved as a score file.
    test::DialogResponder responder{GTK_RESPONSE_ACCEPT, test::TypeIntoFileChooser(folder, "copy"),
                                    test::FileChooserShows(folder, "copy")};
    EXPECT_TRUE(handler->SaveAsWithDialog(FilterList::Type::Default, 77));
    EXPECT_EQ(responder.Answered(), 1);
  }
  const fs::path copy = folder / "copy.qvw";
  EXPECT_EQ(context.GetSongFileName(), copy);

  // The same swap as above, this time to prove that the saved copy can be read back.
  MakeNamedSong("Replaced");
  ASSERT_TRUE(handler->Open(copy, FilterList::Type::Default, false, true));
  EXPECT_EQ(TrackName(), "Written");

  // The File menu ends with a separator and the recent files, newest first.
  const auto count = fileMenu.GetMenuItemCount();
  // The four items are New, the separator and the two files used, copy.qvw and source.qvw.
  ASSERT_EQ(count, 4u);
  EXPECT_TRUE(fileMenu.FindItemByPosition(1)->IsSeparator());
  // copy.qvw was saved and opened last, so it stands above source.qvw.
  EXPECT_EQ(fileMenu.FindItemByPosition(2)->GetItemLabel().utf8_string(), copy.string());
  EXPECT_EQ(fileMenu.FindItemByPosition(2)->GetId(), 120);
  EXPECT_EQ(fileMenu.FindItemByPosition(3)->GetItemLabel().utf8_string(), source.string());
}

// These are the same words that MessageBoxStyleFlags decodes in the message box tests: 0x44 is
// 0x04 for Yes and No plus 0x40 for the information icon. OK adds nothing, so a warning with OK
// alone is 0x30.
TEST(FileCommandWindowTest, StyleWordsChooseButtonsAndIcon) {
  using W = ui::FileCommandWindow;
  EXPECT_EQ(W::StyleWord(W::Buttons::YesNoCancel, W::Icon::None), 0x03u);
  EXPECT_EQ(W::StyleWord(W::Buttons::Ok, W::Icon::Warning), 0x30u);
  EXPECT_EQ(W::StyleWord(W::Buttons::Ok, W::Icon::Error), 0x10u);
  EXPECT_EQ(W::StyleWord(W::Buttons::YesNo, W::Icon::Information), 0x44u);
}

}  // namespace
}  // namespace qv
