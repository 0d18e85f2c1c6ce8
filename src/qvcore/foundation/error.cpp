/*
 * Builds errors with or without a source location and words them; the overloads that take a kind
 * go through those that take a code, then set the kind.
 */
#include "qvcore/foundation/error.h"

namespace qv {

Error Error::Make(std::string description, std::int32_t code, std::int32_t level,
                  std::source_location where) {
  // The list follows the order of the fields and ends before kind, which stays Other.
  return Error{
      code, level, std::move(description),
      ErrorLocation{where.line(), where.column(), where.file_name(), where.function_name()}};
}

Error Error::Make(ErrorKind kind, std::string description, std::source_location where) {
  // Without where passed on, the default argument would record this line, not the caller's.
  Error error = Make(std::move(description), kDefaultCode, 1, where);
  error.kind = kind;
  return error;
}

Error Error::Plain(std::string description, std::int32_t code, std::int32_t level) {
  return Error{code, level, std::move(description), std::nullopt};
}

Error Error::Plain(ErrorKind kind, std::string description) {
  Error error = Plain(std::move(description));
  error.kind = kind;
  return error;
}

std::string Error::ToString() const {
  if (!location) return description;
  return fmt::format("Error(location='{} file {} line {} col {}', description='{}')",
                     location->functionName, location->fileName, location->line, location->column,
                     description);
}

}  // namespace qv
