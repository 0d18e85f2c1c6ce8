/*
 * Maps a path's extension to a file kind and builds the matching reader or writer behind a common
 * interface. Each adapter owns its concrete object and forwards the calls, converting arguments
 * where the signatures differ. Callers first get a kind from the path, then pass it, or a
 * score-or-MIDI flag, to a factory function. Every call to a factory makes a new object, so a
 * load's report must be fetched from the same reader that did the load.
 */
#include "qvcore/io/filefactory.h"

#include <algorithm>
#include <map>

#include "qvcore/io/jsonwriter.h"
#include "qvcore/io/midifilereader.h"
#include "qvcore/io/midifilewriter.h"
#include "qvcore/io/qv2filereader.h"
#include "qvcore/io/qv2filewriter.h"
#include "qvcore/layout/tidyup.h"

namespace qv::io {

namespace {

// The concrete readers and writers differ in their arguments; these adapt them to the two
// interfaces.
class ScoreReader final : public IFileReader {
 public:
  ScoreReader(IQVContext* context, const std::string& caption) : reader_(context, caption) {}
  ReadResult LoadFile(const std::filesystem::path& path, const SongFactory& factory, Bar bar,
                      Tick tick, bool atBar, const Filter* filter) override {
    return reader_.LoadFile(path, factory, bar, tick, atBar, filter);
  }
  // What a file that opened held that could not be kept: the user is told.
  [[nodiscard]] std::vector<std::string> GetImportReport() const override {
    // The score reader's own name for this list differs from the interface's.
    return reader_.GetReports();
  }

 private:
  QV2FileReader reader_;
};

class MidiReader final : public IFileReader {
 public:
  MidiReader(IQVContext* context, const std::string& caption) : reader_(context, caption) {
    // Installed at construction, so the tidying is in place before the first load can start.
    reader_.SetAfterLoad([](ISong& song) { TidyUp::TidyLoadedSong(song); });
  }
  ReadResult LoadFile(const std::filesystem::path& path, const SongFactory& factory, Bar bar,
                      Tick tick, bool atBar, const Filter* filter) override {
    return reader_.LoadFile(path, factory, bar, tick, atBar, filter);
  }
  [[nodiscard]] std::vector<std::string> GetImportReport() const override {
    return reader_.GetImportReport();
  }

 private:
  MidiFileReader reader_;
};

class ScoreWriter final : public IFileWriter {
 public:
  ScoreWriter(IQVContext* context, const std::string& caption) : writer_(context, caption) {}
  Expected<void> SaveFile(const std::shared_ptr<ISong>& song, const std::filesystem::path& path,
                          Tick startTick, int revision, bool wholeSong,
                          const Filter* filter) override {
    // The score writer takes a plain pointer; the caller's shared pointer keeps the song alive
    // during the call.
    return writer_.SaveFile(song.get(), path, startTick, revision, wholeSong, filter);
  }

 private:
  QV2FileWriter writer_;
};

class MidiWriter final : public IFileWriter {
 public:
  MidiWriter(IQVContext* context, const std::string& caption) : writer_(context, caption) {}
  Expected<void> SaveFile(const std::shared_ptr<ISong>& song, const std::filesystem::path& path,
                          Tick startTick, int revision, bool wholeSong,
                          const Filter* filter) override {
    // This writer takes the start tick as an int, so the tick must fit in one.
    return writer_.SaveFile(song, path, static_cast<int>(startTick), revision, wholeSong, filter);
  }

 private:
  MidiFileWriter writer_;
};

std::string LowerAscii(std::string text) {
  // Changes only A to Z, whatever the locale; bytes of 0x80 and above pass through, so non-ASCII
  // extensions are left as they are.
  std::ranges::transform(text, text.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return text;
}

// ".midi" and the RIFF-wrapped ".rmi" are MIDI files too; the reader unwraps RIFF "RMID".
const std::map<std::string, int>& KindsByExtension() {
  // Built on the first call and shared by both lookups below, so an extension added here is known
  // to both. Keys must be lower case and include the dot, as the lookups compare a lowered
  // extension.
  static const std::map<std::string, int> kinds{
      {".mid", kMidiFile}, {".midi", kMidiFile}, {".rmi", kMidiFile},   {".qv", kQvFile},
      {".qvw", kQvwFile},  {".qvo", kQvoFile},   {".qvjson", kJsonFile}};
  return kinds;
}

}  // namespace

int FileTypeFromExtension(const std::filesystem::path& path) {
  // Only the last extension counts: "Song.MID" gives ".mid" and the MIDI kind, while
  // "song.mid.bak" gives ".bak", which is not listed, and so the kQvFile default.
  const auto found = KindsByExtension().find(LowerAscii(path.extension().string()));
  return found != KindsByExtension().end() ? found->second : kQvFile;
}

bool NamesFileKind(const std::filesystem::path& path) {
  // Tells a real ".qv" from an unlisted extension, which the function above reports as the same
  // kind. The save dialog's handling relies on this to decide whether a typed name such as "X.mid"
  // already chooses a kind.
  return KindsByExtension().contains(LowerAscii(path.extension().string()));
}

std::shared_ptr<IFileReader> MakeFileReader(bool scoreFormat, IQVContext* context,
                                            const std::string& caption) {
  // The flag is all that is known here, so a caller must turn away unreadable kinds such as JSON
  // beforehand; they would get the score reader.
  if (scoreFormat) return std::make_shared<ScoreReader>(context, caption);
  return std::make_shared<MidiReader>(context, caption);
}

std::shared_ptr<IFileWriter> MakeFileWriter(int kind, IQVContext* context,
                                            const std::string& caption) {
  if (kind == kMidiFile) return std::make_shared<MidiWriter>(context, caption);
  // Needs no adapter: the JSON writer is itself usable as an IFileWriter.
  if (kind == kJsonFile) return std::make_shared<JsonWriter>(context, caption);
  // Also takes kind values outside the enum, so the result is not null for any number.
  return std::make_shared<ScoreWriter>(context, caption);
}

}  // namespace qv::io
