// The guitar-tab file: any bytes as the file, read from disk as the program reads it, cleaned
// and built into definitions; every definition that a record holds comes back equal from it.

#include "fuzzsupport.h"
#include "supportfiles/tabfilereader.h"
#include "supportfiles/tablines.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qv::fuzz::QuietLogging();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto input = qv::fuzz::WriteInputFile("tabfile", data, size);
  const auto lines = qv::io::TabFileReader(input).ReadData();
  if (!lines) return 0;
  for (const auto& definition : qv::io::MakeGuitarTabDefinitions(qv::io::ParseTabLines(*lines))) {
    (void)definition->ToString();
    for (int row = 0; row < 16; ++row) {
      for (int column = 0; column < qv::GuitarTabDefinition::kStrings; ++column) {
        (void)definition->GetMarkChar(row, column);
      }
    }
    const auto record = definition->WriteRecord();
    if (!record) continue;
    const auto read = qv::GuitarTabDefinition::ReadRecord(*record);
    qv::fuzz::Require(read.has_value(), "a written record reads back");
    qv::fuzz::Require(*read == *definition, "a record reads back equal");
  }
  return 0;
}
