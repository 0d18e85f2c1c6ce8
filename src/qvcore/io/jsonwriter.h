#pragma once
// Writes a score as JSON (.qvjson), one way: the context's state dump under "context" and, under
// "data", the song's own property list and the property list of every stored object of the song,
// each under its type name, list by list. Keys come out sorted; the text is one line.
// Window thread only.

#include <filesystem>
#include <memory>
#include <string>

#include "qvcore/io/ifilewriter.h"

namespace qv {

class IQVContext;

class JsonWriter final : public io::IFileWriter {
 public:
  JsonWriter(IQVContext* context, std::string caption);

  // Replaces the file's content with the document (FileUtils::ReplaceFileWith). An error, with
  // the previous file untouched, for a missing song, a song whose document cannot be built, or
  // a file that cannot be written. The tick, revision, whole-song flag and filter do not apply.
  Expected<void> SaveFile(const std::shared_ptr<ISong>& song, const std::filesystem::path& path,
                          Tick startTick, int revision, bool wholeSong,
                          const Filter* filter) override;

  // The document text; empty when the song is missing, has no song element, or holds text
  // that is not UTF-8 (logged).
  [[nodiscard]] static std::string BuildDocument(const IQVContext& context, const ISong* song);

 private:
  IQVContext* context_;
  std::string caption_;
};

}  // namespace qv
