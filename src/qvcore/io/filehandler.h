#pragma once
// The File menu: New, Open, Open Special, Merge, Save, Save as, Save as Template and Export,
// the question whether a changed song is saved first, the question before a save writes over
// a file another program changed, the recent-file list, templates and the backup copies made
// before a save. Reads and writes go through the reader and writer factories. Window thread
// only.

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <gsl/pointers>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qvcore/foundation/commandids.h"
#include "qvcore/foundation/error.h"
#include "qvcore/foundation/filestamp.h"
#include "qvcore/foundation/filterlist.h"
#include "qvcore/io/ifilehandlerwindow.h"
#include "qvcore/io/ifilereader.h"
#include "qvcore/io/ifilewriter.h"

namespace qv {
class INotifier;
class IQVContext;
}  // namespace qv

namespace qv::io {

class FileHandler {
 public:
  using Callback = std::function<void()>;
  using RecentList = std::vector<std::string>;

  // QuerySaveChanges answers.
  static constexpr int kSaved = 0;
  static constexpr int kNotSaved = 1;
  static constexpr int kCancelled = 2;  // also when the save failed
  static constexpr int kSaveRevision = 77;
  static constexpr int kExportRevision = 74;
  // Command ids of recent files 1 to 15.
  static constexpr std::array<CommandId, 15> kRecentFileIds{
      cmd::RecentFile1,  cmd::RecentFile2,  cmd::RecentFile3,  cmd::RecentFile4,
      cmd::RecentFile5,  cmd::RecentFile6,  cmd::RecentFile7,  cmd::RecentFile8,
      cmd::RecentFile9,  cmd::RecentFile10, cmd::RecentFile11, cmd::RecentFile12,
      cmd::RecentFile13, cmd::RecentFile14, cmd::RecentFile15};

  // Where readers and writers come from: the factories of filefactory.h unless replaced.
  struct Factories {
    std::function<std::shared_ptr<IFileReader>(bool scoreFormat, IQVContext*, const std::string&)>
        reader;
    std::function<std::shared_ptr<IFileWriter>(int kind, IQVContext*, const std::string&)> writer;
  };

  // None of the pointers is owned. The callbacks run just before and after Open reads.
  FileHandler(gsl::not_null<IQVContext*> context, gsl::not_null<INotifier*> notifier,
              gsl::not_null<IFileHandlerWindow*> window, Callback beforeLoad, Callback afterLoad,
              Factories factories = {});

  void CMFileNew();
  void CMFileOpen();
  void CMFileOpenSpecial();
  void CMMerge();
  void CMFileSave();
  void CMFileSaveAsTemplate();
  void CMExport();
  void CMOpenRecentFile(std::size_t number);

  bool Open(const std::filesystem::path& path, FilterList::Type type, bool showStatistics,
            bool addToRecentFiles);
  // Opens the first of the files dropped on the main window.
  void OpenDroppedFile(const std::vector<std::filesystem::path>& files);
  // Whether New, Open, Merge and the recent files are enabled: never while the main window is
  // busy or the player plays or records.
  [[nodiscard]] static bool CeFileCommand(bool busy, bool playing, bool recording);
  // Forgets the display and page layout of the song that was replaced.
  void ResetViews();
  bool Save();
  bool SaveAs(const std::filesystem::path& path, FilterList::Type type, int revision);
  bool SaveAsWithDialog(FilterList::Type type, int revision);
  bool SaveAsTemplate(FilterList::Type type);
  [[nodiscard]] int QuerySaveChanges();

  // Recent files.
  void AddFilesToMenu();
  void UpdateFileListAndAddToMenu(const std::filesystem::path& path);
  [[nodiscard]] static RecentList ReadRecentFiles(
      std::size_t count, const std::function<std::string(std::size_t)>& reader);
  // The path first, then the entries that are not the same path. Paths are compared exactly:
  // on a case-sensitive file system "Song.qvw" and "song.qvw" are different files.
  [[nodiscard]] static RecentList PushRecentFile(std::size_t maximum, const RecentList& list,
                                                 const std::string& path);
  static void ForEachRecentFile(
      std::size_t maximum, const std::function<void(std::size_t, const std::string&)>& callback,
      const RecentList& list);

