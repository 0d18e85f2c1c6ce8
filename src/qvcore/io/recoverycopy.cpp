/*
 * Keeps a copy of the edited song in the first folder that takes it, as a score file or else as
 * MIDI, and leaves a line about it in a notes file for a later run to find. Write makes the copy
 * and its note, or notes the loss when no folder worked. PendingNotices reads the notes back and
 * turns what has not been told into notices, and Told marks one as told and removes the notes
 * files once nothing is pending. These calls meet only through the files, so they need the same
 * folders.
 */
#include "qvcore/io/recoverycopy.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <system_error>

#include "common/log.h"
#include "qvcore/foundation/constants.h"
#include "qvcore/foundation/fileutils.h"
#include "qvcore/io/midifilewriter.h"
#include "qvcore/io/qv2filewriter.h"
#include "qvcore/io/qvwformat.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNoteUnwritten = "the note for the next start could not be written";

// A long song name is cut, at a character's start, so the copy's name stays within the
// system's limit for a name.
std::string ShortStem(std::string stem) {
  constexpr std::size_t kLongestStem = 100;
  if (stem.size() <= kLongestStem) return stem;
  // Steps back over UTF-8 continuation bytes (10xxxxxx). If a two-byte character sits at bytes 99
  // and 100, the cut moves from 100 to 99 and drops the character whole.
  std::size_t cut = kLongestStem;
  while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0U) == 0x80U) --cut;
  stem.resize(cut);
  return stem;
}

std::string BaseName(const IQVContext& context) {
  const fs::path songFile = context.GetSongFileName();
  const std::string stem = songFile.empty() ? "untitled" : ShortStem(songFile.stem().string());
  // Rounded down to whole seconds, as %S would otherwise print a fraction into the file name. The
  // time is UTC.
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  return fmt::format("{} {:%Y-%m-%d %H-%M-%S}", stem, now);
}

}  // namespace

fs::path RecoveryCopy::Folder(const IQVContext& context) {
  return context.GetConfigFileName().parent_path() / "recovery";
}

// Tries the folders in order and stops at the first success. If two fail, the error's text is both
// reasons joined by "; " but its kind is that of the second. An empty list gives NotFound.
Expected<fs::path> RecoveryCopy::Write(IQVContext& context, std::span<const fs::path> folders) {
  std::string reasons;
  ErrorKind kind = ErrorKind::NotFound;  // no folder to keep it in
  for (const fs::path& folder : folders) {
    auto copy = WriteInto(context, folder);
    if (copy) return copy;
    QV_LOG_ERROR("the edited song could not be kept in {}: {}", folder.string(),
                 copy.error().description);
    if (!reasons.empty()) reasons += "; ";
    reasons += copy.error().description;
    kind = copy.error().kind;
  }
  if (reasons.empty()) reasons = "no folder to keep it in";
  NoteLost(folders, reasons);
  return std::unexpected(Error::Make(kind, reasons));
}

// One note is enough, so this stops at the first place that accepts it. The parents in NotePlaces
// matter here, since the folder itself may be what could not be made.
void RecoveryCopy::NoteLost(std::span<const fs::path> folders, const std::string& why) {
  for (const fs::path& place : NotePlaces(folders)) {
    if (NoteLostIn(place, why)) return;
  }
  QV_LOG_ERROR("the note that the edited song was lost could not be written");
}

Expected<void> RecoveryCopy::NoteLostIn(const fs::path& place, const std::string& why) {
  return AppendNote(place, fmt::format("{}{}", kLostMark, why));
}

