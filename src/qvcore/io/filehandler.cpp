#include "qvcore/io/filehandler.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <gsl/util>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>

#include "common/log.h"
#include "notifier/inotifier.h"
#include "qvcore/context/headwidth.h"
#include "qvcore/context/stavesizefit.h"
#include "qvcore/edits/songmerge.h"
#include "qvcore/foundation/filestamp.h"
#include "qvcore/foundation/fileutils.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/narrowtext.h"
#include "qvcore/foundation/resourcestrings.h"
#include "qvcore/foundation/runningoperation.h"
#include "qvcore/io/filefactory.h"
#include "qvcore/io/foldermanager.h"
#include "qvcore/io/ifolderholder.h"
#include "qvcore/layout/beamsystems.h"
#include "qvcore/layout/ilayoutholder.h"
#include "qvcore/layout/layout.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/model/pagedetails.h"
#include "qvcore/model/song.h"
#include "qvcore/model/songdocument.h"
#include "qvcore/model/tracklistutils.h"
#include "qvcore/model/undooff.h"
#include "qvcore/records/editstate.h"
#include "qvcore/services/idisplaylist.h"
#include "qvcore/services/ipagewindow.h"
#include "qvcore/services/iqvcontext.h"
#include "qvcore/services/outputdevicetype.h"
#include "qvcore/view/repaintpagewindow.h"
#include "qvcore/view/viewsignals.h"

namespace qv::io {

namespace fs = std::filesystem;
using Buttons = IFileHandlerWindow::Buttons;
using Icon = IFileHandlerWindow::Icon;
using Answer = IFileHandlerWindow::Answer;

namespace {

constexpr int kTextSong = 298;
constexpr int kTextCantUndo = 300;
constexpr int kTextSaveQuestion = 310;
constexpr int kTextNoTemplate = 311;
constexpr int kTextCaption = 453;
constexpr int kTextLossySaveQuestion = 485;
constexpr int kFreshHistory = 2;
constexpr int kUndoableOperation = 1;
constexpr int kPlaying = 0;
constexpr const char* kCaption = "Quavermint Solo";
constexpr const char* kOpenTitle = "Open Music File";
constexpr const char* kSaveTitle = "Save Music File";
constexpr const char* kRecentKey = "Files.Recent.File_";

// The kinds the readers read; a JSON score is written only.
const FileFilterList& OpenFilters() {
  static const FileFilterList filters{
      {"QVW Files (*.QVW)", "*.qvw"}, {"MIDI Files (*.MID)", "*.mid"}, {"All Files (*.*)", "*.*"}};
  return filters;
}

const FileFilterList& SaveFilters() {
  static const FileFilterList filters{
      {"QVW (*.QVW)", "*.qvw"}, {"MIDI Files (*.MID)", "*.mid"}, {"All Files (*.*)", "*.*"}};
  return filters;
}

// The text with its "%s" filled.
std::string Filled(std::string text, const std::string& value) {
  if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, value);
  return text;
}

// A table text with its "%s" filled.
std::string FillText(int number, const std::string& value) {
  return Filled(ResourceStrings::GetString(number), value);
}

// The first sentence of a table text, filled: "X has been changed." of the save question.
std::string FillFirstSentence(int number, const std::string& value) {
  const std::string text = ResourceStrings::GetString(number);
  return Filled(text.substr(0, text.find(". ") + 1), value);
}

// The context's filter of that type; none when the context has no such set.
const Filter* FilterOf(IQVContext& context, FilterList::Type type) {
  for (const auto& [held, filter] : context.GetFilters())
    if (held == type) return &filter;
  return nullptr;
}

// A MIDI file keeps the notes' sound and a JSON file cannot be read again: only a score file
// keeps the notation.
bool KeepsWholeScore(int kind) { return kind != kMidiFile && kind != kJsonFile; }

bool IsReadable(int kind, bool forOpen) {
  return kind == kMidiFile || kind == kQvFile || kind == kQvwFile || (forOpen && kind == kQvoFile);
}

// The first words of a failure's reason, by its kind.
struct HeadlineRow {
  ErrorKind kind;
  const char* headline;
};

// The row's headline for the kind; the fallback when no row has it.
const char* HeadlineOf(std::span<const HeadlineRow> rows, ErrorKind kind, const char* fallback) {
  const auto row =
      std::ranges::find_if(rows, [kind](const HeadlineRow& entry) { return entry.kind == kind; });
  return row == rows.end() ? fallback : row->headline;
}

// Why a file was not opened.
constexpr std::array kUnopenedHeadlines{
    HeadlineRow{ErrorKind::NoPermission, "Permission denied"},
    HeadlineRow{ErrorKind::Unsupported, "It is not a music file this program reads"},
    HeadlineRow{ErrorKind::Truncated, "The file is cut short"},
    HeadlineRow{ErrorKind::Malformed, "The file is damaged"},
    HeadlineRow{ErrorKind::OutOfRange, "The file is too large"},
};

const char* UnopenedHeadline(ErrorKind kind) {
  return HeadlineOf(kUnopenedHeadlines, kind, "The file cannot be read");
}

// Why a song was not saved.
constexpr std::array kUnsavedHeadlines{
    HeadlineRow{ErrorKind::NoPermission, "Permission denied"},
    HeadlineRow{ErrorKind::NotFound, "The folder cannot be found"},
    HeadlineRow{ErrorKind::Unsupported, "It is not a plain file"},
    HeadlineRow{ErrorKind::OutOfRange, "The song does not fit the file"},
    HeadlineRow{ErrorKind::Malformed, "The song cannot be written in this format"},
};

const char* UnsavedHeadline(ErrorKind kind) {
  return HeadlineOf(kUnsavedHeadlines, kind, "The file cannot be written");
}

// What Open and Merge add after the reason.
constexpr std::string_view kSongStays = " The song shown is unchanged.";

// A path that is not a regular file is never opened (a pipe would wait for a writer forever);
// whatever stopped it, the text names the file, the kind of failure and the reason.
std::string UnopenedText(const fs::path& path, const std::optional<Error>& why,
                         std::string_view after) {
  if (why && why->kind == ErrorKind::NotFound)
    return "Unable to open file " + path.string() + ". File no longer exists";
  return fmt::format("Unable to open file {}. {}: {}.{}", path.string(),
                     UnopenedHeadline(why ? why->kind : ErrorKind::Other),
                     why ? why->description : "no reason was given", after);
}

std::string CountsText(const IFileReader::Counts& counts) {
  std::string text;
  for (const auto& [key, count] : counts) text += fmt::format("{} {}\n", key, count);
  return text;
}

}  // namespace

