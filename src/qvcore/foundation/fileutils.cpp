#include "qvcore/foundation/fileutils.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <regex>
#include <system_error>
#include <utility>
#include <vector>

namespace qv {

namespace fs = std::filesystem;

namespace {

// One engine per thread: files saved on several threads at once draw their names apart.
std::mt19937& TempNameGenerator() {
  thread_local std::mt19937 generator{std::random_device{}()};
  return generator;
}

constexpr int kMostLinks = 40;

std::function<void(const fs::path&)>& FolderSyncWatch() {
  static std::function<void(const fs::path&)> watch;
  return watch;
}

// The folder a path names its file in: "." for a bare name.
fs::path FolderOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

std::string SystemMessage(int number) {
  return std::error_code(number, std::system_category()).message();
}

// The kind of a failed file operation, by the system's error number.
ErrorKind SystemErrorKind(int number) {
  switch (number) {
    case EACCES:
    case EPERM:
    case EROFS:
      return ErrorKind::NoPermission;
    case ENOENT:
    case ENOTDIR:
      return ErrorKind::NotFound;
    default:
      return ErrorKind::Io;
  }
}

// The status of the path; the library marks every kind of "not found" (a path through a plain
// file included) in the type, so only other failures are errors.
Expected<fs::file_status> StatusOf(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error && status.type() != fs::file_type::not_found)
    return std::unexpected(Error::Plain(SystemErrorKind(error.value()), error.message()));
  return status;
}

// What stopped a write, in the user's words where the system's are obscure.
std::string WriteFailureCause(int number) {
  switch (number) {
    case ENOSPC:
    case EDQUOT:
      return "the disk is full";
    case EACCES:
    case EPERM:
      return "there is no permission to write there";
    case EROFS:
      return "the disk is read-only";
    default:
      return SystemMessage(number);
  }
}

std::unexpected<Error> Refused(ErrorKind kind, std::string text) {
  return std::unexpected(Error::Plain(kind, std::move(text)));
}

// A write to the file that failed, named, with the kind and the cause of the error number.
std::unexpected<Error> WriteRefused(const fs::path& path, int number) {
  return Refused(SystemErrorKind(number),
                 fmt::format("cannot write {}: {}", path.string(), WriteFailureCause(number)));
}

// Writes every byte, going on after interruptions; 0, or the error number of the failure.
int WriteAll(int descriptor, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    if (count == 0) return EIO;
    bytes = bytes.subspan(static_cast<std::size_t>(count));
  }
  return 0;
}

// Writes every byte, puts them on disk and closes the file; 0, or the first failure's number.
int WriteSyncAndClose(int descriptor, std::span<const std::uint8_t> bytes) {
  int failure = WriteAll(descriptor, bytes);
  if (failure == 0 && ::fsync(descriptor) != 0) failure = errno;
  if (::close(descriptor) != 0 && failure == 0) failure = errno;
  return failure;
}

// A temporary file a save left behind: "." + RandomTempName() + a suffix.
bool IsTemporaryName(const std::string& name) {
  static const std::regex pattern(R"(\.[0-9a-f]{4}(-[0-9a-f]{4}){3}\.qv(\..*)?)");
  return std::regex_match(name, pattern);
}

// A save that is writing holds a lock on its temporary file, and a fresh file may not be
// locked yet: only unlocked files older than this are left over from an interrupted save.
constexpr auto kLeftoverAge = std::chrono::minutes(1);

void RemoveIfLeftOver(const fs::path& path) {
  std::error_code error;
  const auto written = fs::last_write_time(path, error);
  if (error || fs::file_time_type::clock::now() - written < kLeftoverAge) return;
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return;
  struct stat status {};
  if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
      ::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
    ::unlink(path.c_str());
  ::close(descriptor);
}

// Removes the temporary files that interrupted saves left in the folder.
void RemoveLeftovers(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (IsTemporaryName(entry->path().filename().string())) RemoveIfLeftOver(entry->path());
  }
}

// A folder anyone may write in and only owners may delete from (the shared temporary
// folder): a link there may be another user's.
bool IsSharedFolder(const fs::path& folder) {
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0) return false;
  return S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX) != 0 &&
         (status.st_mode & S_IWOTH) != 0;
}

