#pragma once
// What the Edit Selected dialog hands to the song and to every selected object. A text
// "[multiple]" leaves its value unchanged; a leading "+" or "-" marks a relative change.

#include <optional>
#include <string>

namespace qv::records {

inline constexpr const char* kMultipleValues = "[multiple]";
inline constexpr const char* kUseChannelFromLayer = "[Use Channel from Layer]";
inline constexpr const char* kUsePatchFromLayer = "[Use Patch from Layer]";

struct EditSelectedArgs {
  std::string position;  // bar:beat:tick, one-based
  std::string trackName;
  std::string staveName;
  std::string channel;  // "[Use Channel from Layer]", a number or a signed change
  std::string octave;
  std::string noteName;
  int accidental = 1;  // with an absolute pitch: 1 none, 2 flat, 3 sharp, 4 natural, 5 and 6 double
  bool staveChange = false;
  // The notes' own fields; "[multiple]" (the default) leaves a value alone.
  std::string velocity = kMultipleValues;
  std::string patchName = kMultipleValues;  // "[Use Patch from Layer]" or a patch list name
  std::string duration = kMultipleValues;
  std::string accentName = kMultipleValues;
  std::string horizontalOffset = kMultipleValues;  // in the units shown in the dialogs
  std::string playStartOffset = kMultipleValues;   // ticks
  std::string durationOffset = kMultipleValues;    // ticks
  // Three-state boxes: empty when the selection differs and the box was left alone.
  std::optional<bool> stemDown;
  std::optional<bool> headFlipped;
  std::optional<bool> drumHead;
  std::optional<bool> tripletNote;
  std::optional<bool> graceNote;
  bool detachBeam = false;
};

// The pitch texts change pitches when both are given or either is relative.
[[nodiscard]] inline bool AppliesPitch(const EditSelectedArgs& args) {
  const auto relative = [](const std::string& text) {
    return !text.empty() && (text.front() == '+' || text.front() == '-');
  };
  const bool bothGiven = args.octave != kMultipleValues && args.noteName != kMultipleValues;
  return bothGiven || relative(args.octave) || relative(args.noteName);
}

}  // namespace qv::records
