// The texts of the song shown are those of its own file: opening another file or making a new
// song never keeps the previous song's title, composer, user strings or copyright.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "paths/testpaths.h"
#include "qvcore/io/files/filehandlerfixture.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using Answer = io::IFileHandlerWindow::Answer;

class SongTextsTest : public FileHandlerFixture {
 protected:
  // Returns all six texts in a fixed order, so that one comparison covers them and a
  // default-constructed array stands for a song without texts.
  [[nodiscard]] std::array<std::string, 6> Texts() const {
    return {context.songTitle,   context.composer,    context.userString1,
            context.userString2, context.userString3, context.copyright};
  }
  void SetTexts(const std::string& text) {
    context.songTitle = context.composer = context.userString1 = context.userString2 =
        context.userString3 = context.copyright = text;
  }
};

const fs::path kWithTexts = TestDataDir() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid";
const fs::path kWithoutTexts = TestDataDir() / "midi" / "midly" / "Clementi.mid";
const fs::path kNotMidi =
    TestDataDir() / "midi-bad" / "jazz-soft-test-midi-files" / "test-not-a-midi-file.mid";

TEST_F(SongTextsTest, AnOpenedFileBringsItsOwnTextsAndEmptyOnesWhereItHasNone) {
  // Every text is filled beforehand, so a field that the open does not reset would still read
  // "Earlier".
  SetTexts("Earlier");
  ASSERT_TRUE(handler->Open(kWithTexts, FilterList::Type::Default, false, false));
  EXPECT_EQ(context.copyright, "Copyright \u00A9 1996  Bernd Krueger.");
  EXPECT_NE(context.songTitle.find("BWV 846"), std::string::npos) << context.songTitle;
  EXPECT_EQ(context.userString1, "");

  ASSERT_TRUE(handler->Open(kWithoutTexts, FilterList::Type::Default, false, false));
  EXPECT_EQ(Texts(), (std::array<std::string, 6>{})) << "texts of the file opened before kept";
}

TEST_F(SongTextsTest, AFailedOpenKeepsTheTextsOfTheSongShown) {
  ASSERT_TRUE(handler->Open(kWithTexts, FilterList::Type::Default, false, false));
  // Taken after a successful open, so the comparison is with real texts and not with empty ones.
  const auto shown = Texts();
  EXPECT_FALSE(handler->Open(kNotMidi, FilterList::Type::Default, false, false));
  EXPECT_EQ(Texts(), shown);
}

TEST_F(SongTextsTest, ANewSongFromATemplateWithoutTextsHasNoneOfTheOldOnes) {
  const fs::path templateFile = File("template.mid");
  fs::copy_file(kWithoutTexts, templateFile);
  ASSERT_TRUE(handler->Open(kWithTexts, FilterList::Type::Default, false, false));
  // With templates in use, CMFileNew takes the file answered in the dialog as the template for the
  // new song.
  config->SetBool("Preferences.UseTemplates", true);
  dialogs.answers.push_back(templateFile);
  handler->CMFileNew();
  EXPECT_EQ(context.copyright, "");
  EXPECT_EQ(context.composer, "");
  EXPECT_EQ(context.songTitle.find("BWV"), std::string::npos) << context.songTitle;
}

}  // namespace
}  // namespace qv::test
