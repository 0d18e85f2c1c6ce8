#pragma once
// The files of the shared MIDI test data, for the corpus tests' parameters: every standard MIDI
// file under the data folder, by its path there, and a test case name made of that path.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "paths/testpaths.h"

namespace qv::test {

inline std::vector<std::string> DataMidiFiles() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(MidiDataDir())) {
    const auto extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".mid" || extension == ".midi" ||
                                    extension == ".rmi" || extension == ".kar")) {
      files.push_back(entry.path().lexically_relative(MidiDataDir()).string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The path with every character that is no letter or digit made "_".
inline std::string DataFileCaseName(std::string path) {
  std::replace_if(
      path.begin(), path.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
      '_');
  return path;
}

}  // namespace qv::test
