/*
 * Lets file code run in tests without a desktop. A test sets the folders and the dialog answer
 * beforehand, passes the fakes in, and afterwards reads the messages and questions kept by the
 * user fake. The platform fake keeps no record, and its own file dialogs behave as if cancelled.
 */
#pragma once
// Platform services and user interaction that record what was asked and answer from fields.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "qvcore/io/iuserinteraction.h"
#include "qvcore/io/platformservices.h"

namespace qv::test {

// The folders are empty paths until a test sets them.
class FakePlatform final : public io::IOSSpecific {
 public:
  std::filesystem::path localAppData;
  std::filesystem::path music;
  std::filesystem::path executable;

  std::filesystem::path GetLocalAppDataFolder() override { return localAppData; }
  std::filesystem::path GetUserMusicFolder() override { return music; }
  std::filesystem::path GetExecutablePath() override { return executable; }
  std::optional<std::filesystem::path> SaveFileDialog(const std::string&,
                                                      const std::filesystem::path&,
                                                      const io::FileFilterList&) override {
    return std::nullopt;
  }
  std::optional<std::filesystem::path> OpenFileDialog(const std::string&,
                                                      const std::filesystem::path&,
                                                      const io::FileFilterList&) override {
    return std::nullopt;
  }
};

// Holds copies, so a test can read them after the call has ended. Open and save questions look
// alike here; only title and filters can tell them apart.
struct FileQuestion {
  std::string title;
  std::filesystem::path start;
  io::FileFilterList filters;
};

class FakeUser final : public IUserInteraction {
 public:
  std::vector<std::string> messages;
  std::vector<FileQuestion> questions;
  // Stays in place after use, so successive dialogs get the same path until a test changes it.
  // Empty means the user cancelled.
  std::optional<std::filesystem::path> answer;

  void ShowMessage(const std::string& message) override { messages.push_back(message); }
  std::optional<std::filesystem::path> SaveFileDialog(const std::string& title,
                                                      const std::filesystem::path& start,
                                                      const io::FileFilterList& filters) override {
    // Recorded whatever the answer, so a cancelled question can be checked too.
    questions.push_back({title, start, filters});
    return answer;
  }
  std::optional<std::filesystem::path> OpenFileDialog(const std::string& title,
                                                      const std::filesystem::path& start,
                                                      const io::FileFilterList& filters) override {
    questions.push_back({title, start, filters});
    return answer;
  }
};

}  // namespace qv::test
