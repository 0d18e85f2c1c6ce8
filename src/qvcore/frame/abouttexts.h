#pragma once
// The texts of the About box: the build number, the program's edition and the operating
// system it runs on.

#include <filesystem>
#include <string>

#include "qvcore/records/aboutargs.h"

namespace qv {

// The os-release PRETTY_NAME ("Debian GNU/Linux 12 (bookworm)"); "Linux" when the file or
// the field is missing.
[[nodiscard]] std::string OperatingSystemText(
    const std::filesystem::path& osRelease = "/etc/os-release");

[[nodiscard]] records::AboutArgs MakeAboutArgs(const std::string& operatingSystem);

}  // namespace qv