FileHandler::FileHandler(gsl::not_null<IQVContext*> context, gsl::not_null<INotifier*> notifier,
                         gsl::not_null<IFileHandlerWindow*> window, Callback beforeLoad,
                         Callback afterLoad, Factories factories)
    : context_(context),
      notifier_(notifier),
      window_(window),
      beforeLoad_(std::move(beforeLoad)),
      afterLoad_(std::move(afterLoad)),
      factories_(std::move(factories)) {
  if (!factories_.reader) factories_.reader = MakeFileReader;
  if (!factories_.writer) factories_.writer = MakeFileWriter;
}

IFileReader::SongFactory FileHandler::SongFactory() {
  return [this]() -> std::shared_ptr<ISong> {
    return MakeSong(context_, notifier_, context_->GetUndoManager(), *context_->GetConfig(),
                    context_->GetCrotchetDuration());
  };
}

bool FileHandler::IsModified() { return context_->GetUndoManager()->IsModified(); }

void FileHandler::StartFreshHistory(ISong& song) {
  song.StartNewOperation(ResourceStrings::GetString(kTextCantUndo), kFreshHistory);
  context_->GetUndoManager()->MarkSaved();
}

void FileHandler::ShowMessage(const std::string& text, Icon icon) {
  window_->MessageBox(NarrowToUtf8(text), ResourceStrings::GetString(kTextCaption), Buttons::Ok,
                      icon);
}

void FileHandler::ReportNoReader(const fs::path& path) {
  ShowMessage("Unable to open file " + path.string() + ". Files of this kind cannot be read",
              Icon::Error);
}

// The reader logs the details; the user learns the kind of failure and its reason, and that
// the song stays.
void FileHandler::ReportUnopened(const fs::path& path, const std::optional<Error>& why,
                                 std::string_view after) {
  ShowMessage(UnopenedText(path, why, after), Icon::Error);
}

