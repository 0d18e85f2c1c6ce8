// Session: a MIDI file given on the command line opens on its first page, which shows what the
// engine draws for that page.
#include <regex>
#include <thread>

#include "session/sessiontest.h"
#include "support/session/screenpage.h"

namespace qv::test {
namespace {

// Renders the page without the program's window and compares it with a grab of the window. The two
// can match only if both use the same pixel size and resolution, so the resolution is taken from
// the program's log.
TEST_F(SessionTest, AMidiFileOnTheCommandLineOpensOnItsFirstPageAsTheEngineDrawsIt) {
  const auto file = TestData() / "midi" / "tonejs-midi" / "bach" / "bach_846.mid";
  const auto page = StartUntilPainted({file.string()});
  ASSERT_TRUE(page) << session.Where();

  session.Step("draw the same page headless");
  const auto dpi =
      session.WaitForLog(std::regex(loglines::LogLinePattern(loglines::kPageWindowDpi)), 1s);
  ASSERT_TRUE(dpi) << session.Where();
  const Image reference = RenderScreenPage(file, page->width, page->height, std::stoi((*dpi)[1]));
  // Guards the comparison: a blank reference would agree with a blank window.
  EXPECT_GT(reference.DarkPixels(), 2000u) << "the engine drew no staves or notes";

  session.Step("compare the page window's pixels with the engine's page");
  Image shown;
  ImageDifference difference;
  // Gives a page still being painted about ten seconds, 40 tries 250 ms apart; the last grab and
  // difference feed the checks below.
  for (int attempt = 0; attempt < 40; ++attempt) {
    shown = session.Display().Grab(*page);
    difference = Compare(shown, reference, kChannelTolerance);
    if (difference.Fraction() <= kMostDifferingFraction) break;
    std::this_thread::sleep_for(250ms);
  }
  EXPECT_LE(difference.Fraction(), kMostDifferingFraction)
      << difference.differing << " of " << difference.total << " pixels differ";
  if (HasFailure()) {
    const auto folder = session.KeepForReport();
    shown.WritePng(folder / "shown.png");
    reference.WritePng(folder / "reference.png");
    DifferenceImage(shown, reference, kChannelTolerance).WritePng(folder / "difference.png");
  }
  // A page is mostly paper, so missing music may change only a small fraction of pixels. With 3000
  // dark pixels in the reference, the window needs at least 1501.
  EXPECT_GT(shown.DarkPixels(), reference.DarkPixels() / 2) << "the window shows no music";

  const auto code = QuitByMenu();
  ASSERT_TRUE(code) << session.Where();
  EXPECT_EQ(*code, 0);
}

}  // namespace
}  // namespace qv::test
