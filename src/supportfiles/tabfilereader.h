#pragma once
// Reads the lines of a guitar-tab file: single-byte lines split at line feeds (a carriage
// return stays part of its line), the first non-blank one the header "Quavermint Guitar Tab
// File" in any letter case and nothing else.

#include <filesystem>

#include "supportfiles/idatalist.h"

namespace qv::io {

class TabFileReader : public iface::IDataList {
 public:
  static constexpr const char* kHeader = "Quavermint Guitar Tab File";

  explicit TabFileReader(std::filesystem::path path) : path_(std::move(path)) {}

  // The lines after the header as read, blank ones left out; an error when the file cannot
  // be opened or read or its header is wrong.
  [[nodiscard]] Expected<std::vector<std::string>> ReadData() const override;

 private:
  std::filesystem::path path_;
};

}  // namespace qv::io
