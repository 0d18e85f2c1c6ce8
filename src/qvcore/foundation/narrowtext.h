#pragma once
// Narrow texts of files (titles, names, lyrics): read as UTF-8 when the bytes are valid UTF-8,
// else as Windows-1252; written as Windows-1252 when every character has a byte there, else as
// UTF-8. So old files read right, and a text read and written again keeps its bytes.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace qv::io {

[[nodiscard]] bool IsValidUtf8(std::string_view bytes);
[[nodiscard]] std::string NarrowToUtf8(std::string_view bytes);
[[nodiscard]] std::string Utf8ToNarrow(std::string_view text);

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t c);
// The code point starting at `at` of valid UTF-8, and its length in bytes.
[[nodiscard]] std::pair<char32_t, std::size_t> DecodeUtf8At(std::string_view text, std::size_t at);

}  // namespace qv::io
