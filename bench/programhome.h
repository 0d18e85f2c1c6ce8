#pragma once
// What the benchmarks that drive the real program share: a home whose settings skip the first
// run's questions, a song of quavers written into it, and the time of the program's log records.

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/generatedmidi.h"

namespace qv::bench {

// The settings file of the program run in `home`, written so that the program starts as it
// does after its first run; more settings may be appended to it.
inline std::filesystem::path PrepareHome(const std::filesystem::path& home) {
  const std::filesystem::path settings =
      home / ".config" / "harrowfen" / "QuavermintSolo4.0" / "Quavermint.toml";
  std::filesystem::create_directories(settings.parent_path());
  std::ofstream(settings) << "[Configure]\nVersionNumberOfLastRun = \"4.0.192.0\"\n";
  return settings;
}

// A MIDI file of that many quavers (QuaverFile) at `file`.
inline std::filesystem::path WriteQuavers(const std::filesystem::path& file, int notes) {
  const auto bytes = qv::test::QuaverFile(notes);
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return file;
}

// A record's time as "[2026-12-14 10:23:45.620] ", its fields 1 to 7.
inline const std::string kRecordTime =
    R"(\[(\d{4})-(\d\d)-(\d\d) (\d\d):(\d\d):(\d\d)\.(\d{3})\] )";

// A log record's local time, from the fields kRecordTime matched, as a system-clock time.
inline std::chrono::system_clock::time_point RecordTime(const std::vector<std::string>& match) {
  std::tm parts{};
  parts.tm_year = std::stoi(match[1]) - 1900;
  parts.tm_mon = std::stoi(match[2]) - 1;
  parts.tm_mday = std::stoi(match[3]);
  parts.tm_hour = std::stoi(match[4]);
  parts.tm_min = std::stoi(match[5]);
  parts.tm_sec = std::stoi(match[6]);
  parts.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&parts)) +
         std::chrono::milliseconds(std::stoi(match[7]));
}

}  // namespace qv::bench