// Checked before anything is asked, so that no question is put for a command that will not run.
bool FileHandler::RefusedWhilePlaying() {
  if (context_->GetPlayerStatus() != kPlaying) return false;
  ShowMessage("A file cannot be opened while the song plays. Stop the player first.",
              Icon::Warning);
  return true;
}

// A song read from or last written to a MIDI or JSON file has its notation nowhere else; an
// edit not yet written there is named first, as for a score.
std::string FileHandler::SaveQuestion(const fs::path& name, const std::string& shown) {
  if (name.empty() || KeepsWholeScore(FileTypeFromExtension(name)))
    return FillText(kTextSaveQuestion, shown);
  const std::string lossy = FillText(kTextLossySaveQuestion, shown);
  if (!context_->GetUndoManager()->HasUnsavedChanges()) return lossy;
  return FillFirstSentence(kTextSaveQuestion, shown) + " " + lossy;
}

int FileHandler::QuerySaveChanges() {
  const fs::path name = context_->GetSongFileName();
  const std::string shown =
      name.empty() ? ResourceStrings::GetString(kTextSong) : NarrowToUtf8(name.string());
  const std::string question = SaveQuestion(name, shown);
  const Answer answer = window_->MessageBox(question, ResourceStrings::GetString(kTextCaption),
                                            Buttons::YesNoCancel, Icon::None);
  if (answer == Answer::Yes) return Save() ? kSaved : kCancelled;
  return answer == Answer::No ? kNotSaved : kCancelled;
}

ReadResult FileHandler::Read(const fs::path& path, int kind, Tick tick, const Filter* filter) {
  const auto reader = factories_.reader(kind != kMidiFile, context_, kCaption);
  auto result = reader->LoadFile(path, SongFactory(), 0, tick, false, filter);
  importReport_ = reader->GetImportReport();
  return result;
}

std::vector<std::string> FileHandler::SummarisedLosses(const std::vector<std::string>& losses) {
  constexpr std::size_t kMostLines = 12;
  std::vector<std::pair<std::string, std::size_t>> counted;
  for (const auto& loss : losses) {
    const auto found =
        std::ranges::find(counted, loss, &std::pair<std::string, std::size_t>::first);
    if (found == counted.end()) {
      counted.emplace_back(loss, 1);
    } else {
      ++found->second;
    }
  }
  std::vector<std::string> lines;
  for (const auto& [loss, times] : counted) {
    if (lines.size() + 1 == kMostLines && counted.size() > kMostLines) {
      lines.push_back(
          fmt::format("and {} other kinds of loss (see the log)", counted.size() - lines.size()));
      break;
    }
    lines.push_back(times == 1 ? loss : fmt::format("{} ({} times)", loss, times));
  }
  return lines;
}

void FileHandler::ReportPartialRead(const fs::path& path) {
  if (importReport_.empty()) return;
  std::string text = fmt::format(
      "Only part of {} could be read. The song shows what was read; this was lost:", path.string());
  for (const auto& line : SummarisedLosses(importReport_)) text += "\n- " + line;
  ShowMessage(text, Icon::Warning);
}

void FileHandler::TakeSong(const std::shared_ptr<ISong>& song) {
  song->SetCurrentTrack(bl::TrackListUtils::First(song->GetTracks()));
  EmptyTextsNotGiven(song->GetDocument());
  ResetViews();
  context_->SetSong(song);
  bl::BeamSystems::LayOutAndKeepAllOnOneSystem(*context_);
  // The track and stave lists were last filled while the old song was shown.
  notifier_->Notify(view::kTracksChanged);
  notifier_->Notify(view::kStavesChanged);
}

void FileHandler::ResetViews() {
  constexpr std::int32_t kClearDisplay = 0x10;
  if ((context_->GetConfig()->GetInt32("Debug.FileNewTest", 0xFFFF) & kClearDisplay) != 0) {
    context_->GetDisplayList().Flush();
    LayoutOf(*context_).Clear();
  }
  context_->GetPageDetails().InvalidateFrom(0);
}

void FileHandler::OpenDroppedFile(const std::vector<fs::path>& files) {
  if (!files.empty()) Open(files.front(), FilterList::Type::Default, true, true);
}

bool FileHandler::CeFileCommand(bool busy, bool playing, bool recording) {
  return !busy && !playing && !recording;
}

