#pragma once
// File helpers shared by start-up, the clipboard and the configuration: writability,
// empty files, unique temporary names and replacing a file's content safely.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "qvcore/foundation/error.h"

namespace qv {

class FileUtils {
 public:
  // Whether something is at the path: false when nothing is (a path through a plain file
  // included). A path that cannot be looked at (a loop of links, a folder that may not be
  // entered) is an error with the system's reason.
  [[nodiscard]] static Expected<bool> Exists(const std::filesystem::path& path);

  // True when the owner-write bit is set; a missing path answers true. A path that cannot be
  // looked at is an error with the system's reason.
  [[nodiscard]] static Expected<bool> IsWritable(const std::filesystem::path& path);

  // Creates an empty file when nothing exists at the path. An error, with the reason, when the
  // path cannot be looked at or the file cannot be made.
  static Expected<void> CreateEmptyFile(const std::filesystem::path& path);

  // The system temporary folder ("/tmp" when none can be found) joined with RandomTempName().
  [[nodiscard]] static std::filesystem::path MakeTempFilePath();

  // "hhhh-hhhh-hhhh-hhhh.qv" with lower-case hexadecimal digits.
  [[nodiscard]] static std::string RandomTempName();

  // Why a file could not be opened: not found when nothing is at the path, else I/O.
  [[nodiscard]] static ErrorKind OpenFailureKind(const std::filesystem::path& path);

  // Whether the path leads to a regular file that may be opened for reading without waiting:
  // NotFound when nothing is there, Unsupported for a folder, pipe or device, NoPermission
  // when a folder on the way may not be entered, Io when the path cannot be followed (a loop
  // of links) with the reason.
  [[nodiscard]] static Expected<void> CheckRegularFile(const std::filesystem::path& path);

  // CheckRegularFile, and NoPermission when the user may not read the file itself.
  [[nodiscard]] static Expected<void> CheckReadableFile(const std::filesystem::path& path);

  // True only when nothing at all is at the path; a path that cannot be looked at answers false.
  [[nodiscard]] static bool NothingAt(const std::filesystem::path& path);

  // Who may read a file made where none was: whom the user's umask lets, or the owner alone.
  enum class NewFileReaders { AsUmaskGives, OwnerAlone };

  // Replaces the target's content with the bytes: they go to a new file of a unique name
  // ("." + RandomTempName() + suffix) beside the file, which is flushed to disk and renamed
  // over it, so a reader sees the old file or the whole new one. Temporary files of that naming
  // which interrupted saves left in the folder are removed first. A symbolic link is followed
  // to the file it names and stays a link, but one in a shared folder (anyone may write there,
  // the sticky bit set, as in the temporary folder) is refused with NoPermission, since it may
  // be another user's; a replaced file keeps its permissions (and owner,
  // where the user may give it). A read-only file, or one that is not a plain file, is refused.
  // The error's kind is the failure's (NoPermission, NotFound for a folder that is not there,
  // Unsupported for a target that is not a plain file, Io for the rest, a full disk among them)
  // and its text names the file and the system's reason; no temporary file is left behind.
  [[nodiscard]] static Expected<void> ReplaceFileWith(
      const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
      std::string_view temporarySuffix, NewFileReaders readers = NewFileReaders::AsUmaskGives);

  // Makes the folder and every folder above it that is missing, each on disk when this
  // returns. The error's kind is the failure's and its text names the folder and the reason.
  static Expected<void> CreateFolders(const std::filesystem::path& folder);

  // Writes the bytes to a file made new in the folder, named base + extension, or
  // base + " (2)" + extension, " (3)" ... while the name is taken: the system gives the name
  // only where nothing is (a link included), so writers at the same moment never share a file.
  // The bytes go to a temporary file of ReplaceFileWith's naming first, which takes the name
  // once whole: a writer stopped midway (the process ended) leaves nothing under the name, and
  // the next file made in the folder removes what it left. The file may be read by its owner
  // alone and is on disk, with its name, when this returns. Its path, or an error of the kinds
  // above naming the file and the reason (Io when no name is free); a file begun and not
  // finished is removed.
  [[nodiscard]] static Expected<std::filesystem::path> CreateNewFile(
      const std::filesystem::path& folder, std::string_view base, std::string_view extension,
      std::span<const std::uint8_t> bytes);
  // Gives a whole file the first name CreateNewFile would give in its folder, the same way:
  // its new path, or the error (the file keeps its own name then).
  [[nodiscard]] static Expected<std::filesystem::path> RenameToNewFile(
      const std::filesystem::path& file, std::string_view base, std::string_view extension);