int RenameNoReplace(const char* from, const char* to) {
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

FileUtils::NoReplaceCalls& NoReplace() {
  static FileUtils::NoReplaceCalls calls{&RenameNoReplace, &::link};
  return calls;
}

// A file system that cannot give a name only where there is none (some network and FUSE
// folders) says so with one of these.
bool NoReplaceUnsupported(int number) {
  return number == EINVAL || number == ENOTSUP || number == EPERM || number == ENOSYS;
}

// Takes the name with a new empty file, which nothing else can then take, and renames the file
// over it.
Expected<bool> RenameOverReservedName(const fs::path& from, const fs::path& to) {
  const int descriptor =
      ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (descriptor < 0) {
    const int number = errno;
    if (number == EEXIST) return false;
    return WriteRefused(to, number);
  }
  ::close(descriptor);
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  const int number = errno;
  ::unlink(to.c_str());
  return WriteRefused(to, number);
}

// Gives the file `from` the name `to` unless something has it: true when renamed, false when
// the name is taken (the file keeps its own).
Expected<bool> RenameUnlessTaken(const fs::path& from, const fs::path& to) {
  if (NoReplace().rename(from.c_str(), to.c_str()) == 0) return true;
  int number = errno;
  // A file system that cannot rename without replacing: a second name, where none is, does.
  if (NoReplaceUnsupported(number)) {
    if (NoReplace().link(from.c_str(), to.c_str()) == 0) {
      ::unlink(from.c_str());
      return true;
    }
    number = errno;
  }
  if (NoReplaceUnsupported(number)) return RenameOverReservedName(from, to);
  if (number == EEXIST) return false;
  return WriteRefused(to, number);
}

// The number-th name of a new file: base + extension, then base + " (2)" + extension, ...
std::string NewFileName(std::string_view base, std::string_view extension, int number) {
  return number == 1 ? fmt::format("{}{}", base, extension)
                     : fmt::format("{} ({}){}", base, number, extension);
}

// Gives the file the first name of the base that nothing in the folder has, and puts the name
// on disk: its path.
Expected<fs::path> RenameToFreeName(const fs::path& file, const fs::path& folder,
                                    std::string_view base, std::string_view extension) {
  constexpr int kMostNames = 1000;
  for (int number = 1; number <= kMostNames; ++number) {
    const fs::path path = folder / NewFileName(base, extension, number);
    const auto renamed = RenameUnlessTaken(file, path);
    if (!renamed) return std::unexpected(renamed.error());
    if (*renamed) {
      FileUtils::SyncFolder(folder);
      return path;
    }
  }
  return Refused(ErrorKind::Io, fmt::format("cannot write {}: every name for it in {} is taken",
                                            base, folder.string()));
}

// The file a save replaces: the target, or the file its chain of symbolic links leads to
// (which need not exist yet). A link in a shared folder is refused, not followed: the system's
// protection of such links covers only the links it follows itself.
Expected<fs::path> FollowLinks(const fs::path& target) {
  fs::path path = target;
  for (int hops = 0; hops < kMostLinks; ++hops) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
    if (IsSharedFolder(FolderOf(path)))
      return Refused(ErrorKind::NoPermission,
                     fmt::format("{} is a link in the shared folder {}; it is not followed",
                                 path.string(), FolderOf(path).string()));
    const fs::path next = fs::read_symlink(path, error);
    if (error)
      return Refused(SystemErrorKind(error.value()),
                     fmt::format("cannot follow the link {}: {}", path.string(), error.message()));
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return Refused(ErrorKind::Io, fmt::format("{} is a loop of symbolic links: {}", target.string(),
                                            SystemMessage(ELOOP)));
}

// The owner and permissions of the file to be replaced; none when there is no such file. A
// file that is not a plain file, or that this user may not write, is refused.
Expected<std::optional<struct stat>> ExistingFile(const fs::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    const int number = errno;
    if (number == ENOENT) return std::nullopt;
    return Refused(SystemErrorKind(number),
                   fmt::format("cannot reach {}: {}", path.string(), SystemMessage(number)));
  }
  if (!S_ISREG(status.st_mode))
    return Refused(ErrorKind::Unsupported, fmt::format("{} is not a plain file", path.string()));
  if ((status.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0)
    return Refused(ErrorKind::NoPermission, fmt::format("{} is read-only", path.string()));
  return status;
}

// A new file of a unique name in a folder, written and then renamed over its target; removed
// again unless the rename happened.
class TemporaryFile {
 public:
  // Messages name the target, the file the user knows.
  static Expected<TemporaryFile> Create(const fs::path& folder, std::string_view suffix,
                                        const fs::path& target) {
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      fs::path path = folder / ("." + FileUtils::RandomTempName() + std::string(suffix));
      // New files get the mode the user's umask gives any new file.
      const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (descriptor >= 0) {
        // Marks the file as being written, so a later save does not take it for a leftover.
        [[maybe_unused]] const int locked = ::flock(descriptor, LOCK_EX);
        return TemporaryFile(std::move(path), descriptor, target);
      }
      if (const int number = errno; number != EEXIST)
        return Refused(SystemErrorKind(number),
                       fmt::format("cannot create a file in {}: {}", folder.string(),
                                   WriteFailureCause(number)));
    }
    return Refused(ErrorKind::Io, fmt::format("cannot create a file in {}: {}", folder.string(),
                                              SystemMessage(EEXIST)));
  }

  TemporaryFile(TemporaryFile&& other) noexcept
      : path_(std::move(other.path_)),
        target_(std::move(other.target_)),
        descriptor_(std::exchange(other.descriptor_, -1)),
        renamed_(std::exchange(other.renamed_, true)) {}
  TemporaryFile& operator=(TemporaryFile&&) = delete;
  ~TemporaryFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
    if (!renamed_) ::unlink(path_.c_str());
  }

  // The replaced file's owner (where this user may give it) and permissions.
  Expected<void> KeepOwnerAndMode(const std::optional<struct stat>& existing) {
    if (!existing) return {};
    if (existing->st_uid != ::geteuid() || existing->st_gid != ::getegid()) {
      [[maybe_unused]] const int ignored =
          ::fchown(descriptor_, existing->st_uid, existing->st_gid);
    }
    if (::fchmod(descriptor_, existing->st_mode & 07777) != 0) return Failed();
    return {};
  }

  Expected<void> Write(std::span<const std::uint8_t> bytes) {
    if (const int number = WriteAll(descriptor_, bytes); number != 0) {
      errno = number;
      return Failed();
    }
    return {};
  }

  // The permissions of a copy: the original's, but writable by its owner, so that the next
  // copy can replace it.
  Expected<void> SetModeOfCopy(mode_t original) {
    if (::fchmod(descriptor_, (original & 07777) | S_IWUSR) != 0) return Failed();
    return {};
  }

  // The rest of the open file's bytes.
  Expected<void> CopyFrom(int source, const fs::path& sourcePath) {
    constexpr std::size_t kChunk = 64 * 1024;
    std::vector<std::uint8_t> buffer(kChunk);
    for (;;) {
      const ssize_t count = ::read(source, buffer.data(), buffer.size());
      if (count < 0 && errno == EINTR) continue;
      if (count < 0)
        return Refused(ErrorKind::Io, fmt::format("cannot read {}: {}", sourcePath.string(),
                                                  SystemMessage(errno)));
      if (count == 0) return {};
      if (auto written = Write(std::span(buffer).first(static_cast<std::size_t>(count))); !written)
        return written;
    }
  }

  // On disk before the rename, so a crash leaves the old file or the whole new one.
  Expected<void> SyncAndClose() {
    const bool synced = ::fsync(descriptor_) == 0;
    const int syncError = errno;
    const bool closed = ::close(std::exchange(descriptor_, -1)) == 0;
    if (!synced) errno = syncError;
    if (!synced || !closed) return Failed();
    return {};
  }

  // Gives the file the target's name unless something has it: false, and the file removed
  // once this goes, when it does.
  Expected<bool> RenameIfMissing(const fs::path& target) {
    auto renamed = RenameUnlessTaken(path_, target);
    if (renamed && *renamed) renamed_ = true;
    return renamed;
  }

  // Gives the file the first free name of the base in the folder (NewFileName): its path.
  Expected<fs::path> TakeFreeName(const fs::path& folder, std::string_view base,
                                  std::string_view extension) {
    auto placed = RenameToFreeName(path_, folder, base, extension);
    if (placed) renamed_ = true;
    return placed;
  }

  // Readable and writable by its owner alone.
  Expected<void> ForOwnerAlone() {
    if (::fchmod(descriptor_, S_IRUSR | S_IWUSR) != 0) return Failed();
    return {};
  }

  Expected<void> RenameOver(const fs::path& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) {
      const int number = errno;
      return Refused(SystemErrorKind(number), fmt::format("cannot replace {}: {}", target.string(),
                                                          WriteFailureCause(number)));
    }
    renamed_ = true;
    return {};
  }

 private:
  TemporaryFile(fs::path path, int descriptor, fs::path target)
      : path_(std::move(path)), target_(std::move(target)), descriptor_(descriptor) {}

  std::unexpected<Error> Failed() const {
    const int number = errno;
    return Refused(SystemErrorKind(number),
                   fmt::format("cannot write {}: {}", target_.string(), WriteFailureCause(number)));
  }

  fs::path path_;
  fs::path target_;
  int descriptor_ = -1;
  bool renamed_ = false;
};