void FileHandler::RefreshPage() {
  context_->GetDisplayList().SetNeedsRebuild(true);
  FitHeadWidthToLineGap(*context_);
  if (auto* page = context_->GetPageWindow()) page->Invalidate(true);
}

void FileHandler::CMFileNew() {
  if (IsModified() && QuerySaveChanges() == kCancelled) return;
  const bool choose = context_->GetConfig()->GetBool("Preferences.UseTemplates", true);
  const fs::path templatePath =
      choose ? ChooseTemplateFile() : io::FoldersOf(*context_).GetDefaultTemplateFile();
  if (choose && templatePath.empty()) return;

  if (auto song = context_->GetSong()) StartFreshHistory(*song);
  {
    const UndoOff undoOff(context_->GetUndoManager());
    SetUpNewDocument(templatePath);
  }
  notifier_->Notify("File.New", "");
}

// The fresh document and the template read into it, undo recording off.
void FileHandler::SetUpNewDocument(const fs::path& templatePath) {
  context_->SetupNewDocument();
  window_->ScrollPageToTop();
  context_->SetSongFileName({});
  notifier_->Notify("File.New", "");
  if (!templatePath.empty()) ReadTemplate(templatePath);
  RefreshPage();
}

void FileHandler::ReadTemplate(const fs::path& templatePath) {
  const int kind = FileTypeFromExtension(templatePath);
  const auto file = FileUtils::CheckRegularFile(templatePath);
  if (!file && file.error().kind == ErrorKind::NotFound) {
    ShowMessage(FillText(kTextNoTemplate, templatePath.string()), Icon::Warning);
  } else if (!file) {
    ReportUnopened(templatePath, file.error());
  } else if (!IsReadable(kind, false)) {
    ReportNoReader(templatePath);
  } else {
    const ReadResult read = ReadShielded(templatePath, kind, nullptr);
    if (read.Succeeded()) {
      TakeSong(read.song);
      StartFreshHistory(*read.song);
      RepaintPageWindow(read.song.get(), context_->GetPageWindow());
    } else {
      ReportUnopened(templatePath, read.error);
    }
  }
}

// The folder of the last file opened or saved, offering the song's own file.
fs::path FileHandler::OpenStartPath() const {
  const fs::path folder = io::FoldersOf(*context_).GetMusicFolder();
  const fs::path name = context_->GetSongFileName().filename();
  return name.empty() ? folder / "" : folder / name;
}

// The same folder, offering the song's name as a score file, the kind the save dialog shows
// first: a song read from a MIDI file is not offered to be written over it.
fs::path FileHandler::SaveStartPath() const {
  fs::path start = OpenStartPath();
  if (start.has_filename()) start.replace_extension(".qvw");
  return start;
}

void FileHandler::CMFileOpen() {
  if (RefusedWhilePlaying()) return;
  const auto chosen =
      io::FoldersOf(*context_).OpenFileDialog(kOpenTitle, OpenStartPath(), OpenFilters());
  if (chosen && !FileUtils::NothingAt(*chosen))
    Open(*chosen, FilterList::Type::Default, true, true);
}

void FileHandler::CMFileOpenSpecial() {
  if (RefusedWhilePlaying()) return;
  const auto chosen =
      io::FoldersOf(*context_).OpenFileDialog(kOpenTitle, OpenStartPath(), OpenFilters());
  if (chosen && !FileUtils::NothingAt(*chosen)) Open(*chosen, FilterList::Type::FileIn, true, true);
}

