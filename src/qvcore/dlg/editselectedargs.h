#pragma once
// What the Edit Selected dialog hands to the song and to every selected object. A text
// "[multiple]" leaves its value unchanged; a leading "+" or "-" marks a relative change.

#include <string>

namespace qv::dlg {

inline constexpr const char* kMultipleValues = "[multiple]";
inline constexpr const char* kUseChannelFromLayer = "[Use Channel from Layer]";

struct EditSelectedArgs {
  std::string position;   // bar:beat:tick, one-based
  std::string trackName;
  std::string staveName;
  std::string channel;    // "[Use Channel from Layer]", a number or a signed change
  std::string octave;
  std::string noteName;
  bool staveChange = false;
};

}  // namespace qv::dlg
