// The symbol map reader: any text as the file. Every definition read has a UTF-8 symbol text
// and, with numbers that fit a byte, comes back equal from its score-file record.
#include <sstream>
#include <string>
#include <vector>

#include "fuzzsupport.h"
#include "qvcore/foundation/narrowtext.h"
#include "qvcore/foundation/stringutils.h"
#include "supportfiles/symbolfilereader.h"

namespace {

bool FitsAByte(std::int32_t value) { return value >= -128 && value <= 127; }

void CheckRecord(const qv::SymbolDefinition& definition, int revision) {
  std::vector<std::uint8_t> record(definition.GetRecordSize(revision));
  if (!definition.WriteRecord(record, revision)) return;
  const auto read = qv::SymbolDefinition::ReadRecord(record, revision);
  qv::fuzz::Require(read.has_value(), "a written record reads back");
  const auto offset = definition.GetOffset();
  if (FitsAByte(definition.GetPointSize()) && FitsAByte(offset.x) && FitsAByte(offset.y)) {
    qv::fuzz::Require(*read == definition, "a record reads back equal");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qv::fuzz::QuietLogging();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream input{std::string(qv::fuzz::AsText(data, size))};
  const auto definitions = qv::io::SymbolFileReader(input).ParseFile();
  if (!definitions) return 0;
  for (const auto& definition : *definitions) {
    qv::fuzz::Require(definition != nullptr, "no empty entries");
    const std::string text = qv::StringUtils::WideToUtf8(definition->GetSymbol());
    qv::fuzz::Require(qv::io::IsValidUtf8(text), "symbol texts have a UTF-8 form");
    (void)definition->ToString();
    CheckRecord(*definition, 74);
    CheckRecord(*definition, 77);
  }
  return 0;
}
