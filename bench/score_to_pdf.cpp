// Reads a score or MIDI file, lays it out for the printer and draws every page into a PDF
// (and a PNG per page when asked), then prints the pages, the notes read, the milliseconds of
// reading, layout and drawing, and how many of the notes the song holds when printed reach a
// page. With --auto-layout the auto layout job runs over the whole song with its dialog's
// default options between reading and layout. With --repeat N above 1 the first run only warms
// the process (fonts realized, caches filled) and the figures are the mean of the other runs. A
// song longer than the page limit (--max-pages, 999 by default) is printed up to it, and the
// tool says so.

#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"
#include "qvcore/foundation/heappolicy.h"
#include "support/printedscore.h"

namespace {

namespace fs = std::filesystem;
using qv::test::PrintedScore;

// One run from the file to the PDF into the score; the reader's refusal as an error.
PrintedScore::Figures PrintOnce(PrintedScore& score, const fs::path& input, const fs::path& output,
                                const std::optional<fs::path>& pngDir, bool autoLayout) {
  if (const auto refused = score.Read(input)) throw std::runtime_error(*refused);
  if (autoLayout) score.AutoLayout();
  score.CountPages();
  score.Print(output, pngDir);
  return score.GetFigures();
}

// Ends the process once all it wrote is flushed: the last run's song, the fonts, the font map
// and the logger the runs set up are left to the process's end instead of being taken down one
// by one.
[[noreturn]] void EndProcess(int code) {
  std::cout.flush();
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace

int main(int argc, char** argv) {
  qv::KeepFreedHeapForReuse();
  CLI::App app{"Prints a score or MIDI file to a PDF and reports the time taken"};
  fs::path input;
  fs::path output;
  std::optional<fs::path> pngDir;
  int repeat = 1;
  bool autoLayout = false;
  int maxPages = PrintedScore::kDefaultPageLimit;
  app.add_option("INPUT", input, "score or MIDI file")->required()->check(CLI::ExistingFile);
  app.add_option("OUTPUT", output, "PDF to write")->required();
  app.add_option("--png-dir", pngDir, "folder for one PNG per page");
  app.add_option("--repeat", repeat, "runs; above 1 the first warms up and the rest are averaged")
      ->check(CLI::PositiveNumber);
  app.add_flag("--auto-layout", autoLayout,
               "run auto layout with its dialog's default options before printing");
  app.add_option("--max-pages", maxPages, "the page limit of the print job (999)")
      ->check(CLI::PositiveNumber);
  CLI11_PARSE(app, argc, argv);

  try {
    const auto fonts = qv::gdi::FontSystem::Instance().AddPrivateFontDir(qv::test::ShippedFonts());
    if (!fonts) throw std::runtime_error(fonts.error().description);
    if (pngDir) fs::create_directories(*pngDir);
    PrintedScore::Figures total;
    const int measured = repeat > 1 ? repeat - 1 : 1;
    std::optional<PrintedScore> score;
    for (int run = 0; run < repeat; ++run) {
      score.emplace(maxPages);
      const auto figures =
          PrintOnce(*score, input, output, run == 0 ? pngDir : std::nullopt, autoLayout);
      if (run == 0 && repeat > 1) continue;
      total.pages = figures.pages;
      total.notes = figures.notes;
      total.notesPrinted = figures.notesPrinted;
      total.notesHeld = figures.notesHeld;
      total.pastPageLimit = figures.pastPageLimit;
      total.readMs += figures.readMs;
      total.autoLayoutMs += figures.autoLayoutMs;
      total.layoutMs += figures.layoutMs;
      total.drawMs += figures.drawMs;
    }
    fmt::print("pages {} notes {} read {:.1f} ms ", total.pages, total.notes,
               total.readMs / measured);
    if (autoLayout) fmt::print("auto layout {:.1f} ms ", total.autoLayoutMs / measured);
    fmt::print("layout {:.1f} ms drawing {:.1f} ms notes printed {} of {}\n",
               total.layoutMs / measured, total.drawMs / measured, total.notesPrinted,
               total.notesHeld);
    if (total.pastPageLimit) {
      fmt::print(stderr,
                 "{}: the song runs past the page limit of {} pages: {} of its {} notes are on "
                 "the pages printed (--max-pages raises the limit)\n",
                 input.string(), maxPages, total.notesPrinted, total.notes);
    }
    EndProcess(total.pages > 0 ? 0 : 1);
  } catch (const std::exception& error) {
    std::cerr << input.string() << ": " << error.what() << "\n";
    return 1;
  }
}
