/*
 * Builds two reports as lists of text lines and hands each to a dialog: one of folders and support
 * files, one of the song's object counts, pitch ranges and list sizes. Both are gathered in a
 * Lines collector, whose record is moved out at the end. The reports are made afresh on each
 * command, so they show the state at that moment.
 */
#include "qvcore/frame/filelocations.h"

#include <fmt/format.h>

#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "qvcore/context/supportfilelocator.h"
#include "qvcore/foundation/constants.h"
#include "qvcore/foundation/controlflags.h"
#include "qvcore/foundation/iconfig.h"
#include "qvcore/foundation/objectcodes.h"
#include "qvcore/frame/iinformationdialogs.h"
#include "qvcore/io/foldermanager.h"
#include "qvcore/io/ifolderholder.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/iundo.h"
#include "qvcore/model/iundomanager.h"
#include "qvcore/model/song.h"
#include "qvcore/model/track.h"
#include "qvcore/notes/pitchutils.h"
#include "qvcore/notes/soundingpitches.h"
#include "qvcore/services/ipagewindow.h"
#include "qvcore/services/iqvcontext.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
namespace c = constants;

constexpr const char* kFileNotFound = "<file not found>";
constexpr const char* kNotSet = "<not set>";
constexpr std::int32_t kNoSharpsOrFlats = 8;

struct SupportFileRow {
  const c::SupportFile* file;
  const char* label;  // the user's copy adds "User " before it
};

// One table drives both halves of the report: a row added here shows up among the program's files
// and among the user's. The array's size is written out and must grow with it.
constexpr std::array<SupportFileRow, 6> kSupportFileRows{{
    {&c::kPatchFile, "Patch File"},
    {&c::kDrumFile, "Drum File"},
    {&c::kRecordPatchFile, "RecordPatch File"},
    {&c::kControlChangeFile, "ControlChange File"},
    {&c::kTabFile, "GuitarTab File"},
    {&c::kSymbolFile, "Symbol File"},
}};

// The object types counted, in the order listed.
constexpr std::array kCountedTypes{
    ObjectType::Stave,          ObjectType::Track,
    ObjectType::Note,           ObjectType::KeySig,
    ObjectType::Clef,           ObjectType::TimeSig,
    ObjectType::Tempo,          ObjectType::Pad,
    ObjectType::Space,          ObjectType::Tie,
    ObjectType::Beam,           ObjectType::Slur,
    ObjectType::Triplet,        ObjectType::Rest,
    ObjectType::OrnamentSymbol, ObjectType::Event,
    ObjectType::PitchWheel,     ObjectType::ChannelPressure,
    ObjectType::SysEx,          ObjectType::AfterTouch,
    ObjectType::Text,           ObjectType::Lyric,
    ObjectType::GuitarTab,      ObjectType::Region,
    ObjectType::PedalRegion,    ObjectType::Crescendo,
    ObjectType::Decrescendo,    ObjectType::LowOctave,
    ObjectType::HighOctave,     ObjectType::RepeatRegion,
    ObjectType::RepeatContinue,
};

bool FileExists(const fs::path& path) {
  std::error_code error;
  // The overload with an error code does not throw. A path that cannot be examined gives false and
  // is listed as not found.
  return fs::exists(path, error);
}

class Lines {
 public:
  void Add(std::string line) { args_.lines.push_back(std::move(line)); }
  void Blank() { Add({}); }
  // An entry takes three lines: the label, the path and a blank one that sets it off from the
  // next.
  void Folder(const char* label, const fs::path& path) {
    Add(label);
    Add(path.string());
    Blank();
  }
  template <typename Number>
  void Value(std::string_view label, Number value) {
    // The tab parts the label from its number, as in "Selected", tab, 3.
    Add(fmt::format("{}\t{}", label, value));
  }
  // Moves the lines out of the collector, so it has to be the last call.
  [[nodiscard]] records::ListBoxArgs Take() { return std::move(args_); }

 private:
  records::ListBoxArgs args_;
};

// Shows the wait cursor over the page window while it lasts.
class WaitCursor {
 public:
  explicit WaitCursor(IPageWindow* page) : page_(page) {
    if (page_) page_->ShowWaitCursor(true);
  }
  ~WaitCursor() {
    if (page_) page_->ShowWaitCursor(false);
  }
  // A copy would switch the cursor off a second time when it was destroyed.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  IPageWindow* page_;
};

}  // namespace

FileLocations::FileLocations(gsl::not_null<IQVContext*> context,
                             gsl::not_null<IInformationDialogs*> dialogs)
    : context_(context), dialogs_(dialogs) {}

