#pragma once
// System-exclusive messages as the dialog shows them: byte values in hexadecimal separated by
// any of ", ;:\t", each piece read as strtol reads base 16 and cut to 8 bits (a piece without
// a hexadecimal digit is 0). Raw ".syx" files hold the bytes and nothing else.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qvcore/foundation/error.h"

namespace qv::dlg::sysex {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::string_view kSeparators = ", ;:\t";
// "SysEx.NumberToSkip": the leading bytes a checksum over the whole text leaves out.
inline constexpr const char* kNumberToSkipKey = "SysEx.NumberToSkip";
inline constexpr int kDefaultNumberToSkip = 5;
// A file larger than this is refused rather than read into the edit.
inline constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
// The code of the error that refuses such a file.
inline constexpr std::int32_t kFileTooLarge = 413;

[[nodiscard]] Bytes ParseText(std::string_view text);
// The editor's form: "0xf0;0x41;0xf7"; empty for no bytes.
[[nodiscard]] std::string EditorText(const Bytes& bytes);
// The form Load writes: " F0 41 F7", a blank before each byte.
[[nodiscard]] std::string LoadedText(const Bytes& bytes);

// The checksum of the pieces after the first `skip`: the negated sum modulo 128; 0 when
// there are no more than `skip` pieces.
[[nodiscard]] std::uint8_t Checksum(std::string_view text, int skip);
// The whole text, trimmed, with a blank and the checksum ("%02X") appended. With a selection
// only the selected text is summed and nothing is skipped. An empty text to sum gives nothing.
[[nodiscard]] std::optional<std::string> WithChecksum(std::string_view whole,
                                                      std::optional<std::string_view> selection,
                                                      int skip);

// The whole file; an error when it cannot be read, or kFileTooLarge when it is larger than
// kMaxFileBytes.
[[nodiscard]] Expected<Bytes> ReadFile(const std::filesystem::path& path);
// Replaces the file with the bytes of the text, whole or not at all: a failed write leaves the
// file as it was and says why (FileUtils::ReplaceFileWith).
[[nodiscard]] Expected<void> WriteFile(const std::filesystem::path& path, std::string_view text);

}  // namespace qv::dlg::sysex
