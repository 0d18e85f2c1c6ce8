#pragma once
// The error half of every std::expected<T, qv::Error> in the program: a kind that callers and
// tests act on, a code (most errors use 14), a level, a description for the user and where it
// was raised.

#include <fmt/format.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <source_location>
#include <string>

#include "qvcore/foundation/geometry.h"

namespace qv {

struct ErrorLocation {
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  std::string fileName;
  std::string functionName;
  bool operator==(const ErrorLocation&) const = default;
};

// What went wrong, whatever the words of the description.
enum class ErrorKind {
  Other,         // no finer kind given
  NotFound,      // a file, chunk or item that is not there
  Io,            // a file that cannot be opened, read or written
  NoPermission,  // a file or folder the user may not read or write
  Truncated,     // the bytes end inside a structure
  Malformed,     // bytes or text that break the format's rules
  Unsupported,   // not of a format or revision that is read
  OutOfRange,    // a number or size beyond what the format or the program holds
  WrongState,    // a call the object is not ready for (already open, not begun)
};

struct Error {
  static constexpr std::int32_t kDefaultCode = 14;

  std::int32_t code = kDefaultCode;
  std::int32_t level = 1;
  std::string description;
  std::optional<ErrorLocation> location;
  ErrorKind kind = ErrorKind::Other;

  // An error raised here: the location is the caller's.
  [[nodiscard]] static Error Make(std::string description, std::int32_t code = kDefaultCode,
                                  std::int32_t level = 1,
                                  std::source_location where = std::source_location::current());
  [[nodiscard]] static Error Make(ErrorKind kind, std::string description,
                                  std::source_location where = std::source_location::current());
  // An error with no location: its text is the description alone.
  [[nodiscard]] static Error Plain(std::string description, std::int32_t code = kDefaultCode,
                                   std::int32_t level = 1);
  [[nodiscard]] static Error Plain(ErrorKind kind, std::string description);

  // "Error(location='{function} file {file} line {line} col {column}', description='{}')",
  // or the description alone when there is no location.
  [[nodiscard]] std::string ToString() const;

  bool operator==(const Error&) const = default;
};

template <typename T>
using Expected = std::expected<T, Error>;

}  // namespace qv

template <>
struct fmt::formatter<qv::Error> : qv::detail::IgnoreSpecFormatter {
  auto format(const qv::Error& error, fmt::format_context& ctx) const {
    return fmt::format_to(ctx.out(), "{}", error.ToString());
  }
};