records::ListBoxArgs FileLocations::DirectoryLines() {
  io::FolderManager& folders = io::FoldersOf(*context_);
  const auto config = context_->GetConfig();
  Lines lines;
  lines.Folder("Music Folder", folders.GetMusicFolder());
  lines.Folder("Configuration File", context_->GetConfigFileName());
  lines.Folder("Current Composition", context_->GetSongFileName());
  lines.Folder("Template Folder", folders.GetTemplateFolder());
  lines.Folder("Default Template File", folders.GetDefaultTemplateFile());
  lines.Folder("Data Root Folder", folders.GetDataRootFolder());
  lines.Folder("Help Folder", folders.GetHelpFolder());
  lines.Folder("Examples Folder", folders.GetExamplesFolder());
  lines.Folder("Application", folders.GetApplicationFile());
  lines.Folder("Support Folder", folders.GetSupportFilesFolder());
  const io::SupportFileLocator program(*config, folders, folders.GetSupportFilesFolder());
  for (const SupportFileRow& row : kSupportFileRows) {
    lines.Add(row.label);
    // Three outcomes: no path gives the "not set" line, a path without a file gives the path and
    // then the "not found" line, and an existing file gives its path alone.
    if (const auto path = program.LocateProgramFile(*row.file)) {
      lines.Add(path->string());
      if (!FileExists(*path)) lines.Add(kFileNotFound);
    } else {
      lines.Add(kNotSet);
    }
    lines.Blank();
  }
  lines.Folder("User Support Folder", folders.GetUserSupportFolder());
  const io::SupportFileLocator user(*config, folders, folders.GetUserSupportFolder());
  for (const SupportFileRow& row : kSupportFileRows) {
    // The user's lookup yields a plain path, not an optional one, so this half has no "not set"
    // case.
    const fs::path path = user.LocateUserFile(*row.file);
    lines.Add(fmt::format("User {}", row.label));
    lines.Add(path.string());
    if (!FileExists(path)) lines.Add(kFileNotFound);
    lines.Blank();
  }
  return lines.Take();
}

void FileLocations::CMShowDirectories() { dialogs_->ShowConfiguration(DirectoryLines()); }

std::string FileLocations::PitchText(int midiPitch, bool asMidiNumber) {
  if (asMidiNumber) return fmt::format("{}", midiPitch);
  static constexpr std::array<std::string_view, 7> kLetters{"C", "D", "E", "F", "G", "A", "B"};
  const NotePitch pitch = PitchUtils::SpellPitchInKey(kNoSharpsOrFlats, midiPitch);
  // Neither of these two accidentals is written out; for others the name goes between letter and
  // octave.
  const bool plain =
      pitch.accidental == accidental::kNone || pitch.accidental == accidental::kFromKey;
  // Step 37 gives E4: 37 % 7 = 2 picks the letter E, and 37 / 7 - 1 = 4 is the octave. Adding 7
  // and taking the remainder again keeps the letter's index within 0 to 6, since % takes the sign
  // of the step.
  return fmt::format("{}{}{}", kLetters[static_cast<std::size_t>(((pitch.step % 7) + 7) % 7)],
                     plain ? std::string_view() : AccidentalName(pitch.accidental),
                     pitch.step / 7 - 1);
}

records::ListBoxArgs FileLocations::StatisticsLines() {
  const auto song = context_->GetSong();
  if (!song) return {};
  // Counting and pitch ranges need the concrete Song. With another kind of ISong the counts are
  // listed as 0 and no track gets a pitch line.
  const auto* counted = dynamic_cast<const Song*>(song.get());
  const bool asMidi = context_->GetControlFlags().displayMidiMode;
  Lines lines;
  lines.Add("Counts");
  for (const ObjectType type : kCountedTypes) {
    lines.Value(ObjectTypeName(type),
                counted ? counted->CountObjects(static_cast<int>(type), nullptr, nullptr) : 0);
  }
  lines.Blank();
  lines.Add("Lowest and Highest Pitches");
  for (const auto& track : song->GetTracks()) {
    const auto range = counted ? bl::ObjectListUtils::PitchRange(*counted, track) : std::nullopt;
    // A track without a pitch range is left out of the list instead of being shown with empty
    // columns.
    if (!range) continue;
    // The pair is printed second before first, under a heading that names the lowest pitch first;
    // swapping them would turn the row round.
    lines.Add(fmt::format("{}\t{} {}", track->GetName(), PitchText(range->second, asMidi),
                          PitchText(range->first, asMidi)));
  }
  lines.Blank();
  lines.Value("Selected", song->SelectionSize());
  lines.Value("Displayed", context_->GetDisplayObjectCount());
  IUndoManager* undo = context_->GetUndoManager();
  // Without an undo manager both lists are reported as 0.
  lines.Value("Undo List", undo ? undo->GetUndo().UndoCount() : 0);
  lines.Value("Redo List", undo ? undo->GetUndo().RedoCount() : 0);
  lines.Blank();
  lines.Value("Current Id", CurrentObjectId());
  return lines.Take();
}

void FileLocations::CMShowStatistics() {
  // Checked before the wait cursor appears. StatisticsLines would return an empty record without a
  // song, and the dialog would open with nothing in it.
  if (!context_->GetSong()) return;
  const WaitCursor wait(context_->GetPageWindow());
  dialogs_->ShowStatistics(StatisticsLines());
}

}  // namespace qv
