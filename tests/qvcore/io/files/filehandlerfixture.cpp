/*
 * Sets up a file handler that works on a real song through a fake context, and lets tests make,
 * change and look at that song. The constructor points the context at the fixture's own members,
 * so the handler, the undo manager and the helpers share one state. Modify, CurrentTrackName and
 * TempoTicks use the context's song without checking it, so MakeNamedSong or an opened file has to
 * come first.
 */
#include "filehandlerfixture.h"

#include <fstream>
#include <iterator>
#include <random>

#include "qvcore/io/qvwformat.h"
#include "qvcore/model/musicobjectimpl.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/model/tracklistutils.h"
#include "qvcore/symbols/clef.h"
#include "qvcore/symbols/keysig.h"
#include "qvcore/symbols/stavecreation.h"
#include "qvcore/symbols/tempo.h"

namespace qv::test {

namespace fs = std::filesystem;

FileHandlerFixture::FileHandlerFixture()
    : folder(fs::temp_directory_path() / ("qv-files-" + std::to_string(std::random_device{}()))),
      config(std::make_shared<Config>(nullptr)),
      undoManager(&context),
      pageSize(PageSize::Create()) {
  fs::create_directories(folder);
  context.notifier = &notifier;
  context.undoManager = &undoManager;
  context.displayList = &displayList;
  context.config = config;
  context.pageSize = pageSize.get();
  context.staveDefaults = &staveDefaults;
  context.stateFactory = &stateFactory;
  context.numFilesToDisplay = 5;
  staveDefaults.spaceAbove = 3;
  staveDefaults.spaceBelow = 4;
  pageDetails =
      std::make_unique<PageDetails>(&context, &notifier, &rulers, PageDetails::MeasureSource{});
  context.pageDetails = pageDetails.get();
  context.layout = &layout;
  dialogs.music = folder;
  folders = std::make_unique<io::FolderManager>(&dialogs, &dialogs, folder / "qv");
  context.folderManager = folders.get();
  for (const auto& set : FilterList::kSets) (*context.filters)[set.type];
  undoManager.Enable(true);
  // Both callbacks raise the same counter, so a command that calls each of them once adds 2 to it.
  handler = std::make_unique<io::FileHandler>(
      &context, &notifier, &window, [this] { ++loads; }, [this] { ++loads; });
}

FileHandlerFixture::~FileHandlerFixture() {
  // With an error code, a failed removal is reported here instead of thrown; an exception leaving
  // a destructor would end the whole test run.
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

std::shared_ptr<Song> FileHandlerFixture::MakeNamedSong(const std::string& trackName,
                                                        Tick tempoTick) {
  // Recording stays off while the song is put together and comes back on before MarkSaved, so a
  // test starts from an unmodified song. The context's file name is left as it was.
  undoManager.Enable(false);
  auto song = MakeSong(&context, &notifier, &undoManager, *config, 240);
  context.song = song;
  auto [stave, clef, key] = MakeStave(&context, song, &notifier, &undoManager, 0, 2, 3, "Stave",
                                      false, false, 0, 0, true, true, false, false);
  song->AddToList(stave);
  song->AddToList(clef, 2);
  song->AddToList(key, 2);
  song->AddToList(std::make_shared<Tempo>(&context, song, &notifier, &undoManager, tempoTick, 96));
  auto track = MakeTrack(&context, song, &notifier, &undoManager, trackName, 0, 0, "Piano", 0, 0,
                         100, ObjectAttributes{}, 0);
  song->AddToList(track);
  song->SetCurrentTrack(track);
  undoManager.Enable(true);
  undoManager.MarkSaved();
  return song;
}

void FileHandlerFixture::Modify() { context.song->StartNewOperation("Edit", 1); }

std::string FileHandlerFixture::CurrentTrackName() const {
  const auto track = bl::TrackListUtils::First(context.song->GetTracks());
  return track ? track->GetName() : std::string{};
}

std::vector<Tick> FileHandlerFixture::TempoTicks() const {
  std::vector<Tick> ticks;
  for (const auto& [key, object] : context.song->GetGlobalsList())
    if (const auto tempo = std::dynamic_pointer_cast<Tempo>(object))
      ticks.push_back(tempo->GetTick());
  return ticks;
}

std::string FileHandlerFixture::Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty string, as the iterator is at its end from the
  // start.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int FileHandlerFixture::RevisionOf(const fs::path& path) {
  const std::string bytes = Contents(path);
  // The revision sits right after the name field, so the file has to be longer than that field; a
  // shorter one gives -1, which no byte equals. The unsigned cast keeps a byte such as 200 from
  // turning into -56.
  return bytes.size() > io::qvw::kNameFieldSize
             ? static_cast<unsigned char>(bytes[io::qvw::kNameFieldSize])
             : -1;
}

void FileHandlerFixture::WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> FileHandlerFixture::Topics(const std::string& topic) const {
  std::vector<std::string> values;
  for (const auto& [name, value] : notifier.topics)
    if (name == topic) values.push_back(value);
  return values;
}

}  // namespace qv::test
