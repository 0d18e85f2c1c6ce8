#pragma once
// The main frame's caption: the product name, then the song's file name shortened to 25
// characters ("Untitled" without one), separated by " - edited - " after an edit and by
// " - " after a load, a new song or a save.

#include <filesystem>
#include <string>
#include <string_view>

namespace qv::frame {

inline constexpr unsigned kCaptionFileNameLength = 25;

// reason: "load", "new", "save" or "edit".
[[nodiscard]] std::string FrameCaption(std::string_view productName,
                                       const std::filesystem::path& songFileName,
                                       std::string_view reason);

}  // namespace qv::frame
