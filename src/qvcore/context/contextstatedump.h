#pragma once
// The context's whole state as key and value texts, for the JSON score export: one entry per
// field of the context and of the records it owns, keyed by field name.

#include <map>
#include <string>

namespace qv {

class QVContext;

class ContextStateDump {
 public:
  // Reads the control flags, display settings, stave defaults, font and folders without a
  // check: call it once start-up has made them. Null objects held by pointer read
  // "<unknown>". The editing tool's properties are not part of the dump yet.
  // Throws std::logic_error before start-up made the control flags, display settings, stave
  // defaults, font and folders. Null objects held by pointer read "<unknown>". The editing
  // tool's properties are not part of the dump yet.
  [[nodiscard]] static std::map<std::string, std::string> Dump(const QVContext& context);
};

}  // namespace qv