bool FileHandler::Open(const fs::path& path, FilterList::Type type, bool showStatistics,
                       bool addToRecentFiles) {
  if (RefusedWhilePlaying()) return false;
  if (IsModified() && QuerySaveChanges() == kCancelled) return false;
  if (const auto file = FileUtils::CheckRegularFile(path); !file) {
    ReportUnopened(path, file.error(), kSongStays);
    return false;
  }
  io::FoldersOf(*context_).SetMusicFolder(path.parent_path());

  const UndoOff undoOff(context_->GetUndoManager());
  bool read = false;
  const int kind = FileTypeFromExtension(path);
  if (!IsReadable(kind, true)) {
    ReportNoReader(path);
  } else {
    // Taken before the read: a change made while it reads is seen at the next save.
    const auto stamp = FileStamp::Of(path);
    const ReadResult result = [&] {
      const RunningOperation opening("Open");
      return ReadShielded(path, kind, FilterOf(*context_, type));
    }();
    read = result.Succeeded();
    if (read) {
      if (kind == kMidiFile) FitStaveSizeToPage(*context_, *result.song);
      TakeSong(result.song);
      StartFreshHistory(*result.song);
      context_->SetSongFileName(path);
      KeepStamp(path, stamp);
      notifier_->Notify("File.Load", path.string());
      RepaintPageWindow(result.song.get(), context_->GetPageWindow());
      if (addToRecentFiles) UpdateFileListAndAddToMenu(path);
      ReportPartialRead(path);
      if (showStatistics && !context_->GetDisableWarning()) ShowCounts(result.counts);
    } else {
      ReportUnopened(path, result.error, kSongStays);
    }
    notifier_->Notify("File.New", path.string());
  }
  if (context_->GetConfig()->GetInt32("Files.MakeBackup", 1) == 2) {
    if (const auto copied = MakeBackupCopy(path); !copied)
      ShowMessage(fmt::format("The backup copy of {} could not be made: {}", path.string(),
                              copied.error().description),
                  Icon::Warning);
  }

  if (read) ShowPageOfBefore();
  RefreshPage();
  context_->SetZoomScale(1.0, 1);
  window_->ScrollPageToTop();
  return read;
}

void FileHandler::ShowPageOfBefore() {
  const int page = context_->GetCurrentPage();
  context_->SetCurrentPage(1);
  if (!context_->GetConfig()->GetBool("Preferences.OpenFilesAtLastLocation", true)) return;
  constexpr auto kScreen = graphics::OutputDeviceType::Display;
  auto& pages = context_->GetPageDetails();
  // A song that ends before that page opens on its last page instead of an empty one.
  const auto song = context_->GetSong();
  const int last = song ? pages.PageForTick(kScreen, song->GetEndOfSongTick(), page) : -1;
  pages.GotoPage(kScreen, last > 0 ? std::min(last, page) : page);
}

void FileHandler::ShowCounts(const IFileReader::Counts& counts) {
  window_->MessageBox(CountsText(counts), kCaption, Buttons::Ok, Icon::None);
}

void FileHandler::CMMerge() {
  if (RefusedWhilePlaying()) return;
  const auto chosen =
      io::FoldersOf(*context_).OpenFileDialog(kOpenTitle, OpenStartPath(), OpenFilters());
  if (!chosen || FileUtils::NothingAt(*chosen)) return;
  if (const auto file = FileUtils::CheckRegularFile(*chosen); !file) {
    ReportUnopened(*chosen, file.error(), kSongStays);
    return;
  }
  const int kind = FileTypeFromExtension(*chosen);
  if (!IsReadable(kind, false)) {
    ReportNoReader(*chosen);
    return;
  }

  const ReadResult read = ReadAndMerge(*chosen, kind);
  if (read.Succeeded()) {
    RepaintPageWindow(context_->GetSong().get(), context_->GetPageWindow());
    ReportPartialRead(*chosen);
    if (!context_->GetDisableWarning()) ShowCounts(read.counts);
  } else {
    ReportUnopened(*chosen, read.error, kSongStays);
  }
  context_->GetDisplayList().SetNeedsRebuild(true);
  if (auto* page = context_->GetPageWindow()) page->Invalidate(false);
}

// Stopped by a signal while it reads, nothing has changed; stopped while it merges, the undo
// of its open operation takes back what it merged.
ReadResult FileHandler::ReadAndMerge(const fs::path& path, int kind) {
  const RunningOperation merging("File > Merge");
  const Tick cursor = context_->GetEditState().markerPosition.tick;
  const Tick tick = cursor == kNoTick ? 0 : cursor;
  const Filter* filter = FilterOf(*context_, FilterList::Type::Merge);
  auto* undo = context_->GetUndoManager();
  ReadResult read = [&] {
    const UndoOff undoOff(undo);
    return ReadShielded(path, kind, filter, tick);
  }();
  if (!read.Succeeded()) return read;
  auto song = context_->GetSong();
  song->StartNewOperation("Merge Song", kUndoableOperation);
  MergeSong(song, read.song.get(), tick, context_->GetCurrentPage(), filter, notifier_, undo);
  bl::BeamSystems::LayOutAndKeepAllOnOneSystem(*context_);
  return read;
}

