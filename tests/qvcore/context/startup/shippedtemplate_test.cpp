// The shipped default template is what the program's own writer makes of a new song with one
// treble stave and one track, both named "Melody": the track is the current track of a song
// started from the template, so what the user writes has a track to be saved with.
// QV_UPDATE_TEMPLATE=1 writes it anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "notifier/notifier.h"
#include "paths/testpaths.h"
#include "qvcore/context/qvcontext.h"
#include "qvcore/frame/recordingmessagebox.h"
#include "qvcore/io/fakeplatform.h"
#include "qvcore/io/filefactory.h"
#include "qvcore/io/foldermanager.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/stave.h"
#include "qvcore/model/track.h"
#include "qvcore/model/tracklistutils.h"
#include "support/tempfolder.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

TEST(ShippedTemplateTest, IsANewSongWithOneTrebleStaveAndOneTrack) {
  const fs::path shipped = qv::test::SourceDir() / "support" / "templates" / "qv.qvw";
  std::string written;
  {
    test::TempFolder root;
    Notifier notifier;
    test::FakePlatform platform;
    platform.localAppData = root.path;
    platform.music = root.path;
    platform.executable = root.path / "quavermint";
    test::FakeUser user;
    test::RecordingMessageBox messageBox;
    io::FolderManager folders(&platform, &user, platform.executable);
    std::ofstream{root.path / "Quavermint.toml"}
        << "[Directories]\nConfigFiles = \"" << qv::test::SourceDir().string() << "/support\"\n";
    QVContext context;
    context.Init(root.path / "Quavermint.toml", {&notifier, nullptr, &messageBox, &folders, {}, {}},
                 std::nullopt, 0, LoggingOptions{"off", "off", false, ""});
    context.GetSong()->StartNewOperation("Add Stave", 0);
    context.InsertNewStave(nullptr, 0, "Add Stave");
    for (const auto& stave : context.GetSong()->GetStaves()) stave->SetName("Melody");
    const auto song = context.GetSong();
    bl::TrackListUtils::Add(
        song->GetTracks(), &notifier, context.GetUndoManager(),
        MakeTrack(&context, song, &notifier, context.GetUndoManager(), "Melody", 0, 0, "",
                  kNewTrackColour, 0, kNewTrackVelocity, ObjectAttributes{}, 0));
    const auto writer = io::MakeFileWriter(io::kQvwFile, &context, "Quavermint Solo");
    ASSERT_TRUE(writer->SaveFile(context.GetSong(), root.path / "qv.qvw", 0, 77, true, nullptr));
    written = test::ReadFileBytes(root.path / "qv.qvw");
  }
  if (std::getenv("QV_UPDATE_TEMPLATE") != nullptr) {
    fs::create_directories(shipped.parent_path());
    std::ofstream{shipped, std::ios::binary} << written;
  }
  EXPECT_EQ(test::ReadFileBytes(shipped), written)
      << "run with QV_UPDATE_TEMPLATE=1 to write it anew";
}

}  // namespace
}  // namespace qv
