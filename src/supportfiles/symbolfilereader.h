#pragma once
// Reads the symbol map file: a JSON document whose root member "quavermintSymbolMap" lists
// the symbol definitions, each an object with "name", "font", "pointSize", "string",
// "xOffset" and "yOffset".

#include <istream>

#include "qvcore/foundation/error.h"
#include "qvcore/foundation/symboldefinition.h"

namespace qv::io {

class SymbolFileReader {
 public:
  // The stream is borrowed and must outlive the reader.
  explicit SymbolFileReader(std::istream& input) : input_(input) {}

  // The definitions in file order. A root without the member, or a null document, lists none;
  // an entry missing a key is skipped. A syntax error, a root that is no object, or a value of
  // the wrong type fails the whole file. A symbol code unit that is half a surrogate pair
  // becomes U+FFFD, so every symbol text has a UTF-8 form.
  [[nodiscard]] Expected<SymbolDefinition::List> ParseFile() const;

 private:
  std::istream& input_;
};

}  // namespace qv::io
