// Reads a score or MIDI file, lays it out for the printer as score_to_pdf does and counts, page
// by page, the heads, signs, dots and flags that ink over a head, the heads that ink into
// another stave's lines, and the rests, syllables, ties, beams and tuplet numbers that ink over
// a head, stem or syllable; --list names every one with its page.

#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <string>

#include "paths/testpaths.h"
#include "platform/gdi/fontsystem.h"
#include "support/noteink.h"
#include "support/printedscore.h"

namespace {

namespace fs = std::filesystem;
using qv::test::NoteInk;
using qv::test::PrintedScore;

std::string Kinds(const NoteInk::OverHeads& over) {
  return fmt::format("{} {} {} {}", over.signs, over.heads, over.dots, over.flags);
}

std::string Marks(const NoteInk::OverInk& over) {
  std::string text;
  const auto columns = over.Columns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    text += fmt::format(" {} {}", NoteInk::kMarkNames[i], columns[i]);
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Counts the note ink over heads and other staves on a file's printed pages"};
  fs::path input;
  bool autoLayout = false;
  bool list = false;
  app.add_option("INPUT", input, "score or MIDI file")->required()->check(CLI::ExistingFile);
  app.add_flag("--auto-layout", autoLayout, "run auto layout with its dialog's default options");
  app.add_flag("--list", list, "name every overlap with its page");
  CLI11_PARSE(app, argc, argv);
  const auto fonts = qv::gdi::FontSystem::Instance().AddPrivateFontDir(qv::test::ShippedFonts());
  if (!fonts) {
    std::cerr << fonts.error().description << "\n";
    return 1;
  }
  PrintedScore score;
  if (const auto refused = score.Read(input)) {
    std::cerr << *refused << "\n";
    return 1;
  }
  if (autoLayout) score.AutoLayout();
  NoteInk ink(score.Context(), list);
  NoteInk::Counts total;
  const int pages = score.CountPages();
  for (int page = 1; page <= pages; ++page) {
    score.BuildCountedPage(page);
    const NoteInk::Counts counts = ink.Count(ink.PartsOfPage());
    for (const std::string& found : counts.listed) fmt::print("page {}: {}\n", page, found);
    total.Add(counts);
  }
  fmt::print("pages {} own-chord [{}] other-tick [{}] other-stave {}{}\n", pages,
             Kinds(total.inChords), Kinds(total.across), total.headsOverOtherStaves,
             Marks(total.marks));
  return 0;
}
