/*
 * Converts between message text and raw bytes, computes checksums over the text and moves bytes to
 * and from disk. Parsing, checksums and writing share one splitter and one hexadecimal reader, so
 * a piece is read alike in the three.
 */
#include "qvcore/dlg/sysexmessage.h"

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "qvcore/foundation/fileutils.h"
#include "qvcore/foundation/trim.h"

namespace qv::dlg::sysex {
namespace {

constexpr int kChecksumModulus = 128;
constexpr int kHexBase = 16;

// Runs of separators yield no empty pieces: "F0, 41" gives "F0" and "41".
std::vector<std::string> Pieces(std::string_view text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start <= text.size()) {
    // Clamping npos to the text size lets the next start pass the end; npos + 1 would wrap to 0
    // and loop forever.
    const std::size_t end = std::min(text.find_first_of(kSeparators, start), text.size());
    if (end > start) pieces.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

long ReadHex(const std::string& piece) { return std::strtol(piece.c_str(), nullptr, kHexBase); }

}  // namespace

Bytes ParseText(std::string_view text) {
  Bytes bytes;
  for (const std::string& piece : Pieces(text)) {
    bytes.push_back(static_cast<std::uint8_t>(ReadHex(piece) & 0xFF));
  }
  return bytes;
}

std::string EditorText(const Bytes& bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) {
    if (!text.empty()) text += ';';
    text += fmt::format("0x{:02x}", byte);
  }
  return text;
}

std::string LoadedText(const Bytes& bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) text += fmt::format(" {:02X}", byte);
  return text;
}

std::uint8_t Checksum(std::string_view text, int skip) {
  const std::vector<std::string> pieces = Pieces(text);
  if (skip < 0 || static_cast<std::size_t>(skip) >= pieces.size()) return 0;
  long sum = 0;
  for (std::size_t i = static_cast<std::size_t>(skip); i < pieces.size(); ++i) {
    sum += ReadHex(pieces[i]) % kChecksumModulus;
  }
  // A piece such as "-1" can make the sum negative, so the remainder is lifted into 0..127. "41 10
  // 42" sums to 65 + 16 + 66 = 147, leaving 19, and 128 - 19 = 109 gives 6D; the last modulo turns
  // 128 into 0.
  const long remainder = ((sum % kChecksumModulus) + kChecksumModulus) % kChecksumModulus;
  return static_cast<std::uint8_t>((kChecksumModulus - remainder) % kChecksumModulus);
}

std::optional<std::string> WithChecksum(std::string_view whole,
                                        std::optional<std::string_view> selection, int skip) {
  const std::string_view toSum = selection ? *selection : whole;
  // A selection that is present but empty also ends here, whatever the whole text holds.
  if (toSum.empty()) return std::nullopt;
  const std::uint8_t checksum = Checksum(toSum, selection ? 0 : skip);
  return fmt::format("{} {:02X}", io::Trim(whole), checksum);
}

Expected<Bytes> ReadFile(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) {
    return std::unexpected(
        Error::Plain(fmt::format("Cannot read {}: {}", path.string(), error.message())));
  }
  // Checked before opening, so an oversized file is not read; exactly 1048576 bytes still pass.
  if (size > kMaxFileBytes) {
    return std::unexpected(Error::Plain(
        fmt::format("{} is too large for a system-exclusive message ({} bytes; at most {}).",
                    path.string(), size, kMaxFileBytes),
        kFileTooLarge));
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::unexpected(Error::Plain(fmt::format("Cannot open {}.", path.string())));
  // The extra parentheses keep this from declaring a function.
  Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return bytes;
}

Expected<void> WriteFile(const std::filesystem::path& path, std::string_view text) {
  return FileUtils::ReplaceFileWith(path, ParseText(text), ".syx");
}

}  // namespace qv::dlg::sysex
