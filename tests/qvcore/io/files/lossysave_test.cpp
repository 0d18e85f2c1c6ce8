// A song written to a MIDI or JSON file keeps its notation only in the program: it stays edited
// until it is saved as a score, so closing it asks, and the question says that the file written
// does not keep the whole song, after saying that the song has changes that file lacks when it
// has.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "qvcore/io/files/filehandlerfixture.h"
#include "qvcore/model/isong.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using Answer = io::IFileHandlerWindow::Answer;

class LossySaveTest : public FileHandlerFixture {};

// Each row makes a new song, edits it, saves it one way and checks the undo manager's flag against
// the topics sent during the save.
TEST_F(LossySaveTest, OnlyAScoreFileMarksTheSongSaved) {
  struct Case {
    const char* name;
    const char* file;
    std::function<void(io::FileHandler&, const fs::path&)> save;
    bool staysEdited;
  };
  const auto saveAs = [](io::FileHandler& files, const fs::path& path) {
    EXPECT_TRUE(files.SaveAs(path, FilterList::Type::Default, io::FileHandler::kSaveRevision));
  };
  // Without a file name the command has to ask for one, so the path is queued as the dialog's
  // answer; saveAs hands it over directly.
  const auto ctrlS = [this](io::FileHandler& files, const fs::path& path) {
    dialogs.answers.push_back(path);
    files.CMFileSave();
  };
  const Case cases[] = {
      {"Save As a MIDI file", "song.mid", saveAs, true},
      {"Save As a JSON file", "song.qvjson", saveAs, true},
      {"Ctrl+S of an untitled song into a MIDI file", "untitled.mid", ctrlS, true},
      {"Save As a score", "song.qvw", saveAs, false},
      {"Ctrl+S of an untitled song into a score", "untitled.qvw", ctrlS, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    MakeNamedSong("Melody");
    // The row before left its path here, and a song with a file name would not be untitled for the
    // Ctrl+S rows.
    context.songFileName.clear();
    Modify();
    // Drops what the edit itself announced, so a row that stays edited passes only if the save
    // sends the modified topic again with "true".
    notifier.topics.clear();
    const fs::path path = File(row.file);
    row.save(*handler, path);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(context.GetSongFileName(), path);
    EXPECT_EQ(undoManager.IsModified(), row.staysEdited);
    // The caption follows: a song still edited is never announced as saved.
    const auto modified = Topics(kModifiedTopic);
    // For a score, no modified topic at all passes as well as a last one other than "true".
    EXPECT_EQ(!modified.empty() && modified.back() == "true", row.staysEdited);
    if (row.staysEdited) {
      EXPECT_TRUE(Topics("File.Save").empty());
    }
  }
}

// Two queues drive this test: the window answers Yes to the question, then the dialog gives the
// score's path. The song is not edited after the MIDI save, so the question lacks the sentence
// about changes.
TEST_F(LossySaveTest, ClosingAfterAMidiFileAsksAndYesSavesTheScore) {
  MakeNamedSong("Melody");
  Modify();
  ASSERT_TRUE(handler->SaveAs(File("friend.mid"), FilterList::Type::Default,
                              io::FileHandler::kSaveRevision));
  window.boxes.clear();
  window.answers.push_back(Answer::Yes);
  dialogs.answers.push_back(File("friend.qvw"));
  EXPECT_EQ(handler->QuerySaveChanges(), io::FileHandler::kSaved);
  ASSERT_EQ(window.boxes.size(), 1U);
  EXPECT_EQ(window.boxes[0].text,
            File("friend.mid").string() +
                " does not keep the whole song: only a score file (.qvw) keeps its notation. "
                "Save the song as a score now?");
  // The dialog offers the score beside the MIDI file.
  ASSERT_FALSE(dialogs.questions.empty());
  // The suggestion keeps the folder and base name and swaps the extension: friend.mid leads to
  // friend.qvw.
  EXPECT_EQ(dialogs.questions.back().start, File("friend.qvw"));
  EXPECT_EQ(RevisionOf(File("friend.qvw")), io::FileHandler::kSaveRevision);
  EXPECT_FALSE(undoManager.IsModified());
  EXPECT_EQ(context.GetSongFileName(), File("friend.qvw"));
}

// Three states of the song times three commands give nine runs. The window has no answers queued,
// so it replies Cancel, and each command must leave the edit in place.
TEST_F(LossySaveTest, TheQuestionForAMidiFileSaysFirstWhenTheSongHasUnsavedChanges) {
  const fs::path midi = File("song.mid");
  const std::string changed = midi.string() + " has been changed. ";
  const std::string lossy = midi.string() +
                            " does not keep the whole song: only a score file (.qvw) keeps its "
                            "notation. Save the song as a score now?";
  const auto saveAsMidi = [&] {
    EXPECT_TRUE(handler->SaveAs(midi, FilterList::Type::Default, io::FileHandler::kSaveRevision));
  };
  struct Case {
    const char* name;
    std::function<void()> edit;
    // Whether the song has edits the MIDI file lacks; the undo manager counts the song as modified
    // in all three cases.
    bool unsaved;
  };
  const Case cases[] = {
      {"edited after it was opened", [&] { Modify(); }, true},
      {"edited and saved as the MIDI file",
       [&] {
         Modify();
         saveAsMidi();
       },
       false},
      {"saved as the MIDI file and edited again",
       [&] {
         Modify();
         saveAsMidi();
         Modify();
       },
       true},
  };
  struct Command {
    const char* name;
    std::function<void()> ask;
  };
  const Command commands[] = {
      {"Exit", [&] { EXPECT_EQ(handler->QuerySaveChanges(), io::FileHandler::kCancelled); }},
      {"Open", [&] { EXPECT_FALSE(handler->Open(midi, FilterList::Type::Default, false, false)); }},
      {"New", [&] { handler->CMFileNew(); }},
  };
  MakeNamedSong("Melody");
  saveAsMidi();
  for (const Case& row : cases) {
    for (const Command& command : commands) {
      SCOPED_TRACE(fmt::format("{}, asked by {}", row.name, command.name));
      // The run before ended with a modified song. Unless it is marked saved, the Open below would
      // ask about it, get Cancel and fail.
      undoManager.MarkSaved();
      ASSERT_TRUE(handler->Open(midi, FilterList::Type::Default, false, false));
      row.edit();
      // Cleared after the edit, which may itself save, so the count of 1 covers the command's
      // question alone.
      window.boxes.clear();
      command.ask();
      ASSERT_EQ(window.boxes.size(), 1U);
      EXPECT_EQ(window.boxes[0].text, row.unsaved ? changed + lossy : lossy);
      EXPECT_TRUE(undoManager.IsModified()) << "Cancel dropped the edit";
    }
  }
}

}  // namespace
}  // namespace qv::test
