// The name-list reader: any text as a list of 128 names, read as the program's copy and as the
// user's; either gives exactly 128 names or an error, and the merge keeps the length.
#include <sstream>
#include <string>

#include "fuzzsupport.h"
#include "qvcore/foundation/narrowtext.h"
#include "supportfiles/patchlistfilereader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qv::fuzz::QuietLogging();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Indices = qv::io::PatchListFileReader::ShouldAddIndices;
  constexpr int kCount = 128;
  const std::string text(qv::fuzz::AsText(data, size));
  std::istringstream programInput(text);
  std::istringstream userInput(text);
  const auto program = qv::io::PatchListFileReader(programInput, kCount, "Quavermint Patch File")
                           .GetData(Indices::Yes);
  const auto user =
      qv::io::PatchListFileReader(userInput, kCount, "Quavermint Patch File").GetData(Indices::No);
  qv::fuzz::Require(program.has_value() == user.has_value(), "both modes agree on the file");
  if (!program) return 0;
  qv::fuzz::Require(program->size() == kCount && user->size() == kCount, "exactly count names");
  for (const auto& name : *program) qv::fuzz::Require(qv::io::IsValidUtf8(name), "names are UTF-8");
  qv::fuzz::Require(qv::io::MergePatchLists(*program, *user).size() == kCount,
                    "merge keeps length");
  return 0;
}