// The caption loses "edited" only when the whole song was written: a cancelled dialog, a failed
// write or a MIDI file leaves it changed.
void FileHandler::CMFileSave() {
  if (Save() && !IsModified()) notifier_->Notify("File.Save", "");
}

void FileHandler::CMFileSaveAsTemplate() {
  if (SaveAsTemplate(FilterList::Type::Default) && !IsModified())
    notifier_->Notify("File.Save", "");
}

void FileHandler::CMExport() { SaveAsWithDialog(FilterList::Type::Default, kExportRevision); }

bool FileHandler::BackupBeforeSave(const fs::path& path) {
  if (!context_->GetConfig()->GetBool("Files.MakeBackup", true) || FileUtils::NothingAt(path))
    return true;
  const auto copied = MakeBackupCopy(path);
  if (copied) return true;
  QV_LOG_WARN("Backup of {} failed: {}", path.string(), copied.error().description);
  const std::string question =
      fmt::format("The backup copy {} could not be made ({}).\nSave {} without a backup?",
                  BackupPath(path).string(), copied.error().description, path.string());
  return window_->MessageBox(question, ResourceStrings::GetString(kTextCaption), Buttons::YesNo,
                             Icon::Warning) == Answer::Yes;
}

void FileHandler::KeepStamp(const fs::path& path, const std::optional<FileStamp>& stamp) {
  known_ = stamp ? std::optional<KnownFile>{{path, *stamp}} : std::nullopt;
}

// A file that another program (or this one, started twice) wrote after this program last read
// or wrote it holds what the song shown does not: it is written over only when the user says
// so. Yes writes over it, No saves under another name, Cancel writes nothing.
Answer FileHandler::AskWhenChangedOnDisk(const fs::path& path) {
  if (!known_ || known_->path != path) return Answer::Yes;
  const auto now = FileStamp::Of(path);
  if (!now || *now == known_->stamp) return Answer::Yes;
  QV_LOG_WARN("{} changed on disk since this program last read or wrote it (then {}; now {})",
              path.string(), known_->stamp.Describe(), now->Describe());
  const std::string question = fmt::format(
      "{} was changed on disk since this program last read or saved it, perhaps by another "
      "program. Saving writes over those changes.\n\nYes: overwrite it with the song shown "
      "here.\nNo: save the song as another file.\nCancel: save nothing.",
      NarrowToUtf8(path.string()));
  return window_->MessageBox(question, ResourceStrings::GetString(kTextCaption),
                             Buttons::YesNoCancel, Icon::Warning);
}

bool FileHandler::Save() {
  const fs::path path = context_->GetSongFileName();
  if (path.empty()) return SaveAsWithDialog(FilterList::Type::Default, kSaveRevision);
  const int kind = FileTypeFromExtension(path);
  if (kind == kQvoFile) return false;
  if (kind != kQvwFile) return SaveAsWithDialog(FilterList::Type::Default, kSaveRevision);
  const Answer overwrite = AskWhenChangedOnDisk(path);
  if (overwrite == Answer::No) return SaveAsWithDialog(FilterList::Type::Default, kSaveRevision);
  if (overwrite != Answer::Yes) return false;
  const RunningOperation saving("Save");
  if (!BackupBeforeSave(path)) return false;
  const bool written = Write(path, kind, FilterList::Type::Default, kSaveRevision);
  if (!written) return false;
  KeepStamp(path, FileStamp::Of(path));
  context_->GetUndoManager()->MarkSaved();
  return true;
}

bool FileHandler::Write(const fs::path& path, int kind, FilterList::Type type, int revision) {
  const auto writer = factories_.writer(kind, context_, kCaption);
  if (!writer) {
    ShowMessage("Files of the kind of " + path.string() + " cannot be written.", Icon::Error);
    return false;
  }
  const auto written =
      writer->SaveFile(context_->GetSong(), path, 0, revision, true, FilterOf(*context_, type));
  if (!written) ReportSaveFailure(path, written.error());
  return written.has_value();
}

void FileHandler::ReportSaveFailure(const fs::path& path, const Error& why) {
  ShowMessage(fmt::format("{} was not saved. {}: {}.", path.string(), UnsavedHeadline(why.kind),
                          why.description),
              Icon::Error);
}

