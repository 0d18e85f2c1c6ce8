#pragma once
// Program-wide constant texts: the support files with their header lines, the labels dialogs
// show in place of a value, the play menu item texts and the note letter names.

#include <array>
#include <cstdint>
#include <string_view>

namespace qv::constants {

// A support file: its setting name (read as "Patches." + name, the user's copy as
// "User.Patches." + name), its default file name and the header line it must begin with
// (empty for the JSON files).
struct SupportFile {
  std::string_view name;
  std::string_view fileName;
  std::string_view headerLine;
};

inline constexpr SupportFile kPatchFile{"PatchFile", "patch.lst", "Quavermint Patch File"};
inline constexpr SupportFile kDrumFile{"DrumFile", "drum.lst", "Quavermint Drum File"};
inline constexpr SupportFile kRecordPatchFile{"RecordPatchFile", "record.lst",
                                              "Quavermint Record Patch File"};
inline constexpr SupportFile kControlChangeFile{"ControlChangeFile", "controls.lst",
                                                "Quavermint Control Changes File"};
inline constexpr SupportFile kTabFile{"TabFile", "qv_tabs.lst", "Quavermint Guitar Tab File"};
inline constexpr SupportFile kSymbolFile{"SymbolFile", "symbols.json", ""};
// The only support file without a user copy.
inline constexpr SupportFile kFontSymbolMapFile{"FontSymbolMapFile", "qv3symbols_fontmap.json", ""};

inline constexpr std::array kSupportFiles{kPatchFile,         kDrumFile, kRecordPatchFile,
                                          kControlChangeFile, kTabFile,  kSymbolFile,
                                          kFontSymbolMapFile};

// Entries in the patch, drum and controller lists, and in the record patch list.
inline constexpr int kNameListEntries = 128;
inline constexpr int kRecordPatchListEntries = 129;

// Choice-list entry that stands for all values; a choice is recognised by its text.
inline constexpr std::string_view kAll = "[all]";
// Edit-dialog field text when the selected objects differ in that value.
inline constexpr std::string_view kMultiple = "[multiple]";
// Field text when a dialog cannot work the value out.
inline constexpr std::string_view kUnknown = "[unknown]";
// Channel choice for the track's own channel (stored as channel kChannelFromLayer).
inline constexpr std::string_view kUseChannelFromLayer = "[Use Channel from Layer]";
inline constexpr std::uint8_t kChannelFromLayer = 255;
// Patch choice for the track's own patch.
inline constexpr std::string_view kUsePatchFromLayer = "[Use Patch from Layer]";

// Play menu item while stopped / while playing; pause item while playing / while paused.
inline constexpr std::string_view kPlayMenuText = "&Play\tCtrl+L";
inline constexpr std::string_view kStopMenuText = "&Stop\tCtrl+L";
inline constexpr std::string_view kPauseMenuText = "&Pause\tCtrl+L";
inline constexpr std::string_view kResumeMenuText = "&Resume\tCtrl+R";

// Default of the setting Files.Prototype, the prototype score.
inline constexpr std::string_view kPrototypeFile = "qv.qvw";
// Product name with edition word; caption of the first-run device messages.
inline constexpr std::string_view kProductName = "Quavermint Solo";
// Start of each row of the track and stave palettes, before the flag letters are written in.
inline constexpr std::string_view kPaletteRowStart = "   \t";
// Words of the MIDI file reader's meta-event log records.
inline constexpr std::string_view kHandled = " handled ";
inline constexpr std::string_view kIgnored = " ignored ";

inline constexpr std::array<std::string_view, 7> kNoteLetters{"C", "D", "E", "F", "G", "A", "B"};

// The letter of a scale step: the index is taken modulo 7, negative steps counting down from
// "C" ("B" for -1).
[[nodiscard]] constexpr std::string_view NoteLetter(int index) {
  constexpr int kLetters = static_cast<int>(kNoteLetters.size());
  return kNoteLetters[static_cast<std::size_t>((index % kLetters + kLetters) % kLetters)];
}

// The index of a letter name ("C" is 0), -1 when it is not one.
[[nodiscard]] constexpr int NoteLetterIndex(std::string_view name) {
  for (std::size_t i = 0; i < kNoteLetters.size(); ++i)
    if (kNoteLetters[i] == name) return static_cast<int>(i);
  return -1;
}

static_assert(NoteLetter(9) == "E" && NoteLetter(-1) == "B" && NoteLetterIndex("H") == -1);

}  // namespace qv::constants