// The open plain file copied whole into a temporary file beside the target, synced and closed.
Expected<TemporaryFile> WholeCopyBeside(int descriptor, const fs::path& source,
                                        const fs::path& target, std::string_view temporarySuffix) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    return Refused(ErrorKind::Unsupported, fmt::format("{} is not a plain file", source.string()));
  RemoveLeftovers(FolderOf(target));
  auto temporary = TemporaryFile::Create(FolderOf(target), temporarySuffix, target);
  if (!temporary) return std::unexpected(temporary.error());
  auto written = temporary->SetModeOfCopy(status.st_mode);
  if (written) written = temporary->CopyFrom(descriptor, source);
  if (written) written = temporary->SyncAndClose();
  if (!written) return std::unexpected(written.error());
  return temporary;
}

Expected<void> CopyOpenFile(int descriptor, const fs::path& source, const fs::path& target,
                            std::string_view temporarySuffix) {
  auto temporary = WholeCopyBeside(descriptor, source, target, temporarySuffix);
  if (!temporary) return std::unexpected(temporary.error());
  auto renamed = temporary->RenameOver(target);
  if (renamed) FileUtils::SyncFolder(FolderOf(target));
  return renamed;
}

// The open plain file copied to the target where nothing is: true when copied.
Expected<bool> CopyOpenFileIfMissing(int descriptor, const fs::path& source, const fs::path& target,
                                     std::string_view temporarySuffix) {
  auto temporary = WholeCopyBeside(descriptor, source, target, temporarySuffix);
  if (!temporary) return std::unexpected(temporary.error());
  auto copied = temporary->RenameIfMissing(target);
  if (copied && *copied) FileUtils::SyncFolder(FolderOf(target));
  return copied;
}