  // Adds the text at the end of the file in one write, on disk when this returns; a missing
  // file is made, readable by its owner alone, its name on disk too. A symbolic link is
  // refused, not followed. The error, of the kinds above, names the file and the reason.
  static Expected<void> AppendToFile(const std::filesystem::path& path, std::string_view text);

  // Makes the folder when missing and leaves it for this user alone (no access for anyone
  // else). An error, NoPermission, when it is a link or another user's folder.
  static Expected<void> MakePrivateFolder(const std::filesystem::path& folder);

  // Makes the file when missing, never following a link, and checks that it is a plain file of
  // this user's: Unsupported for a link or anything but a plain file, NoPermission for another
  // user's file, the failure's kind when it cannot be opened.
  static Expected<void> CheckOwnPlainFile(const std::filesystem::path& path);

  // Copies a plain file over the target the same way: through a new file beside the target,
  // renamed over it once whole, so a failed copy leaves the old target. The target is replaced
  // whatever its permissions (it is the program's own copy); the copy gets the source's
  // permissions, writable by its owner. The error, of the same kinds, names the file and the
  // reason.
  [[nodiscard]] static Expected<void> CopyFileReplacing(const std::filesystem::path& source,
                                                        const std::filesystem::path& target,
                                                        std::string_view temporarySuffix);

  // Copies a plain file to the target unless something is there already, the same way: through
  // a new file beside the target that takes the target's name only once whole, and never over a
  // file that appeared meanwhile, so a copy cut short (a full disk) leaves nothing under the
  // name and the next copy makes it whole. True when copied, false when the target was there;
  // the error, of the same kinds, names the file and the reason.
  [[nodiscard]] static Expected<bool> CopyFileIfMissing(const std::filesystem::path& source,
                                                        const std::filesystem::path& target,
                                                        std::string_view temporarySuffix);

  // A new empty file of a unique name (RandomTempName() + extension) in the folder, which is
  // made first and left to this user alone (MakePrivateFolder): the path to hand a library that
  // opens its own path (Cairo's SVG and PNG), where no one else can place a link or a file
  // under that name. The error, of the kinds above, names the folder or the file and the reason.
  [[nodiscard]] static Expected<std::filesystem::path> CreateScratchFile(
      const std::filesystem::path& folder, std::string_view extension);

  // Starts a log at the path: empties the file, or makes it readable by its owner alone. A
  // symbolic link is refused, not followed, and so is anything but a plain file of this user's
  // (CheckOwnPlainFile's errors).
  static Expected<void> StartLog(const std::filesystem::path& path);
  // Adds a line to a log StartLog began: one write at the end of the file, left to the system
  // to put on disk (a log is written as it runs, not kept). A link is refused, not followed.
  static Expected<void> AppendToLog(const std::filesystem::path& path, std::string_view text);

  // Puts the folder's entries on disk, so that a file just made or renamed there is still
  // found after a power loss. A folder that cannot be synced costs nothing but that.
  static void SyncFolder(const std::filesystem::path& folder);
  // Tests: the function is called with each folder SyncFolder put on disk; none stops it.
  static void WatchFolderSyncs(std::function<void(const std::filesystem::path&)> watch);

  // The calls that give a file a name only where there is none (0, or -1 and errno).
  struct NoReplaceCalls {
    int (*rename)(const char* from, const char* to);  // renameat2 with RENAME_NOREPLACE
    int (*link)(const char* from, const char* to);
  };
  // Tests: these calls in place of the system's; the system's again with {}.
  static void UseNoReplaceCalls(NoReplaceCalls calls);
};

}  // namespace qv