// Written to a kind that cannot hold the whole score, the song stays edited until it is saved
// as a score, so that closing it still asks.
void FileHandler::Saved(const fs::path& path) {
  context_->SetSongFileName(path);
  UpdateFileListAndAddToMenu(path);
  notifier_->Notify("File.Load", path.string());
  KeepStamp(path, FileStamp::Of(path));
  if (KeepsWholeScore(FileTypeFromExtension(path))) {
    context_->GetUndoManager()->MarkSaved();
  } else if (IsModified()) {
    context_->GetUndoManager()->MarkSoundSaved();
    notifier_->Notify(kModifiedTopic, "true");
  }
}

bool FileHandler::SaveAs(const fs::path& path, FilterList::Type type, int revision) {
  const RunningOperation saving("Save As");
  if (!Write(path, FileTypeFromExtension(path), type, revision)) return false;
  Saved(path);
  return true;
}

// The save dialog offers the song's name as a score with the part before ".qvw" selected, so
// a name typed there, "X.mid", comes back as "X.mid.qvw". A kind's extension typed chooses the
// kind, as in a name typed whole: the offered extension after it is dropped. A file already
// under the name left is replaced only when the user says so, as the dialog asks for its own.
std::optional<fs::path> FileHandler::ChooseSaveName() {
  const fs::path offered = SaveStartPath();
  auto chosen = io::FoldersOf(*context_).SaveFileDialog(kSaveTitle, offered, SaveFilters());
  if (!chosen || chosen->empty()) return std::nullopt;
  const fs::path typed = chosen->stem();
  if (!offered.has_extension() || chosen->extension() != offered.extension() ||
      !NamesFileKind(typed))
    return chosen;
  const fs::path named = chosen->parent_path() / typed;
  if (FileUtils::NothingAt(named)) return named;
  const std::string question = fmt::format(
      "A file named \"{}\" already exists.\nDo you want to replace it?", typed.string());
  if (window_->MessageBox(question, kSaveTitle, Buttons::YesNo, Icon::Warning) != Answer::Yes)
    return std::nullopt;
  return named;
}

bool FileHandler::SaveAsWithDialog(FilterList::Type type, int revision) {
  auto& folders = io::FoldersOf(*context_);
  const auto chosen = ChooseSaveName();
  if (!chosen) return false;
  const bool saved = SaveAs(*chosen, type, revision);
  folders.SetMusicFolder(chosen->parent_path());
  return saved;
}

// A place that cannot take the file is found by the write, which says why.
bool FileHandler::SaveAsTemplate(FilterList::Type type) {
  const auto chosen = ChooseSaveName();
  if (!chosen) return false;
  const int kind = FileTypeFromExtension(*chosen);
  if (kind != kMidiFile && kind != kQvwFile) {
    ShowMessage("A template is a .qvw or .mid file.", Icon::Error);
    return false;
  }
  const RunningOperation saving("Save as Template");
  if (!Write(*chosen, kind, type, kSaveRevision)) return false;
  Saved(*chosen);
  return true;
}

// Recent files

std::size_t FileHandler::RecentCount() const {
  return std::min(context_->GetNumFilesToDisplay(), kRecentFileIds.size());
}

FileHandler::RecentList FileHandler::ReadRecentFiles(
    std::size_t count, const std::function<std::string(std::size_t)>& reader) {
  RecentList list;
  for (std::size_t i = 0; i < count; ++i)
    if (auto entry = reader(i); !entry.empty()) list.push_back(std::move(entry));
  return list;
}

FileHandler::RecentList FileHandler::PushRecentFile(std::size_t maximum, const RecentList& list,
                                                    const std::string& path) {
  RecentList result{path};
  for (const auto& entry : list) {
    if (result.size() >= maximum) break;
    if (entry != path) result.push_back(entry);
  }
  return result;
}

void FileHandler::ForEachRecentFile(
    std::size_t maximum, const std::function<void(std::size_t, const std::string&)>& callback,
    const RecentList& list) {
  for (std::size_t i = 0; i < std::min(list.size(), maximum); ++i) callback(i, list[i]);
}

FileHandler::RecentList FileHandler::StoredRecentFiles() const {
  const auto config = context_->GetConfig();
  return ReadRecentFiles(RecentCount(), [&config](std::size_t i) {
    return config->GetByteString(kRecentKey + std::to_string(i + 1), std::string{});
  });
}