Expected<fs::path> RecoveryCopy::WriteInto(IQVContext& context, const fs::path& folder) {
  if (auto made = FileUtils::CreateFolders(folder); !made) return std::unexpected(made.error());
  const std::string base = BaseName(context);
  QV2FileWriter writer(&context, std::string(constants::kProductName));
  const auto song = context.GetSong();
  // The score is built in memory before a file is created, so a song that cannot be stored leaves
  // no score file behind.
  const auto bytes = writer.SaveBytes(song.get(), 0, io::qvw::kSave, true, nullptr);
  if (!bytes) {
    // The score file cannot hold this song (too many staves): a MIDI file keeps its music.
    QV_LOG_ERROR("the edited song is kept as a MIDI file: {}", bytes.error().description);
    return WriteMidi(context, folder, base);
  }
  auto copy = FileUtils::CreateNewFile(folder, base, ".qvw", *bytes);
  if (!copy) return copy;
  return NotedOrRemoved(folder, *copy);
}

// The writer puts its file in place of an empty one of a temporary name, which takes the copy's
// name once whole.
Expected<fs::path> RecoveryCopy::WriteMidi(IQVContext& context, const fs::path& folder,
                                           const std::string& base) {
  auto whole = FileUtils::CreateNewFile(folder, "." + FileUtils::RandomTempName(), ".mid", {});
  if (!whole) return whole;
  MidiFileWriter writer(&context, std::string(constants::kProductName));
  const auto written = writer.SaveFile(context.GetSong(), *whole, 0, io::qvw::kSave, true, nullptr);
  // The copy's final name appears only after a complete write. A failed write and a failed rename
  // both end in the branch below, which removes the temporary file and returns the first error,
  // not one from the removal.
  auto copy = written ? FileUtils::RenameToNewFile(*whole, base, ".mid")
                      : Expected<fs::path>(std::unexpected(written.error()));
  if (!copy) {
    std::error_code ignored;
    fs::remove(*whole, ignored);
    return copy;
  }
  return NotedOrRemoved(folder, *copy);
}

// A copy nobody would be told of is no use: without its note it goes again.
Expected<fs::path> RecoveryCopy::NotedOrRemoved(const fs::path& folder, const fs::path& copy) {
  if (auto noted = AppendNote(folder, copy.string()); !noted) {
    std::error_code ignored;
    fs::remove(copy, ignored);
    return std::unexpected(Error::Make(
        noted.error().kind,
        fmt::format("{}: {} ({})", copy.string(), kNoteUnwritten, noted.error().description)));
  }
  return copy;
}

// One line appended in one write, so notes of programs ending at once do not mix.
Expected<void> RecoveryCopy::AppendNote(const fs::path& folder, const std::string& line) {
  if (auto made = FileUtils::CreateFolders(folder); !made) return made;
  // ReadNotes splits this line at the first ": " after the run mark, so the run's id must not
  // contain that pair of characters.
  return FileUtils::AppendToFile(folder / kNotesFile,
                                 fmt::format("{}{}: {}\n", kRunMark, ThisRun(), line));
}

std::string RecoveryCopy::ThisRun() {
  // Set at the first call and kept for the life of the process, so its notes share one id and
  // ReadNotes can group them. The process id alone would not do, since the system reuses it.
  static const auto firstNoted = std::chrono::system_clock::now().time_since_epoch().count();
  return fmt::format("{}-{}", ::getpid(), firstNoted);
}

// The given folders come first, then their parents, without repeating a parent already listed:
// x/recovery and y/recovery give x/recovery, y/recovery, x, y.
std::vector<fs::path> RecoveryCopy::NotePlaces(std::span<const fs::path> folders) {
  std::vector<fs::path> places(folders.begin(), folders.end());
  for (const fs::path& folder : folders) {
    if (const fs::path parent = folder.parent_path();
        !parent.empty() && std::ranges::find(places, parent) == places.end())
      places.push_back(parent);
  }
  return places;
}

