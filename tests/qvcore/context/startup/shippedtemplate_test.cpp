// The shipped default template is what the program's own writer makes of a new song with one
// treble stave named "Melody". QV_UPDATE_TEMPLATE=1 writes it anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "notifier/notifier.h"
#include "qvcore/context/qvcontext.h"
#include "qvcore/foundation/fileutils.h"
#include "qvcore/foundation/imessagebox.h"
#include "qvcore/io/filefactory.h"
#include "qvcore/io/foldermanager.h"
#include "qvcore/model/isong.h"
#include "qvcore/model/stave.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class Quiet final : public io::IOSSpecific, public IUserInteraction, public IMessageBox {
 public:
  explicit Quiet(fs::path root) : root_(std::move(root)) {}
  fs::path GetLocalAppDataFolder() override { return root_; }
  fs::path GetUserMusicFolder() override { return root_; }
  fs::path GetExecutablePath() override { return root_ / "quavermint"; }
  void ShowMessage(const std::string&) override {}
  std::optional<fs::path> SaveFileDialog(const std::string&, const fs::path&,
                                         const io::FileFilterList&) override {
    return std::nullopt;
  }
  std::optional<fs::path> OpenFileDialog(const std::string&, const fs::path&,
                                         const io::FileFilterList&) override {
    return std::nullopt;
  }
  int Show(IQVBaseWindow*, const std::string&, const std::string&, std::uint32_t) override {
    return 1;
  }

 private:
  fs::path root_;
};

std::string ReadBytes(const fs::path& path) {
  std::ifstream in{path, std::ios::binary};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ShippedTemplateTest, IsANewSongWithOneTrebleStave) {
  const fs::path root = fs::temp_directory_path() / FileUtils::RandomTempName();
  fs::create_directories(root);
  const fs::path shipped = fs::path(QV_SOURCE_DIR) / "support" / "templates" / "qv.qvw";
  std::string written;
  {
    Notifier notifier;
    Quiet quiet(root);
    io::FolderManager folders(&quiet, &quiet, quiet.GetExecutablePath());
    std::ofstream{root / "Quavermint.toml"} << "[Directories]\nConfigFiles = \"" << QV_SOURCE_DIR
                                            << "/support\"\n";
    QVContext context;
    context.Init(root / "Quavermint.toml", {&notifier, nullptr, &quiet, &folders, {}},
                 std::nullopt, 0, LoggingOptions{"off", "off", false, ""});
    context.GetSong()->StartNewOperation("Add Stave", 0);
    context.InsertNewStave(nullptr, 0, "Add Stave");
    for (const auto& stave : context.GetSong()->GetStaves()) stave->SetName("Melody");
    const auto writer = io::MakeFileWriter(io::kQvwFile, &context, "Quavermint Solo");
    ASSERT_TRUE(writer->SaveFile(context.GetSong(), root / "qv.qvw", 0, 77, true, nullptr));
    written = ReadBytes(root / "qv.qvw");
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
  if (std::getenv("QV_UPDATE_TEMPLATE") != nullptr) {
    fs::create_directories(shipped.parent_path());
    std::ofstream{shipped, std::ios::binary} << written;
  }
  EXPECT_EQ(ReadBytes(shipped), written) << "run with QV_UPDATE_TEMPLATE=1 to write it anew";
}

}  // namespace
}  // namespace qv