// Opens the file for writing, never through a link, and checks that it is a plain file of this
// user's; a missing file is made for its owner alone.
Expected<int> OpenOwnPlainFile(const fs::path& path, int flags) {
  const int descriptor =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | flags, 0600);
  if (descriptor < 0) {
    const int number = errno;
    if (number == ELOOP)
      return Refused(ErrorKind::Unsupported, fmt::format("{} is a link", path.string()));
    return WriteRefused(path, number);
  }
  struct stat status {};
  const bool read = ::fstat(descriptor, &status) == 0;
  if (!read || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    return Refused(ErrorKind::Unsupported, fmt::format("{} is not a plain file", path.string()));
  }
  if (status.st_uid != ::geteuid()) {
    ::close(descriptor);
    return Refused(ErrorKind::NoPermission,
                   fmt::format("{} belongs to another user", path.string()));
  }
  return descriptor;
}

}  // namespace

Expected<bool> FileUtils::Exists(const fs::path& path) {
  const auto status = StatusOf(path);
  if (!status) return std::unexpected(status.error());
  return fs::exists(*status);
}

Expected<bool> FileUtils::IsWritable(const fs::path& path) {
  const auto status = StatusOf(path);
  if (!status) return std::unexpected(status.error());
  if (!fs::exists(*status)) return true;
  return (status->permissions() & fs::perms::owner_write) != fs::perms::none;
}

Expected<void> FileUtils::CreateEmptyFile(const fs::path& path) {
  const auto found = Exists(path);
  if (!found) return std::unexpected(found.error());
  if (*found) return {};
  if (std::ofstream{path}) return {};
  const int number = errno;
  return Refused(SystemErrorKind(number), SystemMessage(number));
}

fs::path FileUtils::MakeTempFilePath() {
  std::error_code error;
  const fs::path folder = fs::temp_directory_path(error);
  return (error ? fs::path{"/tmp"} : folder) / RandomTempName();
}

