#pragma once
// The copy of an edited song kept when the program is ended from outside (a termination
// signal) before the user saved it: written beside the settings, never over the user's file,
// and named to the user at the next start. Each copy takes a name no other copy has, even
// when several programs end at once; a song the score file cannot hold is kept as a MIDI file;
// a folder that cannot be written gives way to the next one; a song that could not be kept at
// all is told at the next start, noted in a folder of the copies or, where none can be made,
// in the folder that would hold it. Each note names the run that wrote it: a run whose copy
// was finished just as it was given up for lost is told once, as kept, and a run noted as lost
// in several places once.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "qvcore/foundation/error.h"

namespace qv {

class IQVContext;

class RecoveryCopy {
 public:
  // The folder of the copies: "recovery" beside the settings file.
  [[nodiscard]] static std::filesystem::path Folder(const IQVContext& context);
  // Writes the song into the first of the folders that takes it, named after the song's file
  // (or "untitled") and the time, and notes it there for the next start; the copy's path, or
  // why it could not be written (then noted as lost in the first place that takes the note:
  // one of the folders, else one of their parents).
  [[nodiscard]] static Expected<std::filesystem::path> Write(
      IQVContext& context, std::span<const std::filesystem::path> folders);
  // What the next start tells of one ending, and what marks it told.
  struct Notice {
    std::string text;
    std::string key;
  };
  // What the folders (and their parents) noted and was not yet told, each note once, as the
  // next start tells it; nothing is removed, so a start ended before it told them all tells
  // the rest at the next.
  [[nodiscard]] static std::vector<Notice> PendingNotices(
      std::span<const std::filesystem::path> folders);
  // The notice was told (its box answered): it is not told again, and once none is left to tell
  // the notes are removed.
  static void Told(std::span<const std::filesystem::path> folders, const Notice& notice);
  // Notes for the next start that the song could not be kept, and why, in the first place that
  // takes the note (as Write does when no folder takes the copy). Any thread.
  static void NoteLost(std::span<const std::filesystem::path> folders, const std::string& why);
  // The same in one place: for a caller that tries the places itself, not waiting on one that
  // does not answer. Any thread.
  static Expected<void> NoteLostIn(const std::filesystem::path& place, const std::string& why);
  // Where notes are, in the order tried: the folders, then the folders that hold them.
  [[nodiscard]] static std::vector<std::filesystem::path> NotePlaces(
      std::span<const std::filesystem::path> folders);

 private:
  // What the notes of one run say: the copies it kept, or why it kept none.
  struct Ending {
    std::string run;
    std::vector<std::string> copies;
    std::optional<std::string> lost;
  };

  [[nodiscard]] static Expected<std::filesystem::path> WriteInto(
      IQVContext& context, const std::filesystem::path& folder);
  [[nodiscard]] static Expected<std::filesystem::path> WriteMidi(
      IQVContext& context, const std::filesystem::path& folder, const std::string& base);
  [[nodiscard]] static Expected<std::filesystem::path> NotedOrRemoved(
      const std::filesystem::path& folder, const std::filesystem::path& copy);
  // Notes the line in the folder for the next start, marked with this run.
  static Expected<void> AppendNote(const std::filesystem::path& folder, const std::string& line);
  // This process among every run of the program: its number and the time it first noted.
  [[nodiscard]] static std::string ThisRun();
  // The notes of the file, each run's together, added to the endings read so far, and the keys
  // of the notices told.
  static void ReadNotes(const std::filesystem::path& notes, std::vector<Ending>& endings,
                        std::vector<std::string>& told);
  [[nodiscard]] static std::string NoticeText(const std::string& line);
  [[nodiscard]] static std::string LossKey(const Ending& ending);
  static constexpr const char* kNotesFile = "recovered.txt";
  // A note's line starts with this, the run and ": "; a line without it is an earlier version's.
  static constexpr std::string_view kRunMark = "run ";
  // A note's line of a song that could not be kept goes on with this; the reason follows.
  static constexpr std::string_view kLostMark = "lost: ";
  // A note's line that a notice was told goes on with this; the notice's key follows.
  static constexpr std::string_view kToldMark = "told: ";
};

}  // namespace qv