  [[nodiscard]] std::filesystem::path ChooseTemplateFile();
  [[nodiscard]] std::filesystem::path OpenStartPath() const;
  [[nodiscard]] std::filesystem::path SaveStartPath() const;
  // The name chosen in the save dialog, a kind's extension typed before the offered one
  // choosing the kind; none when the dialog or a question to replace a file was refused.
  std::optional<std::filesystem::path> ChooseSaveName();
  // Reads the default template into a new song at start-up.
  void LoadTemplateFile();
  // Copies a.ext to a.~ext (a file without extension to a.~), replacing an older copy through
  // a temporary file, so a failed copy leaves the older one whole; the error says why.
  [[nodiscard]] static Expected<void> MakeBackupCopy(const std::filesystem::path& path);
  [[nodiscard]] static std::filesystem::path BackupPath(const std::filesystem::path& path);
  // What a read lost as a box lists it: each kind of loss once, in order, with how often it
  // came, and no more lines than a box holds on a screen.
  [[nodiscard]] static std::vector<std::string> SummarisedLosses(
      const std::vector<std::string>& losses);

 private:
  IFileReader::SongFactory SongFactory();
  [[nodiscard]] bool IsModified();
  [[nodiscard]] std::string SaveQuestion(const std::filesystem::path& name,
                                         const std::string& shown);
  // Remembers how the song's file looked on disk when this program read or wrote it.
  void KeepStamp(const std::filesystem::path& path, const std::optional<FileStamp>& stamp);
  // Yes when the file may be written over; else the user's answer to the question whether to
  // write over the changes another program made to it.
  IFileHandlerWindow::Answer AskWhenChangedOnDisk(const std::filesystem::path& path);
  // While the song plays no file is opened or merged: the user is told so.
  bool RefusedWhilePlaying();
  void StartFreshHistory(ISong& song);
  // Reads a file into a new song; what the reader could not take is kept for ReportPartialRead.
  ReadResult Read(const std::filesystem::path& path, int kind, Tick tick, const Filter* filter);
  // Read between the before-load and after-load calls, so that the objects the reader makes
  // reach the display only once, with the page (or, merged, as they join the song shown).
  ReadResult ReadShielded(const std::filesystem::path& path, int kind, const Filter* filter,
                          Tick tick = 0);
  // File > Merge's read of the file and its merge into the song at the insertion marker.
  ReadResult ReadAndMerge(const std::filesystem::path& path, int kind);
  // Tells the user what the last read left out of the file, when it left anything out.
  void ReportPartialRead(const std::filesystem::path& path);
  void TakeSong(const std::shared_ptr<ISong>& song);
  bool BackupBeforeSave(const std::filesystem::path& path);
  // Writes the song; a failure is shown to the user with its reason.
  bool Write(const std::filesystem::path& path, int kind, FilterList::Type type, int revision);
  void ReportSaveFailure(const std::filesystem::path& path, const Error& why);
  void Saved(const std::filesystem::path& path);
  void ShowCounts(const IFileReader::Counts& counts);
  // A song read opens at the page number shown before (at most its last page), or at page 1.
  void ShowPageOfBefore();
  void RefreshPage();
  // File > New's fresh document, with the template (when one is named) read into it.
  void SetUpNewDocument(const std::filesystem::path& templatePath);
  void ReadTemplate(const std::filesystem::path& templatePath);
  void ShowMessage(const std::string& text, IFileHandlerWindow::Icon icon);
  [[nodiscard]] static std::string RecentLabel(const std::string& path);
  void ShowRecentFiles(const std::vector<IFileHandlerWindow::MenuItem>& items);
  void ReportNoReader(const std::filesystem::path& path);
  // Tells the user that the file was not opened, what kind of failure it was and why; `after`
  // follows the reason.
  void ReportUnopened(const std::filesystem::path& path, const std::optional<Error>& why,
                      std::string_view after = {});
  [[nodiscard]] std::size_t RecentCount() const;
  [[nodiscard]] RecentList StoredRecentFiles() const;

  gsl::not_null<IQVContext*> context_;
  gsl::not_null<INotifier*> notifier_;
  gsl::not_null<IFileHandlerWindow*> window_;
  Callback beforeLoad_;
  Callback afterLoad_;
  Factories factories_;
  std::vector<std::string> importReport_;
  // The song's file as this program last read or wrote it.
  struct KnownFile {
    std::filesystem::path path;
    FileStamp stamp;
  };
  std::optional<KnownFile> known_;
};

}  // namespace qv::io