// Adds to both lists instead of replacing them, so notes of one run spread over several files end
// up in one Ending. A notes file that does not exist adds nothing.
void RecoveryCopy::ReadNotes(const fs::path& notes, std::vector<Ending>& endings,
                             std::vector<std::string>& told) {
  std::ifstream in(notes);
  for (std::string line; std::getline(in, line);) {
    std::string run;
    if (const auto end = line.find(": ", kRunMark.size());
        line.starts_with(kRunMark) && end != std::string::npos) {
      run = line.substr(kRunMark.size(), end - kRunMark.size());
      line.erase(0, end + 2);
    }
    if (line.starts_with(kToldMark)) {
      told.push_back(line.substr(kToldMark.size()));
      continue;
    }
    // A line without a run cannot be matched to others, so it gets an Ending of its own.
    auto ending = run.empty() ? endings.end() : std::ranges::find(endings, run, &Ending::run);
    if (ending == endings.end()) ending = endings.insert(endings.end(), Ending{run, {}, {}});
    if (line.starts_with(kLostMark)) {
      if (!ending->lost) ending->lost = line;
    } else if (!line.empty()) {
      ending->copies.push_back(line);
    }
  }
}

// A loss is known by its run; an earlier version's note, without one, by its line.
std::string RecoveryCopy::LossKey(const Ending& ending) {
  return ending.run.empty() ? ending.lost.value_or("") : fmt::format("{}{}", kRunMark, ending.run);
}

// A run whose copy is there was kept, whatever else it noted; one with none lost its edits.
// A copy is known by its path.
std::vector<RecoveryCopy::Notice> RecoveryCopy::PendingNotices(std::span<const fs::path> folders) {
  std::vector<Ending> endings;
  std::vector<std::string> told;
  // The files are all read before anything is judged, because a told mark may stand in a different
  // file from the note it answers.
  for (const fs::path& folder : NotePlaces(folders)) ReadNotes(folder / kNotesFile, endings, told);
  std::vector<Notice> notices;
  const auto tell = [&](const std::string& line, std::string key) {
    if (std::ranges::find(told, key) != told.end()) return;
    // Marking the key as told here also keeps a copy noted twice from giving two notices.
    told.push_back(key);
    notices.push_back({NoticeText(line), std::move(key)});
  };
  for (const Ending& ending : endings) {
    bool kept = false;
    for (const std::string& copy : ending.copies) {
      std::error_code error;
      if (!fs::is_regular_file(copy, error)) continue;
      // Set even when tell stays silent because the copy was told before; otherwise a loss noted
      // by the same run would then be reported.
      kept = true;
      tell(copy, copy);
    }
    if (!kept && ending.lost) tell(*ending.lost, LossKey(ending));
  }
  return notices;
}

void RecoveryCopy::Told(std::span<const fs::path> folders, const Notice& notice) {
  // The key of a loss holds the run that lost its edits, while the mark AppendNote puts in front
  // names the run that told of it.
  const std::string line = fmt::format("{}{}", kToldMark, notice.key);
  const auto places = NotePlaces(folders);
  // Stops at the first place where the mark is written, and tries only places that already have a
  // notes file, so none is created just for this.
  if (std::ranges::none_of(places, [&](const fs::path& place) {
        return fs::exists(place / kNotesFile) && AppendNote(place, line);
      })) {
    QV_LOG_ERROR("that the notice of {} was told could not be noted", notice.key);
  }
  // Removing the files forgets their notes, so they stay while a notice is pending. If the mark
  // could not be written, this notice is itself still pending and will be given again.
  if (!PendingNotices(folders).empty()) return;
  for (const fs::path& place : places) {
    std::error_code ignored;
    fs::remove(place / kNotesFile, ignored);
  }
}

std::string RecoveryCopy::NoticeText(const std::string& line) {
  constexpr std::string_view kEnded = "The program was ended before an edited song was saved";
  // Tested first, because a loss line holds a reason and not a path. For the rest the extension
  // decides: WriteMidi names its copies .mid and WriteInto names its own .qvw.
  if (line.starts_with(kLostMark))
    return fmt::format(
        "{}, and the song could not be kept: {}. The edits made since it was last saved are lost.",
        kEnded, line.substr(kLostMark.size()));
  if (fs::path(line).extension() == ".mid")
    return fmt::format(
        "{}; a score file cannot hold the song, so its music was kept as a MIDI file in {}", kEnded,
        line);
  return fmt::format("{}; the song was kept in {}", kEnded, line);
}

}  // namespace qv
