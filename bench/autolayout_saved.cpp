// Reads each score or MIDI file, runs auto layout with its dialog's default options over the
// whole song and writes the song as the program saves it into the output folder, one file per
// input under its path made one name. Prints a line per file: the name, the meters of its time
// signatures ("6/8 4/4"; "-" for none) and the bytes written. Two builds' folders compared show
// what a change to auto layout changes in the saved scores.

#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "qvcore/io/qv2filewriter.h"
#include "qvcore/io/qvwformat.h"
#include "qvcore/model/itimesig.h"
#include "support/printedscore.h"

namespace {

namespace fs = std::filesystem;

std::string Meters(const qv::ISong& song) {
  std::string meters;
  for (const auto& [key, object] : song.GetGlobalsList()) {
    if (const auto* meter = dynamic_cast<const qv::ITimeSig*>(object.get())) {
      meters += fmt::format("{}{}/{}", meters.empty() ? "" : " ", meter->GetNumerator(),
                            meter->GetDenominator());
    }
  }
  return meters.empty() ? "-" : meters;
}

// The input's path as one file name, so that files of one name in two folders stay apart.
std::string FlatName(const fs::path& input) {
  std::string name = input.relative_path().string();
  std::ranges::replace(name, '/', '_');
  return name;
}

int SaveLaidOut(const fs::path& input, const fs::path& folder) {
  qv::test::PrintedScore score;
  if (const auto refused = score.Read(input)) {
    std::cerr << input << ": " << *refused << '\n';
    return 1;
  }
  score.AutoLayout();
  const auto song = score.Context().GetSong();
  qv::QV2FileWriter writer(&score.Context(), "Quavermint Solo");
  const auto bytes = writer.SaveBytes(song.get(), 0, qv::io::qvw::kSave, true, nullptr);
  if (!bytes) {
    std::cerr << input << ": " << bytes.error().description << '\n';
    return 1;
  }
  std::ofstream out(folder / (FlatName(input) + ".qvw"), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes->data()),
            static_cast<std::streamsize>(bytes->size()));
  fmt::print("{}\t{}\t{}\n", input.string(), Meters(*song), bytes->size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Saves each file as the program would after auto layout"};
  fs::path folder;
  std::vector<fs::path> inputs;
  app.add_option("FOLDER", folder, "folder to write into")->required();
  app.add_option("INPUTS", inputs, "score or MIDI files")->required();
  CLI11_PARSE(app, argc, argv);
  fs::create_directories(folder);
  int failed = 0;
  for (const auto& input : inputs) failed += SaveLaidOut(input, folder);
  return failed == 0 ? 0 : 1;
}
