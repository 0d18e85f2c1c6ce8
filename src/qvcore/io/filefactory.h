#pragma once
// File kinds by extension, and the readers and writers made for them.

#include <filesystem>
#include <memory>
#include <string>

#include "qvcore/io/ifilereader.h"
#include "qvcore/io/ifilewriter.h"

namespace qv {
class IQVContext;
}

namespace qv::io {

enum FileKind : int {
  kMidiFile = 0,
  kQvFile = 1,  // ".qv", and every extension not listed, and none
  kQvwFile = 2,
  kQvoFile = 3,
  kJsonFile = 4,
};

// The kind of the path's extension, compared without regard to ASCII case.
[[nodiscard]] int FileTypeFromExtension(const std::filesystem::path& path);
// Whether the path's extension is one of the kinds' own (".qv" included), compared the same way.
[[nodiscard]] bool NamesFileKind(const std::filesystem::path& path);

// The score reader when `scoreFormat` is true, else the MIDI reader. There is no JSON reader.
[[nodiscard]] std::shared_ptr<IFileReader> MakeFileReader(bool scoreFormat, IQVContext* context,
                                                          const std::string& caption);
// The MIDI writer for kind 0, the JSON writer for kind 4, the score writer for every other kind.
[[nodiscard]] std::shared_ptr<IFileWriter> MakeFileWriter(int kind, IQVContext* context,
                                                          const std::string& caption);

}  // namespace qv::io