std::string FileUtils::RandomTempName() {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::uniform_int_distribution<int> digit(0, 15);
  auto& generator = TempNameGenerator();
  std::string name;
  for (int i = 0; i < 16; ++i) {
    if (i > 0 && i % 4 == 0) name += '-';
    name += kDigits[digit(generator)];
  }
  return name + ".qv";
}

ErrorKind FileUtils::OpenFailureKind(const std::filesystem::path& path) {
  return NothingAt(path) ? ErrorKind::NotFound : ErrorKind::Io;
}

Expected<void> FileUtils::CheckRegularFile(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found)
    return std::unexpected(Error::Plain(ErrorKind::NotFound, "it does not exist"));
  if (error == std::errc::permission_denied)
    return std::unexpected(
        Error::Plain(ErrorKind::NoPermission, "you have no permission to open its folder"));
  if (error) return std::unexpected(Error::Plain(ErrorKind::Io, error.message()));
  if (fs::is_directory(status))
    return std::unexpected(Error::Plain(ErrorKind::Unsupported, "it is a folder"));
  if (!fs::is_regular_file(status))
    return std::unexpected(Error::Plain(ErrorKind::Unsupported, "it is not a regular file"));
  return {};
}

// Opening without waiting answers for the file itself: a pipe put in its place since the check
// does not block.
Expected<void> FileUtils::CheckReadableFile(const fs::path& path) {
  if (auto file = CheckRegularFile(path); !file) return file;
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor >= 0) {
    ::close(descriptor);
    return {};
  }
  const int number = errno;
  switch (const ErrorKind kind = SystemErrorKind(number)) {
    case ErrorKind::NoPermission:
      return Refused(kind, "you have no permission to read it");
    case ErrorKind::NotFound:
      return Refused(kind, "it does not exist");
    default:
      return Refused(kind, SystemMessage(number));
  }
}

bool FileUtils::NothingAt(const fs::path& path) {
  const auto found = Exists(path);
  return found && !*found;
}

Expected<void> FileUtils::ReplaceFileWith(const fs::path& target,
                                          std::span<const std::uint8_t> bytes,
                                          std::string_view temporarySuffix,
                                          NewFileReaders readers) {
  const auto resolved = FollowLinks(target);
  if (!resolved) return std::unexpected(resolved.error());
  const auto existing = ExistingFile(*resolved);
  if (!existing) return std::unexpected(existing.error());
  const fs::path folder = resolved->has_parent_path() ? resolved->parent_path() : fs::path(".");
  RemoveLeftovers(folder);
  auto temporary = TemporaryFile::Create(folder, temporarySuffix, *resolved);
  if (!temporary) return std::unexpected(temporary.error());
  auto written = temporary->KeepOwnerAndMode(*existing);
  if (written && !*existing && readers == NewFileReaders::OwnerAlone)
    written = temporary->ForOwnerAlone();
  if (written) written = temporary->Write(bytes);
  if (written) written = temporary->SyncAndClose();
  if (written) written = temporary->RenameOver(*resolved);
  if (written) SyncFolder(folder);
  return written;
}

Expected<void> FileUtils::CreateFolders(const fs::path& folder) {
  std::vector<fs::path> missing;
  for (fs::path above = folder; above.has_relative_path() && NothingAt(above);
       above = above.parent_path())
    missing.push_back(above);
  std::error_code error;
  fs::create_directories(folder, error);
  if (error)
    return Refused(SystemErrorKind(error.value()),
                   fmt::format("cannot make the folder {}: {}", folder.string(), error.message()));
  // A folder made is on disk once the folder holding it is synced.
  for (const fs::path& made : missing) SyncFolder(FolderOf(made));
  return {};
}

Expected<fs::path> FileUtils::CreateNewFile(const fs::path& folder, std::string_view base,
                                            std::string_view extension,
                                            std::span<const std::uint8_t> bytes) {
  RemoveLeftovers(folder);
  auto temporary =
      TemporaryFile::Create(folder, extension, folder / NewFileName(base, extension, 1));
  if (!temporary) return std::unexpected(temporary.error());
  auto written = temporary->ForOwnerAlone();
  if (written) written = temporary->Write(bytes);
  if (written) written = temporary->SyncAndClose();
  if (!written) return std::unexpected(written.error());
  return temporary->TakeFreeName(folder, base, extension);
}

