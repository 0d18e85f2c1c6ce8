#pragma once
// Our UTF-8 text as the toolkit's string.

#include <wx/string.h>

#include <string_view>

namespace qv::ui {

[[nodiscard]] inline wxString WxText(std::string_view text) {
  return wxString::FromUTF8(text.data(), text.size());
}

}  // namespace qv::ui