// A path is bytes; a menu shows text: a name that is not UTF-8 reads as Windows-1252.
std::string FileHandler::RecentLabel(const std::string& path) { return NarrowToUtf8(path); }

void FileHandler::ShowRecentFiles(const std::vector<IFileHandlerWindow::MenuItem>& items) {
  for (std::size_t i = 0; i < items.size(); ++i)
    QV_LOG_INFO("recent file {}: {}", i + 1, items[i].second);
  window_->ShowRecentFiles(items);
}

void FileHandler::AddFilesToMenu() {
  std::vector<IFileHandlerWindow::MenuItem> items;
  ForEachRecentFile(
      RecentCount(),
      [&items](std::size_t i, const std::string& path) {
        items.emplace_back(kRecentFileIds[i], RecentLabel(path));
      },
      StoredRecentFiles());
  ShowRecentFiles(items);
}

void FileHandler::UpdateFileListAndAddToMenu(const fs::path& path) {
  const std::size_t count = RecentCount();
  const RecentList list = PushRecentFile(count, StoredRecentFiles(), path.string());
  const auto config = context_->GetConfig();
  for (std::size_t i = 1; i <= count; ++i) config->SetString(kRecentKey + std::to_string(i), "");
  std::vector<IFileHandlerWindow::MenuItem> items;
  ForEachRecentFile(
      count,
      [&](std::size_t i, const std::string& entry) {
        config->SetByteString(kRecentKey + std::to_string(i + 1), entry);
        items.emplace_back(kRecentFileIds[i], RecentLabel(entry));
      },
      list);
  ShowRecentFiles(items);
  notifier_->Notify("Config.ImportantChange", "");
}

void FileHandler::CMOpenRecentFile(std::size_t number) {
  const std::string path =
      context_->GetConfig()->GetByteString(kRecentKey + std::to_string(number), std::string{});
  if (!path.empty()) Open(path, FilterList::Type::Default, true, true);
}

// Templates and backups

// Starts in the templates folder, offering the default template.
fs::path FileHandler::ChooseTemplateFile() {
  auto& folders = io::FoldersOf(*context_);
  fs::path start = folders.GetDefaultTemplateFile();
  if (start.empty()) start = folders.GetTemplateFolder() / "";
  if (start.empty()) start = folders.GetMusicFolder() / "";
  return folders.OpenFileDialog("Choose Template File", start, OpenFilters()).value_or(fs::path{});
}

ReadResult FileHandler::ReadShielded(const fs::path& path, int kind, const Filter* filter,
                                     Tick tick) {
  beforeLoad_();
  // A read stopped by a signal leaves the display as it was before, too.
  const auto shielded = gsl::finally([this] { afterLoad_(); });
  return Read(path, kind, tick, filter);
}

void FileHandler::LoadTemplateFile() {
  const fs::path path = io::FoldersOf(*context_).GetDefaultTemplateFile();
  if (path.empty()) {
    notifier_->Notify("File.Load", "");
  } else if (const auto file = FileUtils::CheckRegularFile(path);
             file || file.error().kind != ErrorKind::NotFound) {
    const int kind = FileTypeFromExtension(path);
    if (!file) {
      ReportUnopened(path, file.error());
    } else if (!IsReadable(kind, false)) {
      ReportNoReader(path);
    } else {
      const ReadResult read = ReadShielded(path, kind, nullptr);
      if (read.Succeeded()) {
        TakeSong(read.song);
        StartFreshHistory(*read.song);
      } else {
        ReportUnopened(path, read.error);
      }
      RepaintPageWindow(read.song.get(), context_->GetPageWindow());
    }
    notifier_->Notify("File.Load", path.string());
  } else {
    notifier_->Notify("File.Load", path.string());
    ShowMessage(FillText(kTextNoTemplate, path.string()), Icon::Warning);
  }
  FitHeadWidthToLineGap(*context_);
}

fs::path FileHandler::BackupPath(const fs::path& path) {
  const std::string extension = path.extension().string();
  fs::path backup = path;
  return backup.replace_extension(extension.empty() ? ".~" : ".~" + extension.substr(1));
}

Expected<void> FileHandler::MakeBackupCopy(const fs::path& path) {
  const fs::path backup = BackupPath(path);
  return FileUtils::CopyFileReplacing(path, backup, backup.extension().string());
}

}  // namespace qv::io