Expected<fs::path> FileUtils::RenameToNewFile(const fs::path& file, std::string_view base,
                                              std::string_view extension) {
  return RenameToFreeName(file, FolderOf(file), base, extension);
}

Expected<void> FileUtils::AppendToFile(const fs::path& path, std::string_view text) {
  const int descriptor =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (descriptor < 0) return WriteRefused(path, errno);
  const auto bytes = std::as_bytes(std::span(text));
  if (const int failure = WriteSyncAndClose(
          descriptor, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
      failure != 0)
    return WriteRefused(path, failure);
  SyncFolder(FolderOf(path));
  return {};
}

Expected<void> FileUtils::MakePrivateFolder(const fs::path& folder) {
  if (auto made = CreateFolders(folder); !made) return made;
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0) {
    const int number = errno;
    return Refused(SystemErrorKind(number),
                   fmt::format("cannot reach {}: {}", folder.string(), SystemMessage(number)));
  }
  if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
    return Refused(ErrorKind::NoPermission,
                   fmt::format("{} is not a folder of this user's own", folder.string()));
  if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(folder.c_str(), S_IRWXU) != 0) {
    const int number = errno;
    return Refused(SystemErrorKind(number), fmt::format("cannot keep others out of {}: {}",
                                                        folder.string(), SystemMessage(number)));
  }
  return {};
}

Expected<void> FileUtils::CheckOwnPlainFile(const fs::path& path) {
  const auto descriptor = OpenOwnPlainFile(path, O_APPEND);
  if (!descriptor) return std::unexpected(descriptor.error());
  ::close(*descriptor);
  return {};
}

Expected<void> FileUtils::CopyFileReplacing(const fs::path& source, const fs::path& target,
                                            std::string_view temporarySuffix) {
  const int descriptor = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    const int number = errno;
    return Refused(SystemErrorKind(number),
                   fmt::format("cannot read {}: {}", source.string(), SystemMessage(number)));
  }
  auto copied = CopyOpenFile(descriptor, source, target, temporarySuffix);
  ::close(descriptor);
  return copied;
}

Expected<bool> FileUtils::CopyFileIfMissing(const fs::path& source, const fs::path& target,
                                            std::string_view temporarySuffix) {
  if (!NothingAt(target)) return false;
  const int descriptor = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    const int number = errno;
    return Refused(SystemErrorKind(number),
                   fmt::format("cannot read {}: {}", source.string(), SystemMessage(number)));
  }
  auto copied = CopyOpenFileIfMissing(descriptor, source, target, temporarySuffix);
  ::close(descriptor);
  return copied;
}

Expected<fs::path> FileUtils::CreateScratchFile(const fs::path& folder,
                                                std::string_view extension) {
  if (folder.empty())
    return Refused(ErrorKind::NotFound, "there is no folder of the user's for scratch files");
  if (auto made = MakePrivateFolder(folder); !made) return std::unexpected(made.error());
  std::string base = RandomTempName();
  base.erase(base.rfind('.'));
  return CreateNewFile(folder, base, extension, {});
}

Expected<void> FileUtils::StartLog(const fs::path& path) {
  const auto descriptor = OpenOwnPlainFile(path, 0);
  if (!descriptor) return std::unexpected(descriptor.error());
  const bool emptied = ::ftruncate(*descriptor, 0) == 0;
  const int number = errno;
  ::close(*descriptor);
  if (!emptied) return WriteRefused(path, number);
  return {};
}

Expected<void> FileUtils::AppendToLog(const fs::path& path, std::string_view text) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) return WriteRefused(path, errno);
  const auto bytes = std::as_bytes(std::span(text));
  const int failure =
      WriteAll(descriptor, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  ::close(descriptor);
  if (failure != 0) return WriteRefused(path, failure);
  return {};
}

void FileUtils::SyncFolder(const fs::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  const bool synced = ::fsync(descriptor) == 0;
  ::close(descriptor);
  if (synced && FolderSyncWatch()) FolderSyncWatch()(folder);
}

void FileUtils::WatchFolderSyncs(std::function<void(const fs::path&)> watch) {
  FolderSyncWatch() = std::move(watch);
}

void FileUtils::UseNoReplaceCalls(NoReplaceCalls calls) {
  NoReplace() = {calls.rename != nullptr ? calls.rename : &RenameNoReplace,
                 calls.link != nullptr ? calls.link : &::link};
}

}  // namespace qv
