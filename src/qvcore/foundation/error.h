#pragma once
// The error half of every std::expected<T, qv::Error> in the program: a code
// (most errors use 14), a level, a description and where it was raised.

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

struct Error {
  static constexpr std::int32_t kDefaultCode = 14;

  std::int32_t code = kDefaultCode;
  std::int32_t level = 1;
  std::string description;
  std::optional<ErrorLocation> location;

  // An error raised here: the location is the caller's.
  [[nodiscard]] static Error Make(std::string description, std::int32_t code = kDefaultCode,
                                  std::int32_t level = 1,
                                  std::source_location where = std::source_location::current());
  // An error with no location: its text is the description alone.
  [[nodiscard]] static Error Plain(std::string description, std::int32_t code = kDefaultCode,
                                   std::int32_t level = 1);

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
