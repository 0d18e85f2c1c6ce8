#pragma once
// Trimming of texts read from files: the support-file readers, the MIDI import and the
// remote commands share it.

#include <string>
#include <string_view>

namespace qv::io {

// Blank, form feed, line feed, carriage return, tab and vertical tab.
inline constexpr std::string_view kWhiteSpace = " \f\n\r\t\v";

// The text without the given characters at either end; empty when it holds nothing else.
[[nodiscard]] std::string Trim(std::string_view text, std::string_view characters = kWhiteSpace);
// The text without the given characters at its end.
[[nodiscard]] std::string TrimEnd(std::string_view text, std::string_view characters = kWhiteSpace);

}  // namespace qv::io
