#pragma once
// A file handler over a real song, configuration and undo manager in a fake context, with
// scripted file dialogs and a fake main window that answers message boxes from a queue. Files
// go to a fresh temporary folder per test.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qvcore/context/statefactory.h"
#include "qvcore/foundation/config.h"
#include "qvcore/foundation/filterlist.h"
#include "qvcore/io/filehandler.h"
#include "qvcore/io/foldermanager.h"
#include "qvcore/layout/layout.h"
#include "qvcore/model/irulerconstructor.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/pagesize.h"
#include "qvcore/model/song.h"
#include "qvcore/model/undomanager.h"
#include "qvcore/records/addstaveargs.h"
#include "support/fakecontext.h"
#include "support/fakedisplaylist.h"
#include "support/norulers.h"
#include "support/recordingnotifier.h"

namespace qv::test {

// File dialogs answered in order from a queue; every question is kept.
class ScriptedDialogs final : public io::IOSSpecific, public IUserInteraction {
 public:
  struct Question {
    std::string title;
    std::filesystem::path start;
    io::FileFilterList filters;
  };
  std::deque<std::optional<std::filesystem::path>> answers;
  std::vector<Question> questions;
  std::vector<std::string> messages;
  std::filesystem::path music;

  std::filesystem::path GetLocalAppDataFolder() override { return {}; }
  std::filesystem::path GetUserMusicFolder() override { return music; }
  std::filesystem::path GetExecutablePath() override { return {}; }
  void ShowMessage(const std::string& message) override { messages.push_back(message); }
  std::optional<std::filesystem::path> SaveFileDialog(const std::string& title,
                                                      const std::filesystem::path& start,
                                                      const io::FileFilterList& filters) override {
    return Answer(title, start, filters);
  }
  std::optional<std::filesystem::path> OpenFileDialog(const std::string& title,
                                                      const std::filesystem::path& start,
                                                      const io::FileFilterList& filters) override {
    return Answer(title, start, filters);
  }

 private:
  std::optional<std::filesystem::path> Answer(const std::string& title,
                                              const std::filesystem::path& start,
                                              const io::FileFilterList& filters) {
    questions.push_back({title, start, filters});
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

class FakeFileWindow final : public io::IFileHandlerWindow {
 public:
  struct Box {
    std::string text;
    std::string caption;
    Buttons buttons;
    Icon icon;
  };
  std::deque<Answer> answers;  // Cancel when empty
  std::vector<Box> boxes;
  std::vector<MenuItem> recentItems;
  int scrollsToTop = 0;
  // Runs at every scroll to the top; a test may throw from it.
  std::function<void()> onScrollToTop;

  Answer MessageBox(const std::string& text, const std::string& caption, Buttons buttons,
                    Icon icon) override {
    boxes.push_back({text, caption, buttons, icon});
    if (buttons == Buttons::Ok) return Answer::Ok;
    if (answers.empty()) return Answer::Cancel;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void ShowRecentFiles(const std::vector<MenuItem>& items) override { recentItems = items; }
  void ScrollPageToTop() override {
    ++scrollsToTop;
    if (onScrollToTop) onScrollToTop();
  }
};

class FileHandlerFixture : public ::testing::Test {
 protected:
  FileHandlerFixture();
  ~FileHandlerFixture() override;

  // A song of one stave and one track named `trackName`, with a tempo at `tempoTick`; it
  // becomes the context's song, unmodified.
  std::shared_ptr<Song> MakeNamedSong(const std::string& trackName, Tick tempoTick = 0);
  // Makes a change that the undo manager counts.
  void Modify();
  [[nodiscard]] std::string CurrentTrackName() const;
  [[nodiscard]] std::vector<Tick> TempoTicks() const;
  [[nodiscard]] std::filesystem::path File(const std::string& name) const { return folder / name; }
  // The revision byte of a score file.
  [[nodiscard]] static int RevisionOf(const std::filesystem::path& path);
  [[nodiscard]] static std::string Contents(const std::filesystem::path& path);
  static void WriteText(const std::filesystem::path& path, const std::string& text);
  [[nodiscard]] std::vector<std::string> Topics(const std::string& topic) const;

  std::filesystem::path folder;
  std::shared_ptr<Config> config;
  FakeContext context;
  RecordingNotifier notifier;
  UndoManager undoManager;
  FakeDisplayList displayList;
  std::shared_ptr<PageSize> pageSize;
  records::AddStaveArgs staveDefaults;
  StateFactory stateFactory;
  NoRulers rulers;
  Layout layout{&context, &notifier};
  std::unique_ptr<PageDetails> pageDetails;
  ScriptedDialogs dialogs;
  std::unique_ptr<io::FolderManager> folders;
  FakeFileWindow window;
  int loads = 0;
  std::unique_ptr<io::FileHandler> handler;
};

}  // namespace qv::test
