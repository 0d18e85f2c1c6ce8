#pragma once
// The user's copies of the shipped examples and templates under the music folder, and on the
// first start of a new version the default MIDI devices. Window thread, during start-up.

#include <filesystem>
#include <functional>

namespace qv {

class FirstRun {
 public:
  // Chooses the default MIDI devices and tells the user; may be empty.
  using MidiDeviceChooser = std::function<void()>;

  // programFolder holds the shipped "examples" and "templates" folders.
  FirstRun(std::filesystem::path programFolder, std::filesystem::path musicFolder,
           MidiDeviceChooser chooseMidiDevices);

  // The default MIDI devices, then the user folders.
  void Run();
  // Copies what the user does not have yet; a file-system error is logged and the rest goes on.
  void CreateUserFolders();
  void CopyExamples();
  void CopyTemplates();

  // "Quavermint/Examples" and "Quavermint/Templates" inside the music folder.
  [[nodiscard]] std::filesystem::path ExamplesFolder() const;
  [[nodiscard]] std::filesystem::path TemplatesFolder() const;

 private:
  // Copies every file of source below destination, folders recursively, keeping every file of
  // the destination that exists already (the user may have changed it).
  static void CopyMissing(const std::filesystem::path& source,
                          const std::filesystem::path& destination);

  std::filesystem::path programFolder_;
  std::filesystem::path musicFolder_;
  MidiDeviceChooser chooseMidiDevices_;
};

}  // namespace qv
