/*
 * Runs the file commands of a FileHandler on real files and checks what they leave on disk and in
 * memory. A test queues answers for the file dialogs and the message boxes, calls a command, then
 * looks at the file, the current song, the undo state, the recent list and the boxes shown.
 * Answers must be queued before the command that takes them and are taken in order. This state is
 * shared through the fixture, so tests that count questions or topics first clear those left by
 * their own set-up.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "filehandlerfixture.h"
#include "qvcore/model/stave.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/stavecreation.h"
#include "support/generatedmidi.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using Answer = io::IFileHandlerWindow::Answer;
using io::FileHandler;

// Adds one helper to the shared fixture. The derived fixtures further down add nothing of their
// own; they group related tests under a telling name.
class FileHandlerTest : public FileHandlerFixture {
 protected:
  // Writes a score file holding one track of that name, then makes a different current song.
  fs::path ScoreFile(const std::string& name, const std::string& trackName, Tick tempoTick = 0) {
    MakeNamedSong(trackName, tempoTick);
    dialogs.answers.push_back(File(name));
    // The save goes through the handler itself, so it has the side effects of a user's save: the
    // dialog question is recorded, the file enters the recent list and the song takes the file's
    // name.
    EXPECT_TRUE(handler->SaveAsWithDialog(FilterList::Type::Default, 77));
    MakeNamedSong("Current");
    // The save above left its path as the song's name. Clearing it makes the new song untitled, so
    // a later check of the name sees what the tested command set.
    context.songFileName.clear();
    return File(name);
  }
};

TEST_F(FileHandlerTest, OpenReplacesTheSongStartsAFreshHistoryAndRemembersTheFile) {
  const fs::path path = ScoreFile("a.qvw", "Opened");
  // A modified song makes Open ask first; the No queued below lets it go on without saving.
  Modify();
  window.answers.push_back(Answer::No);
  // Drops the topics sent while the score file was prepared, so the exact comparisons below see
  // those of this Open.
  notifier.topics.clear();
  // Page 3 with the last location switched off: the opened song has to start on page 1, so a page
  // left over from the old song would show.
  context.currentPage = 3;
  config->SetBool("Preferences.OpenFilesAtLastLocation", false);

  EXPECT_TRUE(handler->Open(path, FilterList::Type::Default, true, true));
  EXPECT_EQ(CurrentTrackName(), "Opened");
  EXPECT_EQ(context.GetSongFileName(), path);
  EXPECT_FALSE(undoManager.IsModified());
  EXPECT_FALSE(undoManager.GetUndo().CanUndo());
  EXPECT_TRUE(undoManager.IsEnabled());
  // Display updates are held back before the read and let go after it, which counts as two.
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(Topics("File.Load"), std::vector<std::string>{path.string()});
  EXPECT_EQ(Topics("File.New"), std::vector<std::string>{path.string()});
  EXPECT_EQ(config->GetString("Files.Recent.File_1", std::string{}), path.string());
  EXPECT_EQ(folders->GetMusicFolder(), folder);
  EXPECT_EQ(context.currentPage, 1);
  // The save question, then the counts of what was read.
  ASSERT_EQ(window.boxes.size(), 2u);
  EXPECT_EQ(window.boxes[0].text, "Song has been changed. Save file now ?");
  EXPECT_NE(window.boxes[1].text.find("Track 1"), std::string::npos) << window.boxes[1].text;
}

TEST_F(FileHandlerTest, DroppedFileOpensTheFirstAndForgetsTheOldDisplay) {
  const fs::path path = ScoreFile("a.qvw", "Dropped");
  // Gives page 1 an end tick that belongs to the old song. It must be back at 0 after the drop, or
  // the new song would be paged with old positions.
  pageDetails->SetPage(1, 0, 960);
  // b.qvw is never written, so the drop can succeed only by opening the first path and leaving the
  // second alone.
  handler->OpenDroppedFile({path, File("b.qvw")});
  EXPECT_EQ(CurrentTrackName(), "Dropped");
  EXPECT_EQ(displayList.flushes, 1);
  EXPECT_TRUE(displayList.needsRebuild);
  EXPECT_EQ(pageDetails->GetPage(1).endTick, 0);

  // With this setting at 0 the same drop flushes nothing: the count stays at the 1 from the first
  // drop.
  config->SetInt32("Debug.FileNewTest", 0);
  handler->OpenDroppedFile({path});
  EXPECT_EQ(displayList.flushes, 1);
}

TEST_F(FileHandlerTest, FailedReadKeepsTheOldSongAndItsHistory) {
  const fs::path broken = File("broken.qvw");
  WriteText(broken, "not a score");
  MakeNamedSong("Mine");
  context.songFileName = File("mine.qvw");
  Modify();
  // No gets past the save question, so the failure comes from the read itself and not from a
  // cancelled question.
  window.answers.push_back(Answer::No);
  context.currentPage = 3;

  EXPECT_FALSE(handler->Open(broken, FilterList::Type::Default, true, true));
  ASSERT_EQ(window.boxes.size(), 2u);  // the save question, then the refusal
  EXPECT_NE(window.boxes[1].text.find(
                "Unable to open file " + broken.string() +
                ". It is not a music file this program reads: it is not a score file"),
            std::string::npos)
      << window.boxes[1].text;
  // The page, the song, its name and its undo history are all still those from before the attempt:
  // a failed read must not have begun to replace them.
  EXPECT_EQ(context.currentPage, 3);
  EXPECT_EQ(CurrentTrackName(), "Mine");
  EXPECT_EQ(context.GetSongFileName(), File("mine.qvw"));
  EXPECT_TRUE(undoManager.IsModified());
  EXPECT_TRUE(undoManager.GetUndo().CanUndo());
  EXPECT_TRUE(undoManager.IsEnabled());
  EXPECT_EQ(config->GetString("Files.Recent.File_1", std::string{}), "");
}

// The texts and the page set-up come at the start of a score file: a read that fails later,
// and a merge, leave the open document's own.
TEST_F(FileHandlerTest, OnlyATakenSongBringsItsTitleAndPages) {
  context.songTitle = "Written";
  context.composer = "Writer";
  context.copyright = "(c) Writer";
  // Set before the score file is written, so the file carries 2000 by 3000 while keepMine later
  // gives the open document 1000 by 1500.
  pageSize->SetPaperSize({2000, 3000});
  const fs::path path = ScoreFile("texts.qvw", "Opened");
  const std::string whole = Contents(path);
  const fs::path cut = File("cut.qvw");
  // Cutting the last 8 bytes leaves the texts and the page set-up at the start whole. The reader
  // gets past them before it fails, which is the case where they could leak into the open
  // document.
  WriteText(cut, whole.substr(0, whole.size() - 8));
  auto keepMine = [&] {
    context.songTitle = "Mine";
    context.composer = "Me";
    context.copyright.clear();
    pageSize->SetPaperSize({1000, 1500});
  };
  // The trace names the command that ran before, since the same checks serve the failed open and
  // the merge.
  auto expectMine = [&](const char* after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(context.songTitle, "Mine");
    EXPECT_EQ(context.composer, "Me");
    EXPECT_EQ(context.copyright, "");
    EXPECT_EQ(pageSize->GetPaperSize(), (geom::Size<int>{1000, 1500}));
  };

  keepMine();
  // The open fails on the missing end, so the track name checked below is still that of the song
  // ScoreFile made last.
  EXPECT_FALSE(handler->Open(cut, FilterList::Type::Default, false, false));
  expectMine("a failed open");
  EXPECT_EQ(CurrentTrackName(), "Current");

  dialogs.answers.push_back(path);
  handler->CMMerge();
  expectMine("a merge");

  window.answers.push_back(Answer::No);  // the merge changed the song: not saved
  ASSERT_TRUE(handler->Open(path, FilterList::Type::Default, false, false));
  EXPECT_EQ(context.songTitle, "Written");
  EXPECT_EQ(context.composer, "Writer");
  EXPECT_EQ(context.copyright, "(c) Writer");
  EXPECT_EQ(pageSize->GetPaperSize(), (geom::Size<int>{2000, 3000}));
}

TEST_F(FileHandlerTest, CancelledQuestionOpensNothing) {
  const fs::path path = ScoreFile("a.qvw", "Opened");
  Modify();
  // Cancel stops the command where No would carry on: the song stays and remains modified.
  window.answers.push_back(Answer::Cancel);
  EXPECT_FALSE(handler->Open(path, FilterList::Type::Default, true, true));
  EXPECT_EQ(CurrentTrackName(), "Current");
  EXPECT_TRUE(undoManager.IsModified());
}

TEST_F(FileHandlerTest, OpenSpecialAndDialogOpenGoThroughTheOpenDialog) {
  const fs::path path = ScoreFile("a.qvw", "Opened");
  // ScoreFile's own save left a question here; without the clear the count of one below would be
  // wrong.
  dialogs.questions.clear();
  dialogs.answers.push_back(path);
  handler->CMFileOpenSpecial();
  EXPECT_EQ(CurrentTrackName(), "Opened");
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.questions[0].title, "Open Music File");
  // Only the kinds a reader reads are offered: no JSON, which is written only.
  std::vector<std::string> patterns;
  // The second half of each filter pair is the pattern; the first, its label, is not compared.
  for (const auto& filter : dialogs.questions[0].filters) patterns.push_back(filter.second);
  EXPECT_EQ(patterns, (std::vector<std::string>{"*.qvw", "*.mid", "*.*"}));

  MakeNamedSong("Current");
  // This file does not exist, so the dialog gives a path that cannot be opened and the current
  // song has to stay.
  dialogs.answers.push_back(File("missing.qvw"));
  handler->CMFileOpen();
  EXPECT_EQ(CurrentTrackName(), "Current");
  EXPECT_TRUE(window.boxes.size() <= 1u);  // only the counts of the first open
}

TEST_F(FileHandlerTest, SaveWritesInPlaceAtTheSaveRevisionAfterTheBackup) {
  const fs::path path = File("x.qvw");
  MakeNamedSong("First");
  dialogs.answers.push_back(path);
  // Revision 74 goes into the file, and the song takes the file's name, which is what lets the
  // Save below write in place.
  ASSERT_TRUE(handler->SaveAsWithDialog(FilterList::Type::Default, 74));  // an export
  EXPECT_EQ(RevisionOf(path), 74);
  EXPECT_EQ(context.GetSongFileName(), path);
  // Kept for the comparison with the backup: the copy has to hold what was in the file before the
  // save, not what the save wrote.
  const std::string exported = Contents(path);

  Modify();
  dialogs.questions.clear();
  EXPECT_TRUE(handler->Save());
  // No dialog was shown: a named .qvw song is saved where it is. The revision in the file moves
  // from 74 to 77.
  EXPECT_TRUE(dialogs.questions.empty());
  EXPECT_EQ(RevisionOf(path), 77);
  EXPECT_EQ(Contents(FileHandler::BackupPath(path)), exported);
  EXPECT_FALSE(undoManager.IsModified());
}

TEST_F(FileHandlerTest, BackupSettingDecidesWhetherSaveCopies) {
  for (const bool backup : {false, true}) {
    // A separate file for each setting, so a backup made in one round cannot be mistaken for one
    // of the other.
    const fs::path path = File(backup ? "on.qvw" : "off.qvw");
    MakeNamedSong("Song");
    dialogs.answers.push_back(path);
    ASSERT_TRUE(handler->SaveAsWithDialog(FilterList::Type::Default, 77));
    EXPECT_FALSE(fs::exists(FileHandler::BackupPath(path)));  // Save as makes none
    // Set after the first save. The setting is read when Save runs, so changing it here is early
    // enough.
    config->SetBool("Files.MakeBackup", backup);
    ASSERT_TRUE(handler->Save());
    EXPECT_EQ(fs::exists(FileHandler::BackupPath(path)), backup);
  }
}

TEST_F(FileHandlerTest, OpenMakesABackupOnlyWhenAskedForTwo) {
  const fs::path path = ScoreFile("a.qvw", "Opened");
  // For Open a value of 1 is not enough to make a copy, 2 is. Save is tested with the same key
  // written as a bool, so the key has to work as an on/off switch and as a level.
  config->SetInt32("Files.MakeBackup", 1);
  ASSERT_TRUE(handler->Open(path, FilterList::Type::Default, false, false));
  EXPECT_FALSE(fs::exists(FileHandler::BackupPath(path)));
  config->SetInt32("Files.MakeBackup", 2);
  ASSERT_TRUE(handler->Open(path, FilterList::Type::Default, false, false));
  // Opening does not change the file, so the backup equals it byte for byte.
  EXPECT_EQ(Contents(FileHandler::BackupPath(path)), Contents(path));
}

TEST_F(FileHandlerTest, FailedBackupAsksAndSavesWithoutOneOnlyWhenTheUserAgrees) {
  const fs::path path = ScoreFile("x.qvw", "Saved");
  // Opening gives the song its name, so that Save goes straight to this path and has to make a
  // backup first.
  ASSERT_TRUE(handler->Open(path, FilterList::Type::Default, false, false));
  const std::string before = Contents(path);
  // A folder in the backup's place cannot be replaced by a copy.
  fs::create_directories(FileHandler::BackupPath(path) / "inside");
  Modify();

  // Refusing to go on without a backup makes Save fail before the file is touched: its old
  // contents stay and the song is still modified.
  window.answers.push_back(Answer::No);
  EXPECT_FALSE(handler->Save());
  EXPECT_EQ(Contents(path), before);
  EXPECT_TRUE(undoManager.IsModified());
  ASSERT_FALSE(window.boxes.empty());
  EXPECT_NE(window.boxes.back().text.find("without a backup"), std::string::npos);

  // After Yes the same save succeeds. The folder at the backup path is still there, so it was
  // neither removed nor replaced.
  window.answers.push_back(Answer::Yes);
  EXPECT_TRUE(handler->Save());
  EXPECT_FALSE(undoManager.IsModified());
  EXPECT_TRUE(fs::is_directory(FileHandler::BackupPath(path)));
}

TEST_F(FileHandlerTest, SongsOfOtherKindsAreSavedThroughTheDialog) {
  MakeNamedSong("Midi");
  for (const char* name : {"in.mid", "in.qv", "in.qvjson"}) {
    // Set again in each round, because a successful save through the dialog renames the song to
    // out.qvw.
    context.songFileName = File(name);
    dialogs.questions.clear();
    dialogs.answers.push_back(File("out.qvw"));
    EXPECT_TRUE(handler->Save()) << name;
    ASSERT_EQ(dialogs.questions.size(), 1u) << name;
    EXPECT_EQ(dialogs.questions[0].title, "Save Music File");
    // Nothing was written under the old name: the dialog's answer alone decided where the song
    // went.
    EXPECT_FALSE(fs::exists(File(name))) << name;
    EXPECT_EQ(context.GetSongFileName(), File("out.qvw"));
  }
  // A .qvo name makes Save fail, and no file of that name appears.
  context.songFileName = File("old.qvo");
  EXPECT_FALSE(handler->Save());
  EXPECT_FALSE(fs::exists(File("old.qvo")));
}

TEST_F(FileHandlerTest, FailedSaveIsNotSuccessAndKeepsTheSong) {
  MakeNamedSong("Unsaved");
  Modify();
  // The parent folder is never created, so a save to this path fails however often it is tried.
  const fs::path nowhere = File("missing-folder") / "x.qvw";

  dialogs.answers.push_back(nowhere);
  EXPECT_FALSE(handler->SaveAsWithDialog(FilterList::Type::Default, 77));
  // A failed save must not name the song after a file that does not exist, and must leave it
  // modified so the user is asked again.
  EXPECT_TRUE(context.GetSongFileName().empty());
  EXPECT_TRUE(undoManager.IsModified());

  dialogs.answers.push_back(nowhere);
  window.answers.push_back(Answer::Yes);
  // Yes followed by a failed save counts as cancelled, not as saved. A caller that goes on to
  // replace the song would otherwise lose the work.
  EXPECT_EQ(handler->QuerySaveChanges(), FileHandler::kCancelled);

  // New asks, the save fails: the song stays.
  dialogs.answers.push_back(nowhere);
  window.answers.push_back(Answer::Yes);
  handler->CMFileNew();
  EXPECT_EQ(CurrentTrackName(), "Unsaved");
  // New stopped before it began to set up a document.
  EXPECT_EQ(context.setupNewDocumentCalls, 0);
  EXPECT_TRUE(undoManager.IsModified());
  EXPECT_EQ(config->GetString("Files.Recent.File_1", std::string{}), "");
}

// Every way a save fails reaches the user in an error box that names the file, the kind of
// failure and the system's reason.
TEST_F(FileHandlerTest, AFailedSaveTellsTheUserWhy) {
  using Icon = io::IFileHandlerWindow::Icon;
  const fs::path locked = File("locked.qvw");
  const fs::path lockedTemplate = File("locked-template.qvw");
  const fs::path nowhere = File("missing-folder") / "x.qvw";
  // Without backups, Save goes directly to writing, so the box checked is the one about the write
  // and not a question about a missing backup.
  config->SetBool("Files.MakeBackup", false);
  // Each row is one way to save and the path it fails on. The reason is searched for as part of
  // the box text, so rows whose system message may differ give only its beginning.
  const struct {
    const char* name;
    std::function<bool()> save;
    fs::path path;
    std::string reason;
  } cases[] = {
      {"Save over a read-only file", [&] { return handler->Save(); }, locked,
       "Permission denied: " + locked.string() + " is read-only"},
      {"Save as into a missing folder",
       [&] { return handler->SaveAsWithDialog(FilterList::Type::Default, 77); }, nowhere,
       "The folder cannot be found: cannot create a file in " + nowhere.parent_path().string() +
           ": No such file or directory"},
      {"Export to MIDI into a missing folder",
       [&] { return handler->SaveAsWithDialog(FilterList::Type::Default, 74); },
       File("missing-folder") / "x.mid", "The folder cannot be found: "},
      {"Export to JSON below a file",
       [&] { return handler->SaveAsWithDialog(FilterList::Type::Default, 74); },
       locked / "x.qvjson",
       "The folder cannot be found: cannot reach " + (locked / "x.qvjson").string() +
           ": Not a directory"},
      {"Export to MIDI into a system folder",
       [&] { return handler->SaveAsWithDialog(FilterList::Type::Default, 74); }, "/sys/x.mid",
       "cannot create a file in /sys: "},
      {"Save as Template over a read-only file",
       [&] { return handler->SaveAsTemplate(FilterList::Type::Default); }, lockedTemplate,
       "Permission denied: " + lockedTemplate.string() + " is read-only"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    MakeNamedSong("Unsaved");
    // Both files are rewritten and made read-only in each round, so the checks for "old" below
    // prove that this row's command left them alone.
    WriteText(locked, "old");
    WriteText(lockedTemplate, "old");
    fs::permissions(locked, fs::perms{0444});
    fs::permissions(lockedTemplate, fs::perms{0444});
    context.songFileName = locked;
    // Assigned rather than appended: the first row saves in place and does not use its answer,
    // which would otherwise be taken by the next row's dialog.
    dialogs.answers = {row.path};
    window.boxes.clear();
    EXPECT_FALSE(row.save());
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].icon, Icon::Error);
    // The path with "was not saved." has to be in the box in each row, whatever the reason that
    // follows it.
    EXPECT_NE(window.boxes[0].text.find(row.path.string() + " was not saved. "), std::string::npos)
        << window.boxes[0].text;
    EXPECT_NE(window.boxes[0].text.find(row.reason), std::string::npos) << window.boxes[0].text;
    EXPECT_EQ(Contents(locked), "old");
    EXPECT_EQ(Contents(lockedTemplate), "old");
    // Writable again, or the WriteText at the start of the next round could not replace the
    // contents.
    fs::permissions(locked, fs::perms{0644});
    fs::permissions(lockedTemplate, fs::perms{0644});
  }
}

// A song whose staves the score file cannot number is not saved "successfully" to a file that
// would open with fewer staves.
TEST_F(FileHandlerTest, TooManyStavesAreRefusedWithTheReason) {
  auto song = MakeNamedSong("Many");
  // Recording is off while the staves are added, so building the song leaves no undo steps; Modify
  // afterwards makes the one change that counts.
  undoManager.Enable(false);
  // The song begins with one stave, so 256 more make 257, one over the limit of 256 named in the
  // message.
  for (int number = 1; number <= 256; ++number) {
    auto [stave, clef, key] = MakeStave(&context, song, &notifier, &undoManager, 0, 2, 3,
                                        "Stave " + std::to_string(number), false, false, 0, number,
                                        true, true, false, false);
    song->AddToList(stave);
    song->AddToList(clef, 2);
  }
  undoManager.Enable(true);
  Modify();
  dialogs.answers.push_back(File("many.qvw"));
  EXPECT_FALSE(handler->SaveAsWithDialog(FilterList::Type::Default, 77));
  // A refused save leaves no file at the chosen name, not even an incomplete one.
  EXPECT_FALSE(fs::exists(File("many.qvw")));
  EXPECT_TRUE(undoManager.IsModified());
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_NE(window.boxes[0].text.find("257 staves and a score file holds at most 256"),
            std::string::npos)
      << window.boxes[0].text;
}

TEST_F(FileHandlerTest, QuerySaveChangesAnswers) {
  MakeNamedSong("Song");
  // The two calls below take these in order, No first and then Cancel.
  window.answers = {Answer::No, Answer::Cancel};
  EXPECT_EQ(handler->QuerySaveChanges(), FileHandler::kNotSaved);
  EXPECT_EQ(handler->QuerySaveChanges(), FileHandler::kCancelled);
  // With a name the Yes can save in place without a dialog, and the question names the file
  // instead of saying "Song".
  context.songFileName = File("named.qvw");
  window.answers = {Answer::Yes};
  EXPECT_EQ(handler->QuerySaveChanges(), FileHandler::kSaved);
  EXPECT_TRUE(fs::exists(File("named.qvw")));
  EXPECT_EQ(window.boxes.back().text,
            File("named.qvw").string() + " has been changed. Save file now ?");
  EXPECT_EQ(window.boxes.back().caption, "Quavermint Solo");
}

TEST_F(FileHandlerTest, NewReadsTheChosenTemplateIntoAnUntitledSong) {
  const fs::path templ = ScoreFile("t.qvw", "From template");
  // An old name that New has to clear; leaving it would make the next Save write the new song over
  // old.qvw.
  context.songFileName = File("old.qvw");
  Modify();
  window.answers.push_back(Answer::No);
  dialogs.questions.clear();
  dialogs.answers.push_back(templ);
  handler->CMFileNew();
  EXPECT_EQ(dialogs.questions.at(0).title, "Choose Template File");
  EXPECT_EQ(CurrentTrackName(), "From template");
  EXPECT_TRUE(context.GetSongFileName().empty());
  EXPECT_FALSE(undoManager.IsModified());
  EXPECT_TRUE(undoManager.IsEnabled());
  EXPECT_EQ(context.setupNewDocumentCalls, 1);
  EXPECT_EQ(Topics("File.New").size(), 2u);
  // This entry comes from the save in ScoreFile. Reading a file as a template adds no second one.
  EXPECT_EQ(config->GetString("Files.Recent.File_1", std::string{}), templ.string());  // its save
  EXPECT_EQ(config->GetString("Files.Recent.File_2", std::string{}), "");

  // A cancelled choice cancels New.
  handler->CMFileNew();
  EXPECT_EQ(CurrentTrackName(), "From template");
  EXPECT_EQ(context.setupNewDocumentCalls, 1);
}

TEST_F(FileHandlerTest, NewWithoutTemplatesMakesAFreshDocument) {
  MakeNamedSong("Old");
  config->SetBool("Preferences.UseTemplates", false);
  handler->CMFileNew();
  // With templates switched off New opens no file dialog and still sets up a document once.
  EXPECT_TRUE(dialogs.questions.empty());
  EXPECT_EQ(context.setupNewDocumentCalls, 1);
  EXPECT_FALSE(undoManager.IsModified());
  EXPECT_TRUE(undoManager.IsEnabled());
}

class UndoPauseTest : public FileHandlerTest {};

// New and Open switch undo recording off while they replace the song: a failure on the way
// left it off for the rest of the run.
TEST_F(UndoPauseTest, NewOrOpenThatThrowsLeavesUndoRecordingOn) {
  const fs::path path = ScoreFile("a.qvw", "Opened");
  config->SetBool("Preferences.UseTemplates", false);
  // Throws from inside the command, at the point where it scrolls the window, so the code that
  // switches recording back on has to run while the exception passes through.
  window.onScrollToTop = [] { throw std::runtime_error("no window to scroll"); };
  const std::array<std::pair<const char*, std::function<void()>>, 2> commands{{
      {"new", [&] { handler->CMFileNew(); }},
      {"open", [&] { handler->Open(path, FilterList::Type::Default, false, false); }},
  }};
  // Both commands run on the same handler, so open also shows that the failed new before it left
  // things usable.
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    // The exception must reach the caller. Swallowing it would fail here even with recording back
    // on.
    EXPECT_THROW(command(), std::runtime_error);
    EXPECT_TRUE(undoManager.IsEnabled());
  }
}

TEST_F(FileHandlerTest, MidiRoundTripPicksReaderAndWriterByExtension) {
  MakeNamedSong("Tune");
  dialogs.answers.push_back(File("tune.MID"));
  ASSERT_TRUE(handler->SaveAsWithDialog(FilterList::Type::Default, 77));
  // "MThd" opens a standard MIDI file, so the upper-case extension chose the MIDI writer and not
  // the score writer.
  EXPECT_EQ(Contents(File("tune.MID")).substr(0, 4), "MThd");
  MakeNamedSong("Other");
  ASSERT_TRUE(handler->Open(File("tune.MID"), FilterList::Type::Default, false, true));
  // Opening a MIDI file names the song after it; a later Save then goes through the dialog, as for
  // the other kinds that are not saved in place.
  EXPECT_EQ(context.GetSongFileName(), File("tune.MID"));
  EXPECT_EQ(TempoTicks(), std::vector<Tick>{0});
}

// Imported staves take the fixture's 3 spaces above and 4 below, 11 gaps: on a Letter page
// between half-inch margins a system of 11 fits at gap 100, of 15 at 75, of 23 at 50, the
// smallest stave size there is.
class OpenedStaveSizeTest : public FileHandlerTest {};

TEST_F(OpenedStaveSizeTest, AMidiFileOfMoreStavesThanAPageHoldsOpensWithStavesThatFitIt) {
  // The usable height is 13970 - 2 * 635 = 12700. At 11 gaps a stave, 11 staves at gap 100 need
  // 12100 and fit; 12 would need 13200, so they drop to 75 and need 9900.
  pageSize->SetPaperSize({10795, 13970});
  pageSize->SetMargins({635, 635, 635, 635});
  struct Row {
    int tracks;
    int gap;
  };
  // 30 staves need 16500 even at gap 50, more than the 12700 there is. They still open at 50,
  // since no smaller size exists.
  for (const Row row : {Row{11, 100}, Row{12, 75}, Row{30, 50}}) {
    SCOPED_TRACE(row.tracks);
    // Put back in each round, because opening the previous file may have made it smaller.
    context.lineGap = 100;
    const std::vector<std::uint8_t> bytes = ManyTrackFile(row.tracks);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Open reads it.
    std::ofstream(File("many.mid"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(handler->Open(File("many.mid"), FilterList::Type::Default, false, false));
    EXPECT_EQ(context.GetSong()->GetStaves().size(), static_cast<std::size_t>(row.tracks));
    EXPECT_EQ(context.lineGap, row.gap);
    // Integer arithmetic: gap 100 gives 130, 75 gives 97 and 50 gives 65. The head width has to
    // follow the gap or note heads would not fit their staves.
    EXPECT_EQ(context.headWidth, row.gap * 13 / 10);
  }
}

TEST_F(FileHandlerTest, ExportToJsonWritesTheDocument) {
  MakeNamedSong("Tune");
  dialogs.answers.push_back(File("dump.qvjson"));
  EXPECT_TRUE(handler->SaveAsWithDialog(FilterList::Type::Default, 74));
  // The first 12 characters are enough to tell the JSON document from a score or a MIDI file.
  EXPECT_EQ(Contents(File("dump.qvjson")).substr(0, 12), "{\"context\":{");
  // An export names the song as well, so its next Save asks for a file again: JSON is not saved in
  // place.
  EXPECT_EQ(context.GetSongFileName(), File("dump.qvjson"));
  EXPECT_TRUE(window.boxes.empty());
}

TEST_F(FileHandlerTest, MergeInsertsAtTheInsertionMarkerInOneUndoStep) {
  const fs::path other = ScoreFile("other.qvw", "Merged", 0);
  MakeNamedSong("Current", 0);
  // The merged file has its tempo at tick 0, so it lands at 0 + 480. Using the tool position would
  // put it at 960 instead.
  stateFactory.GetEditState().markerPosition.tick = 480;
  stateFactory.GetEditState().toolPosition.tick = 960;  // where the mouse last was
  dialogs.answers.push_back(other);
  handler->CMMerge();
  EXPECT_EQ(TempoTicks(), (std::vector<Tick>{0, 480}));
  EXPECT_TRUE(undoManager.IsModified());
  // The name of the step on top of the history is the merge itself, so one undo takes back what
  // was inserted.
  EXPECT_EQ(undoManager.GetUndo().GetUndoName(), "Merge Song");
  EXPECT_TRUE(undoManager.IsEnabled());
}

// The save dialog offers the song's name as a score, "song.qvw", with "song" selected: a name
// typed there, "X.mid", comes back as "X.mid.qvw". A kind's extension typed chooses the kind and
// the name, as in a name typed whole; an extension of no kind stays part of the name.
class TypedKindTest : public FileHandlerTest {};

TEST_F(TypedKindTest, AKindTypedBeforeTheOfferedExtensionChoosesTheKind) {
  MakeNamedSong("Tune");
  const struct {
    const char* answer;  // as the dialog gives it
    const char* saved;
    const char* opening;
  } cases[] = {{"X.mid.qvw", "X.mid", "MThd"},
               {"Y.MID.qvw", "Y.MID", "MThd"},
               {"X.qvjson.qvw", "X.qvjson", "{"},
               {"X.qvw.qvw", "X.qvw", "quaver mint"},
               {"Sonata op.10.qvw", "Sonata op.10.qvw", "quaver mint"}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.answer);
    // Set again in each round, as the save renames the song. From song.mid the dialog offers
    // song.qvw: the stem stays and the extension becomes that of a score.
    context.songFileName = File("song.mid");
    dialogs.questions.clear();
    dialogs.answers.push_back(File(row.answer));
    ASSERT_TRUE(handler->SaveAsWithDialog(FilterList::Type::Default, 77));
    ASSERT_EQ(dialogs.questions.size(), 1U);
    EXPECT_EQ(dialogs.questions[0].start.filename(), "song.qvw");
    // The opening characters show which writer ran. For "X.qvw.qvw" the doubled extension is
    // reduced to one, while ".10" is no kind, so that name is used whole.
    EXPECT_TRUE(Contents(File(row.saved)).starts_with(row.opening))
        << Contents(File(row.saved)).substr(0, 16);
    EXPECT_EQ(context.GetSongFileName(), File(row.saved));
    // In the last row the answer is the saved name itself, so there is no second file to look for.
    if (std::string(row.saved) != row.answer) {
      EXPECT_FALSE(fs::exists(File(row.answer)));
    }
  }
  EXPECT_TRUE(window.boxes.empty());
}

TEST_F(TypedKindTest, AFileUnderTheTypedNameIsReplacedOnlyWhenTheUserSaysSo) {
  MakeNamedSong("Tune");
  context.songFileName = File("song.mid");
  WriteText(File("X.mid"), "mine");
  // The dialog was given X.mid.qvw, so it could not know that X.mid would be overwritten. The
  // handler has to ask after it has worked out the real name.
  dialogs.answers.push_back(File("X.mid.qvw"));
  window.answers.push_back(Answer::No);
  EXPECT_FALSE(handler->SaveAsWithDialog(FilterList::Type::Default, 77));
  EXPECT_EQ(Contents(File("X.mid")), "mine");
  // After No the save does not fall back to the name as the dialog gave it.
  EXPECT_FALSE(fs::exists(File("X.mid.qvw")));
  ASSERT_EQ(window.boxes.size(), 1U);
  EXPECT_EQ(window.boxes[0].text,
            "A file named \"X.mid\" already exists.\nDo you want to replace it?");

  // Queued afresh, since the first attempt used up both its path and its answer.
  dialogs.answers.push_back(File("X.mid.qvw"));
  window.answers.push_back(Answer::Yes);
  EXPECT_TRUE(handler->SaveAsWithDialog(FilterList::Type::Default, 77));
  EXPECT_EQ(Contents(File("X.mid")).substr(0, 4), "MThd");
}

// The save dialog only names the file: a template is written under a new name as over an old
// one.
class SaveAsTemplateTest : public FileHandlerTest {};

TEST_F(SaveAsTemplateTest, WritesTheChosenFile) {
  MakeNamedSong("Template");
  // One of the two names exists beforehand and one does not; both have to be written without a
  // message box.
  WriteText(File("existing.qvw"), "old");
  for (const char* name : {"new.qvw", "existing.qvw"}) {
    SCOPED_TRACE(name);
    dialogs.answers.push_back(File(name));
    EXPECT_TRUE(handler->SaveAsTemplate(FilterList::Type::Default));
    EXPECT_EQ(RevisionOf(File(name)), 77);
    // Like an ordinary save, saving a template gives the song the chosen file's name.
    EXPECT_EQ(context.GetSongFileName(), File(name));
  }
  EXPECT_TRUE(window.boxes.empty());
}

// A save refused leaves what was at the chosen name as it was: nothing, or the user's file,
// an empty one included.
class RefusedSaveTest : public FileHandlerTest {};

TEST_F(RefusedSaveTest, LeavesWhatWasAtTheNameAsItWas) {
  auto song = MakeNamedSong("Many");
  undoManager.Enable(false);
  // One stave from MakeNamedSong and these 256 make 257, which a score file cannot hold. The song
  // is refused in each case below, whatever the path.
  for (int number = 1; number <= 256; ++number) {
    auto [stave, clef, key] = MakeStave(&context, song, &notifier, &undoManager, 0, 2, 3,
                                        "Stave " + std::to_string(number), false, false, 0, number,
                                        true, true, false, false);
    song->AddToList(stave);
    song->AddToList(clef, 2);
  }
  undoManager.Enable(true);
  struct Case {
    const char* name;
    // No value means that no file is there before the save; an empty string means an empty file,
    // which must not be taken for a leftover and removed.
    std::optional<std::string> before;
    std::function<bool()> save;
  };
  const auto saveAs = [&] { return handler->SaveAsWithDialog(FilterList::Type::Default, 77); };
  const auto saveAsTemplate = [&] { return handler->SaveAsTemplate(FilterList::Type::Default); };
  const Case cases[] = {
      {"new.qvw", std::nullopt, saveAs},
      {"kept.qvw", "the user's text", saveAs},
      {"empty.qvw", "", saveAs},
      {"template.qvw", std::nullopt, saveAsTemplate},
      {"emptytemplate.qvw", "", saveAsTemplate},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // Written just before the save, so the contents compared below are what the refused save
    // found.
    if (row.before) WriteText(File(row.name), *row.before);
    dialogs.answers.push_back(File(row.name));
    EXPECT_FALSE(row.save());
    if (row.before) {
      // Checked on its own, since an empty file has to be told from a missing one before its
      // contents mean anything.
      EXPECT_TRUE(fs::is_regular_file(File(row.name)));
      EXPECT_EQ(Contents(File(row.name)), *row.before);
    } else {
      EXPECT_FALSE(fs::exists(File(row.name)));
    }
  }
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

TEST_F(FileHandlerTest, StartUpReadsTheDefaultTemplateAndReportsOneThatVanished) {
  const fs::path templ = ScoreFile("proto.qvw", "Prototype");
  config->SetString("Files.Prototype", templ.string());
  folders->Setup(config.get());
  // The setting must be stored before Setup and this call, which pick the template up from the
  // configuration. The check below stops the test if the path was not found.
  folders->FindDefaultTemplate(config.get());
  ASSERT_EQ(folders->GetDefaultTemplateFile(), templ);
  // Makes the song modified although no answer is queued. The single box at the end of the test
  // shows that loading at start-up asked nothing about it.
  Modify();
  handler->LoadTemplateFile();
  EXPECT_EQ(CurrentTrackName(), "Prototype");
  // The template gives the song its contents but not its name, so a first Save cannot overwrite
  // the template.
  EXPECT_TRUE(context.GetSongFileName().empty());
  EXPECT_FALSE(undoManager.IsModified());
  EXPECT_EQ(Topics("File.Load").back(), templ.string());

  // The folders object still has the path, so the second load finds the file gone. It warns with
  // the path and keeps the current song.
  fs::remove(templ);
  MakeNamedSong("Empty");
  handler->LoadTemplateFile();
  EXPECT_EQ(CurrentTrackName(), "Empty");
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.boxes[0].text, "Unable to find file " + templ.string());
  EXPECT_EQ(window.boxes[0].icon, io::IFileHandlerWindow::Icon::Warning);
}

using TemplateLoadTest = FileHandlerTest;

// The objects a template read makes are not shown one by one: the frame holds display updates
// back around every load, as it does for Open.
TEST_F(TemplateLoadTest, StartUpAndNewReadTheTemplateWithDisplayUpdatesHeldBack) {
  const fs::path templ = ScoreFile("proto.qvw", "Prototype");
  config->SetString("Files.Prototype", templ.string());
  folders->Setup(config.get());
  folders->FindDefaultTemplate(config.get());
  // The counter starts again here and before New below, so each command is measured alone and
  // neither total includes the other.
  loads = 0;
  handler->LoadTemplateFile();
  EXPECT_EQ(CurrentTrackName(), "Prototype");
  EXPECT_EQ(loads, 2) << "held back before the read and let go after it";

  loads = 0;
  // New takes its template from the dialog, start-up from the configured default. Both have to
  // bracket the read in the same way.
  dialogs.answers.push_back(templ);
  handler->CMFileNew();
  EXPECT_EQ(CurrentTrackName(), "Prototype");
  EXPECT_EQ(loads, 2);
}

}  // namespace
}  // namespace qv::test
